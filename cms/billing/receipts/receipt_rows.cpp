/*
 * Builds the rows of both receipt grids from a month's bill table and turns them into cell texts.
 * One walk serves both lists: a bill is read into a ReceiptRow, tested by the list's own filter,
 * joined with its member, finished by the list's own last step and appended until the limit is
 * reached. For the bills to issue that last step looks up the buyer; for the issued ones it does
 * nothing. Headings and cells are built apart and match by position only, so a column change must
 * be made in both.
 */
#include "cms/billing/receipts/receipt_rows.h"

#include "cms/billing/field_values.h"
#include "cms/members/records/bill_states.h"
#include "companies/attachments/business_registration.h"
#include "foundation/routines/mask_routines.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/period_tables.h"
#include "foundation/tables/table_openers.h"
#include "platform/dbf/table.h"

#include <QFileInfo>

#include <functional>

namespace {

using namespace Qt::StringLiterals;

ReceiptRow readBill(const dbf::Table& bills) {
  ReceiptRow row;
  row.recNo = bills.recNo();
  row.customerNo = fieldText(bills, u"BCMS01");
  row.agreedDay = fieldText(bills, u"BCMS06");
  row.amount = qint64(bills.number(u"BCMS98"));
  row.withdrawalDate = fieldText(bills, u"BCMS22");
  row.kind = fieldText(bills, u"BCMS52");
  row.number = fieldText(bills, u"BCMS53");
  row.result = fieldText(bills, u"BCMS54");
  row.state = fieldText(bills, u"BCMS55");
  return row;
}

// The invoice buyer or the cash-receipt id of the member's registration;
// false when it holds none long enough.
bool readBuyer(const QString& dataFolder, ReceiptRow& row) {
  // The registration is sought with the customer number padded by xPadLeft, the member in loadRows
  // by xPadRight. For a number shorter than 10 characters the two keys differ, so neither can
  // stand in for the other.
  const std::optional<BusinessRegistrationRow> found =
      readBusinessRegistration(dataFolder, xPadLeft(row.customerNo, 10), u"M"_s);
  if (!found) return false;
  const BusinessRegistrationRow& buyer = *found;
  if (row.kind == receipt_kind::kCash) {
    // An id of 9 characters after trimming is refused, one of 10 is taken. The row is written only
    // after this test, so a refused bill keeps its buyer columns empty.
    if (buyer.receiptIdentity.trimmed().size() <= 9) return false;
    row.idKind = buyer.receiptKind;
    row.idNumber = buyer.receiptIdentity.trimmed();
    return true;
  }
  // Any kind but cash ends up here; the filter of loadReceiptTargets lets only invoice and cash
  // bills come this far.
  if (buyer.registrationNo.trimmed().size() < 10) return false;
  row.idKind = u"사업"_s;
  row.idNumber = buyer.registrationNo.trimmed();
  row.ceo = buyer.representative;
  row.company = buyer.tradeName;
  row.address1 = buyer.address1;
  row.address2 = buyer.address2;
  row.businessType = buyer.businessType;
  row.businessItem = buyer.businessItem;
  row.contact = buyer.contact;
  row.mobile = buyer.mobile;
  row.email = buyer.email;
  return true;
}

// The bills of period that wanted keeps, each joined with its member, at
// most kReceiptRowLimit; complete finishes each row.
QList<ReceiptRow> loadRows(const QString& dataFolder, const QString& period,
                           const std::function<bool(const ReceiptRow&, const QString& collectionState)>& wanted,
                           const std::function<void(ReceiptRow&)>& complete) {
  QList<ReceiptRow> rows;
  // Tested before xOpenBillM, so that a month without bills ends here with an empty list.
  if (!QFileInfo::exists(dataFolder + u"/BILL/M"_s + period + u".DBF"_s)) return rows;
  dbf::Table bills;
  xOpenBillM(dataFolder, bills, false, false, period);
  bills.setOrder(0);
  dbf::Table members;
  xOpenSLCMS(dataFolder, members, false, false);
  members.setOrder(members.orderOf(u"SLCMS01"));
  bills.goTop();
  bills.walk([&] {
    ReceiptRow row = readBill(bills);
    // True moves the walk on to the next bill. The filter runs before the member and buyer
    // lookups, so an unwanted bill costs neither, and it does not count towards the limit.
    if (!wanted(row, fieldText(bills, u"BCMS21"))) return true;
    // A bill whose member is not found stays in the list, with name, information and sales person
    // empty.
    if (members.seek(xPadRight(row.customerNo, 10))) {
      row.name = fieldText(members, u"SLCMS03");
      row.memberInfo = fieldText(members, u"SLCMS04");
      row.salesPerson = fieldText(members, u"SLCMS14");
    }
    complete(row);
    rows.append(std::move(row));
    // False ends the walk: once the 2000th row is appended, 2000 < 2000 fails and later bills are
    // left out.
    return rows.size() < kReceiptRowLimit;
  });
  return rows;
}

QString amountText(qint64 amount) { return xFormatMask(QString::number(amount), u"9,999,999"); }

// Columns 0 to 9 of both grids; tick: the tick column's word.
QStringList leadingCells(const ReceiptRow& row, int number, const QString& tick) {
  // The tick word is the eighth cell, index 7, and must stay at kReceiptTickColumn, where the
  // screen puts its check box.
  return {xPadLeft(QString::number(number), 4),
          row.customerNo,
          row.name,
          u' ' + row.agreedDay,
          amountText(row.amount),
          row.withdrawalDate,
          receiptKindWord(row.kind),
          tick,
          receiptStateWord(row.state),
          row.result};
}

}  // namespace

QString receiptKindWord(const QString& kind) {
  if (kind == receipt_kind::kInvoice) return u"전자세금"_s;
  if (kind == receipt_kind::kCash) return u"현금영수"_s;
  return {};
}

QString receiptStateWord(const QString& state) {
  if (state == receipt_state::kApproved) return u"승인완료"_s;
  if (state == receipt_state::kExcluded) return u"승인제외"_s;
  if (state == receipt_state::kFailed) return u"승인실패"_s;
  if (state == receipt_state::kWaiting) return u"승인대기"_s;
  return {};
}

// A tick excludes a bill from the issue, so the answer of readBuyer is negated: a bill without
// usable buyer data starts ticked.
QList<ReceiptRow> loadReceiptTargets(const QString& dataFolder, const QString& period) {
  return loadRows(
      dataFolder, period,
      [](const ReceiptRow& row, const QString& collectionState) {
        // A bill that failed ("5") or waits ("7") passes this test and is listed again; approved
        // ("1") and excluded ("4") ones are kept out.
        return bill_state::isPaid(collectionState) &&
               (row.kind == receipt_kind::kInvoice || row.kind == receipt_kind::kCash) &&
               row.state != receipt_state::kApproved && row.state != receipt_state::kExcluded;
      },
      [&dataFolder](ReceiptRow& row) { row.ticked = !readBuyer(dataFolder, row); });
}

// Only the state is tested, so an approved bill is listed whatever its kind or collection state.
QList<ReceiptRow> loadIssuedReceipts(const QString& dataFolder, const QString& period) {
  return loadRows(
      dataFolder, period,
      [](const ReceiptRow& row, const QString&) { return row.state == receipt_state::kApproved; },
      [](ReceiptRow&) {});
}

QStringList receiptTargetHeadings() {
  return {u"순번"_s,     u"  관리번호"_s, u"고객명"_s,   u"약정"_s,     u"   출금액"_s, u"출금신청일"_s, u"영수증"_s,
          u" 승인"_s,    u"영수상태"_s,   u"영수결과"_s, u"영수번호"_s, u"구분"_s,      u"사업자정보"_s, u"대표자명"_s,
          u"상호"_s,     u"행정주소"_s,   u"상세주소"_s, u"업태"_s,     u"종목"_s,      u"담당자명"_s,   u"휴대폰"_s,
          u"이메일"_s,   u"고객정보"_s,   u"판매담당"_s, u"자료위치"_s};
}

QStringList issuedReceiptHeadings() {
  return {u"순번"_s,     u"  관리번호"_s, u"고객명"_s,   u"약정"_s,     u"   출금액"_s,
          u"출금신청일"_s, u"영수증"_s,   u" 승인"_s,    u"영수상태"_s, u"영수결과"_s,
          u"영수번호"_s, u"고객정보"_s,   u"판매담당"_s, u"자료위치"_s};
}

QStringList receiptTargetCells(const ReceiptRow& row, int number) {
  // Ten leading cells and these fifteen make the 25 columns, in the order of
  // receiptTargetHeadings.
  return leadingCells(row, number, u"제외"_s) +
         QStringList{row.number,   row.idKind,   row.idNumber,     row.ceo,          row.company,
                     row.address1, row.address2, row.businessType, row.businessItem, row.contact,
                     row.mobile,   row.email,    row.memberInfo,   row.salesPerson,  QString::number(row.recNo)};
}

QStringList issuedReceiptCells(const ReceiptRow& row, int number) {
  return leadingCells(row, number, u"취소"_s) +
         QStringList{row.number, row.memberInfo, row.salesPerson, QString::number(row.recNo)};
}
