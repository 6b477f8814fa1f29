#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The bills of a month that the batch receipt issue works on, joined with
// their member (SLCMS.DBF) and, for the bills still to issue, with the
// member's business registration (ASDOC.DBF, kind "M"); and the columns of
// the screen's two grids.

// Receipt kinds of BCMS52 and receipt states of BCMS55.
namespace receipt_kind {
inline const QString kInvoice = QStringLiteral("1");
inline const QString kCash = QStringLiteral("2");
}  // namespace receipt_kind
namespace receipt_state {
inline const QString kNone = QStringLiteral("0");
inline const QString kApproved = QStringLiteral("1");
inline const QString kExcluded = QStringLiteral("4");
inline const QString kFailed = QStringLiteral("5");
inline const QString kWaiting = QStringLiteral("7");
}  // namespace receipt_state

// "전자세금", "현금영수" or empty.
QString receiptKindWord(const QString& kind);
// "승인완료", "승인제외", "승인실패", "승인대기" or empty.
QString receiptStateWord(const QString& state);

// One listed bill: bill texts without trailing blanks (the customer number
// as stored), the buyer's data as the registration holds it.
struct ReceiptRow {
  qint64 recNo = 0;
  QString customerNo;      // BCMS01
  QString agreedDay;       // BCMS06
  qint64 amount = 0;       // BCMS98, the withdrawn amount
  QString withdrawalDate;  // BCMS22 "YYYY.MM.DD"
  QString kind;            // BCMS52
  QString number;          // BCMS53
  QString result;          // BCMS54
  QString state;           // BCMS55
  // The member: name SLCMS03, information SLCMS04, sales person SLCMS14.
  QString name, memberInfo, salesPerson;
  // The buyer: "사업" for an invoice, the cash-receipt id kind ASDOC31;
  // the business number ASDOC12 or the cash-receipt id ASDOC32.
  QString idKind, idNumber;
  QString ceo, company, address1, address2, businessType, businessItem, contact, mobile, email;
  // Tab 1: "제외" (skipped by the issue); tab 2: "취소" (cancelled by the
  // cancel batch).
  bool ticked = false;
};

// At most this many rows are listed on either tab.
constexpr int kReceiptRowLimit = 2000;

// Tab 1, the bills of period ("YYYYMM") to issue, in natural order: BCMS21
// "11" or "12", BCMS52 "1" or "2", BCMS55 neither "1" nor "4". A bill
// takes its buyer's data when the member's registration holds a business
// number of 10 characters or more (invoice) or a cash-receipt id of more
// than 9 (cash receipt); a bill without is listed ticked. A month without
// a bill file lists nothing and creates none. Failures of the engine pass
// on.
QList<ReceiptRow> loadReceiptTargets(const QString& dataFolder, const QString& period);

// Tab 2, the bills of period with BCMS55 "1", unticked.
QList<ReceiptRow> loadIssuedReceipts(const QString& dataFolder, const QString& period);

// The grids: tab 1's 25 columns and tab 2's 14. The tick column (7) shows
// its word; its box is the row's tick.
constexpr int kReceiptTickColumn = 7;
QStringList receiptTargetHeadings();
QStringList issuedReceiptHeadings();
// The cell texts of row (running number number) on tab 1 or tab 2.
QStringList receiptTargetCells(const ReceiptRow& row, int number);
QStringList issuedReceiptCells(const ReceiptRow& row, int number);
