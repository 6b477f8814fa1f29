#pragma once

#include <QString>

#include <array>

// TTaxBaro: one document of the tax-invoice book as the e-tax link sends it:
// the header texts, the totals and up to twenty item lines plus one summary
// line. Plain value; the caller fills it (the link's LoadItemLines fills the
// lines and totals from the book's tables). Amounts are whole won in 64 bits.

struct TTaxBaroLine {
  QString date;      // "YYYYMMDD"
  QString item;      // item name
  QString standard;  // the item's standard (size or grade)
  qint64 quantity = 0;
  qint64 unitPrice = 0;
  qint64 supply = 0;
  qint64 vat = 0;
};

struct TTaxBaro {
  // Entries 1 to 20 are the item lines in order; entry 21 the summary line.
  static constexpr int kItemEntries = 20;
  static constexpr int kSummaryEntry = 21;

  QString number;          // SLTAX01
  QString company;         // SLTAX05, the receiver
  QString ceo;             // SLTAX06
  QString address1;        // SLTAX07
  QString address2;        // SLTAX08
  QString businessKind;    // SLTAX09 (업태)
  QString businessItem;    // SLTAX10 (종목)
  QString businessNo;      // SLTAX04, hyphens allowed
  QString contact;         // SLTAX24
  QString mobile;          // SLTAX25
  QString email;           // SLTAX26
  QString receiptOrClaim;  // SLTAX21, "영수" or "청구"
  QString issueDate;       // SLTAX02, "YYYY.MM.DD"
  QString paymentKind;     // SLTAX23: "현금", "수표", "어음", "외상" or other
  QString linkState;       // SLTAX29
  QString remark1;         // SLTAX19
  QString remark2;         // SLTAX20

  qint64 supplyTotal = 0;
  qint64 vatTotal = 0;
  qint64 grandTotal = 0;
  // Item entries filled (1 to lineCount); a summary-only record may hold 21.
  int lineCount = 0;
  // Only the summary entry is filled: the record goes out as that one line.
  bool summaryOnly = false;

  // Entry n, 1 to 21. REQUIRES: 1 <= n <= kSummaryEntry.
  TTaxBaroLine& entry(int n) { return entries[std::size_t(n - 1)]; }
  const TTaxBaroLine& entry(int n) const { return entries[std::size_t(n - 1)]; }
  TTaxBaroLine& summary() { return entry(kSummaryEntry); }
  const TTaxBaroLine& summary() const { return entry(kSummaryEntry); }

  // The item entries a detailed send or print shows: 1 to lineCount, at
  // most twenty.
  int itemEntryCount() const { return lineCount < 0 ? 0 : (lineCount > kItemEntries ? kItemEntries : lineCount); }

  std::array<TTaxBaroLine, kSummaryEntry> entries{};
};
