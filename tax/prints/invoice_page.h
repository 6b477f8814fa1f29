#pragma once

#include <QString>

#include <array>

struct TSGSet;

namespace dbf {
class Table;
}

// One tax invoice as its prints show it: the buyer's texts of the header
// row, at most four item rows and the totals, and the rules that decide
// which of them a print shows. Amounts are whole won in 64 bits.

// One item row. month "xx" marks the blank-space marker ("이하여백"),
// whose item is the marker's text.
struct InvoiceRow {
  QString month;  // "MM"
  QString day;    // "DD"
  QString item;   // as stored
  QString standard;  // as stored
  QString unit;   // trimmed and centred in 6
  qint64 quantity = 0;
  qint64 unitPrice = 0;
  qint64 supply = 0;
  qint64 vat = 0;

  bool isMarker() const { return month == u"xx"; }
};

struct InvoicePage {
  static constexpr int kRows = 4;

  QString number;          // SLTAX01
  QString company;         // SLTAX05
  QString ceo;             // SLTAX06
  QString address1;        // SLTAX07
  QString address2;        // SLTAX08
  QString businessKind;    // SLTAX09
  QString businessItem;    // SLTAX10
  QString businessNo;      // SLTAX04 as stored
  QString branchNo;        // SLTAX34
  QString receiptOrClaim;  // SLTAX21 as stored
  QString issueDate;       // SLTAX02 "YYYY.MM.DD"
  std::array<InvoiceRow, kRows> rows;
  qint64 supplyTotal = 0;
  qint64 vatTotal = 0;
  qint64 grandTotal = 0;
};

// settings with the supplier (SGS_FRNO, SGS_FRNOJONG, SGS_FRCOMP ...
// SGS_FRJONG) the invoice headers stands on went out as: its business and
// 종사업장 numbers and the supplier whole it named, each as it keeps it
// (etax_requests.h); what it keeps none of (one that never went out, one of
// an earlier version) stays the office's of now. Every print of a document
// names its supplier from these settings.
TSGSet supplierAsSent(const dbf::Table& headers, TSGSet settings);

// The blank-space marker's text.
extern const QString kInvoiceEndMarker;

// The invoice of the header row headers stands on; lines is SLTAXB.DBF (its
// order becomes SLTAXB01).
//  - SGS_DETOK "Y": its first four lines by code, with the printing rules
//    of the line reader; the totals are those of the rows, or the
//    document's SLTAX13 and SLTAX14 when it has more lines than print; with
//    SGS_SSPCOK "Y" a marker follows one to three rows.
//  - otherwise one summary row dated by the document: the first line's
//    item (with " 외" n "건" for n further lines), quantity 1, SLTAX13 as
//    unit price and supply, SLTAX14 as VAT; with SGS_SSPCOK "Y" the marker
//    in row 2; the totals are SLTAX13 and SLTAX14.
// Engine failures throw Failure.
InvoicePage readInvoicePage(const dbf::Table& headers, dbf::Table& lines, const TSGSet& settings);

// The totals of page as the digit cells of a form show them, one
// character a cell: the number's sign and digits right-aligned in cells
// with blanks. A total whose sign and digits need more cells than the form
// has is never printed cut or as "#"s: Failure(InvalidArgument) names the
// invoice, the total and the cells; the invoice is not printed, and the
// print ends there.
QString supplyCells(const InvoicePage& page, int cells);
QString vatCells(const InvoicePage& page, int cells);
// The leading blanks of text.
int leadingBlanks(const QString& text);

// What a print shows of an invoice, by the settings.
class InvoiceShowRules {
 public:
  explicit InvoiceShowRules(const TSGSet& settings);

  // The serial: SLTAX01, or nothing under SGS_SEQOK "Y".
  QString serial(const InvoicePage& page) const;
  // The trimmed item, with a blank and the trimmed standard under SGS_DANOK "Y".
  QString itemText(const InvoiceRow& row) const;
  // Whether quantity or unit price value of row shows (SGS_ZEROHIDE,
  // SGS_DETOK, and SGS_NODANS unless ignoreNoDans).
  bool showsUnitValue(const InvoiceRow& row, qint64 value, bool ignoreNoDans = false) const;
  // Whether the row's supply shows (not under SGS_ZEROBUGA "Y" with a zero
  // supply or VAT); the VAT also needs SGS_BUGAOK "Y".
  bool showsSupply(const InvoiceRow& row) const;
  bool showsVat(const InvoiceRow& row) const;
  // Whether the amount header and the grand total show (not under
  // SGS_ZEROBUGA "Y" with a grand total of 0).
  bool showsTotals(const InvoicePage& page) const;
  bool showsVatDigits() const { return m_bugaOk; }
  // SGS_SLINE under SGS_SLINEOK "Y", else empty.
  QString bottomLine() const;

 private:
  const TSGSet& m_settings;
  bool m_bugaOk;
};
