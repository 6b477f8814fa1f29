#include "cms/billing/results/result_import.h"


#include "cms/billing/bill_amounts.h"
#include "cms/billing/collection/collection_commands.h"
#include "cms/billing/collection/manual_collection.h"
#include "cms/billing/field_values.h"
#include "cms/members/records/bill_states.h"
#include "cms/members/records/cms_codes.h"
#include "cms/members/records/collection_booking.h"
#include "foundation/excel/sheet_import.h"
#include "foundation/journal/document_marks.h"
#include "foundation/routines/text_routines.h"
#include "foundation/settings/program_folder.h"
#include "foundation/tables/period_tables.h"
#include "foundation/tables/table_openers.h"
#include "platform/failure.h"
#include "platform/text/cp949.h"

#include <QDir>
#include <QScopeGuard>

#include <initializer_list>

namespace {

using namespace Qt::StringLiterals;

QString resultImportPeriod(const QString& month) { return QString(month).remove(u'.'); }

// The memo of a payment-history row that holds a total paid, not one
// withdrawal.
const QString kTotalPaidMemo = u"납부총액"_s;

// Rewrites the error list empty and keeps it open for the lines.
void openErrorList(QFile& file) {
  QDir().mkpath(programFolder() + u"DOC"_s);
  file.close();
  file.setFileName(batchErrorListPath());
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw Failure(Failure::Kind::IoError, u"오류목록 파일을 만들 수 없습니다: "_s + file.fileName());
}

// One line and an empty line.
void writeError(QFile& file, const QString& line) {
  // A name the sheet gave, as the list can hold it.
  const QByteArray bytes = cp949::encode(cp949::markUnencodable(line)) + "\r\n\r\n";
  if (file.write(bytes) != bytes.size() || !file.flush())
    throw Failure(Failure::Kind::IoError, u"오류목록 파일에 쓸 수 없습니다: "_s + file.fileName());
}

QString resultImportName(const ResultSheetRow& row) { return xPadRight(row.name, 20); }

// The start of an error line: the tag, the sheet's row number and the key.
QString lineHead(const QString& tag, const ResultSheetRow& row, const QString& key) {
  return tag + u' ' + errorRowNumber(row.sheetRow) + u'-' + key;
}

// Whether every amount fits a bill field.
bool billHolds(std::initializer_list<qint64> amounts) {
  const AmountRange range = billAmountRange();
  return std::all_of(amounts.begin(), amounts.end(), [&](qint64 amount) { return range.holds(amount); });
}

// The bill the cursor stands on, locked, written and released.
template <typename Write>
void writeBill(dbf::Table& bills, Write&& write) {
  bills.lockRecord();
  write();
  bills.commit();
  bills.unlockRecord();
}

}  // namespace

QString batchErrorListPath() { return importErrorListPath(); }

QString errorRowNumber(int row) { return u"%1"_s.arg(row, 3, 10, QChar(u'0')); }

// --- TSLCashBILLimport --------------------------------------------------------

void TSLCashBILLimport::Open(const QString& dataFolder) {
  m_sheet = resultSheetOfLayout(Layout);
  openErrorList(m_errors);
  xOpenBillM(dataFolder, m_bills, true, false, resultImportPeriod(Month));
  m_bills.setOrder(m_bills.orderOf(u"BCMS02"));
  xOpenSLCMSP(dataFolder, m_history, true, false);
  m_history.setOrder(m_history.orderOf(u"SLCMSP02"));
  xOpenSLCMS(dataFolder, m_members, true, false);
  m_members.setOrder(m_members.orderOf(u"SLCMS01"));
  // As the bills (the import's target): each row reaches the files when
  // written, and they go to the disk together when the import closes them.
  m_history.setFastMode(true);
  m_members.setFastMode(true);
  m_billsBefore.clear();
  m_historyRowsBefore = m_history.recordCount();
  m_historyTaken.clear();
}

void TSLCashBILLimport::Close() {
  m_errors.close();
  m_bills.close();
  // Leaving the fast mode puts what was written on the disk.
  for (dbf::Table* table : {&m_history, &m_members})
    if (table->isOpen()) table->setFastMode(false);
  m_history.close();
  m_members.close();
}

QString TSLCashBILLimport::Title() const { return Layout + u"번째 "_s + u" 엑셀포맷을 지원합니다."_s; }

QString TSLCashBILLimport::ImportRow(int sheetRow, const QStringList& sheetCells) {
  // The withdrawal the bank made is applied whatever the texts beside it
  // hold: a character the books cannot hold is made '?' in what is stored
  // (the failure reason) and its cell named.
  QStringList cells = sheetCells;
  QStringList marked;
  for (qsizetype column = 0; column < cells.size(); ++column)
    if (cp949::firstUnencodable(cells[column]) >= 0) {
      cells[column] = cp949::markUnencodable(cells[column]);
      marked.append(u"%1번째 칸"_s.arg(column + 1));
    }
  const ResultRowReading reading = readResultRow(m_sheet, sheetRow, cells);
  switch (reading.kind) {
    case ResultRowReading::Kind::Blank: return u"E"_s;
    case ResultRowReading::Kind::Refused:
      return refuse(lineHead(u"[자료오류]"_s, reading.row, reading.row.keyCell) + u" - "_s + reading.refusal,
                    reading.refusal);
    case ResultRowReading::Kind::Row: break;
  }
  if (!marked.isEmpty() && !m_replaying)
    writeError(m_errors, lineHead(u"[자료확인]"_s, reading.row, reading.row.keyCell) + u" - "_s +
                             marked.join(u", "_s) + u"에 저장할 수 없는 글자가 있어 '?'로 바꾸고 반영하였습니다"_s);
  switch (m_sheet) {
    case ResultSheet::Failure: return ImportFailure(reading.row);
    case ResultSheet::Result: return ImportResult(reading.row);
    case ResultSheet::Total: return ImportTotal(reading.row);
    case ResultSheet::ByCustomer: return ImportByCustomer(reading.row);
    default: return ImportSuccess(reading.row);
  }
}

void TSLCashBILLimport::beginBatch(const QString& journalFile, bool goingOn) {
  QStringList beforeImages;
  m_historyRowsBefore = journalStartMark(m_journal, journalFile, goingOn, m_history.recordCount(), &beforeImages);
  m_historyTaken.clear();
  m_billsBefore.clear();
  for (const QString& line : beforeImages) {
    const QStringList values = line.split(u'\t');
    if (values.size() != 5) continue;
    m_billsBefore.insert(values[0], {values[1].toLongLong(), values[2].toLongLong(), values[3].toLongLong(),
                                     values[4].toLongLong()});
  }
}

QString TSLCashBILLimport::ReplayRow(int sheetRow, const QStringList& cells) {
  // A customer's row of layout "5" is a payment of its own, with nothing to
  // note for the rows after it.
  if (m_sheet == ResultSheet::ByCustomer) return u"N"_s;
  m_replaying = true;
  const auto replayed = qScopeGuard([this] { m_replaying = false; });
  return ImportRow(sheetRow, cells);
}

void TSLCashBILLimport::changeBill(const std::function<void()>& write) {
  if (m_replaying) return;
  m_bills.lockRecord();
  write();
  m_bills.commit();
  m_bills.unlockRecord();
}

bool TSLCashBILLimport::seekPayer(const QString& payerNo) {
  m_bills.setOrder(m_bills.orderOf(u"BCMS02"));
  return m_bills.seek(payerNo) && fieldText(m_bills, u"BCMS02") == payerNo;
}

QString TSLCashBILLimport::refuse(const QString& line, const QString& reason) {
  if (!m_replaying) writeError(m_errors, line);
  return u"X"_s + reason;
}

QString TSLCashBILLimport::refuseAmounts(const ResultSheetRow& row) {
  const QString why = amountRangeRefusal(u"청구서의 금액은"_s, billAmountRange());
  return refuse(lineHead(u"[금액범위]"_s, row, row.payerNo.isEmpty() ? row.customerKey : row.payerNo) + u" - "_s +
                    resultImportName(row) + u" - "_s + why,
                why);
}

TSLCashBILLimport::BillBefore& TSLCashBILLimport::billBefore(const QString& key) {
  auto found = m_billsBefore.find(key);
  if (found != m_billsBefore.end()) return *found;
  BillBefore bill;
  bill.monthly = fieldAmount(m_bills, u"BCMS07");
  bill.arrears = fieldAmount(m_bills, u"BCMS13");
  bill.due = fieldAmount(m_bills, u"BCMS96");
  bill.adjustment = fieldAmount(m_bills, u"BCMS97");
  // On the disk before the row changes the bill: a batch that goes on
  // after a stop settles the bill from what it held before the batch.
  if (m_journal.isOpen())
    m_journal.add(QStringList{key, QString::number(bill.monthly), QString::number(bill.arrears),
                              QString::number(bill.due), QString::number(bill.adjustment)}
                      .join(u'\t'));
  return *m_billsBefore.insert(key, bill);
}

QString TSLCashBILLimport::refuseUnknown(const ResultSheetRow& row) {
  return refuse(lineHead(u"[미확인]"_s, row, row.payerNo) + u" - "_s + resultImportName(row),
                u"[미확인] "_s + row.payerNo);
}

// Rows of one payer in one sheet are separate withdrawals: each adds its
// amount to what the sheet's earlier rows withdrew, the bill settled as by
// one row of their sum. What was paid settles the bill: the difference to
// its due goes into the adjustment it held, so a row paying the due of an
// adjusted bill leaves nothing owed.
QString TSLCashBILLimport::ImportSuccess(const ResultSheetRow& row) {
  if (!seekPayer(row.payerNo)) return refuseUnknown(row);
  BillBefore& before = billBefore(row.payerNo);
  const qint64 paid = before.paid + row.amount;
  const qint64 adjustment = before.adjustment + paid - before.due;
  const qint64 due = paid;
  if (!billHolds({adjustment, due, paid})) return refuseAmounts(row);
  const QDate today = Today.isValid() ? Today : QDate::currentDate();
  const qint64 withdrawn = fieldAmount(m_bills, u"BCMS98");
  changeBill([&] {
    m_bills.setText(u"BCMS21", bill_state::kCollected);
    m_bills.setText(u"BCMS22", today.toString(u"yyyy.MM.dd"_s));
    m_bills.setText(u"BCMS78", u"CMS출금");
    m_bills.setNumber(u"BCMS97", double(adjustment));
    m_bills.setNumber(u"BCMS96", double(due));
    m_bills.setNumber(u"BCMS98", double(paid));
  });
  before.paid = paid;
  book(row, today.toString(u"yyyy.MM.dd"_s), bill_state::kCollected, QString(), Month, paid - withdrawn);
  return u"N"_s;
}

QString TSLCashBILLimport::ImportFailure(const ResultSheetRow& row) {
  const QString name = resultImportName(row);
  if (!seekPayer(row.payerNo))
    return refuse(lineHead(u"[고객없음]"_s, row, row.payerNo) + u"-"_s + name, u"[고객없음] "_s + row.payerNo);
  // Only a member whose account the bank approved can have failed a withdrawal.
  QString state;
  if (m_members.seek(xPadRight(m_bills.text(u"BCMS01"), 10))) state = m_members.text(u"SLCMS21").trimmed();
  if (state != u"11")
    return refuse(lineHead(u"[회원상태]"_s, row, xPadRight(row.payerNo, 12)) + u" - "_s + name + u" - "_s +
                      cmsBankStateWord(state),
                  u"[회원상태] "_s + cmsBankStateWord(state));
  const qint64 monthly = fieldAmount(m_bills, u"BCMS07");
  const qint64 adjustment = row.amount - monthly;
  if (!billHolds({adjustment})) return refuseAmounts(row);
  const qint64 withdrawn = fieldAmount(m_bills, u"BCMS98");
  changeBill([&] {
    m_bills.setText(u"BCMS21", bill_state::kFailed);
    m_bills.setNumber(u"BCMS97", double(adjustment));
    m_bills.setNumber(u"BCMS96", double(row.amount));
    m_bills.setNumber(u"BCMS98", 0);
    m_bills.setText(u"BCMS79", row.reason);
  });
  const QDate today = Today.isValid() ? Today : QDate::currentDate();
  book(row, today.toString(u"yyyy.MM.dd"_s), bill_state::kFailed, row.reason, Month, -withdrawn);
  return u"N"_s;
}

// A failure after a success of the same payer in one sheet leaves the bill
// the success settled; it is listed in the history.
QString TSLCashBILLimport::ImportResult(const ResultSheetRow& row) {
  if (!seekPayer(row.payerNo)) return refuseUnknown(row);
  BillBefore& before = billBefore(row.payerNo);
  const qint64 withdrawn = fieldAmount(m_bills, u"BCMS98");
  const QString historyState = row.failed ? bill_state::kFailed : bill_state::kWithdrawn;
  const QString memo = row.failed ? u"잔액부족"_s : QString();
  if (row.failed && before.paid > 0) {
    book(row, row.date, historyState, memo, row.date.left(7), 0);
    return u"N"_s;
  }
  const qint64 paid = row.failed ? 0 : before.paid + row.amount;
  // A failure owes the amount asked; a success settles it, the difference
  // to the due going into the adjustment it held.
  const qint64 adjustment = row.failed ? row.amount - before.monthly : before.adjustment + paid - before.due;
  const qint64 due = row.failed ? row.amount : paid;
  if (!billHolds({adjustment, due, paid})) return refuseAmounts(row);
  changeBill([&] {
    m_bills.setText(u"BCMS21", row.failed ? bill_state::kFailed : bill_state::kWithdrawn);
    m_bills.setText(u"BCMS22", row.date);
    m_bills.setText(u"BCMS78", u"CMS출금");
    m_bills.setNumber(u"BCMS97", double(adjustment));
    m_bills.setNumber(u"BCMS96", double(due));
    m_bills.setNumber(u"BCMS98", double(paid));
  });
  before.paid = paid;
  book(row, row.date, historyState, memo, row.date.left(7), paid - withdrawn);
  return u"N"_s;
}

QString TSLCashBILLimport::ImportTotal(const ResultSheetRow& row) {
  if (!seekPayer(row.payerNo)) return refuseUnknown(row);
  book(row, row.date, bill_state::kWithdrawn, kTotalPaidMemo, u"0000.00"_s, 0);
  return u"N"_s;
}

bool TSLCashBILLimport::seekHistory(const QString& payerNo, const QString& date, const QString& memo) {
  const bool total = memo == kTotalPaidMemo;
  m_history.setOrder(m_history.orderOf(u"SLCMSP02"));
  if (!m_history.seek(payerNo + xPadRight(date, 10))) return false;
  for (; !m_history.eof(); m_history.skip()) {
    if (fieldText(m_history, u"SLCMSP02") != payerNo || fieldText(m_history, u"SLCMSP03") != date) return false;
    // Only a row that was there before this import stands for a sheet row,
    // and for one only: rows of one sheet are separate withdrawals.
    if (m_history.recNo() > m_historyRowsBefore || m_historyTaken.contains(m_history.recNo())) continue;
    if ((fieldText(m_history, u"SLCMSP06") == kTotalPaidMemo) == total) return true;
  }
  return false;
}

void TSLCashBILLimport::book(const ResultSheetRow& row, const QString& date, const QString& state,
                             const QString& memo, const QString& month, qint64 paidChange) {
  const QString payerNo = fieldText(m_bills, u"BCMS02");
  const bool found = seekHistory(payerNo, date, memo);
  if (found) m_historyTaken.insert(m_history.recNo());
  if (m_replaying) return;
  if (found)
    m_history.lockRecord();
  else
    m_history.append();
  CollectionBooking booking;
  booking.customerNo = m_bills.text(u"BCMS01");
  booking.payerNo = payerNo;
  booking.date = date;
  booking.state = state;
  booking.amount = row.amount;
  booking.memo = memo;
  booking.month = month;
  booking.discriminator = fieldText(m_bills, u"BCMS23");
  booking.method = u"1"_s;
  booking.paidChange = paidChange;
  bookCollection(m_history, m_members, booking);
}

QString TSLCashBILLimport::ImportByCustomer(const ResultSheetRow& row) {
  m_bills.setOrder(m_bills.orderOf(u"BCMS01"));
  if (!m_bills.seek(row.customerKey) || m_bills.text(u"BCMS01") != row.customerKey)
    return refuse(lineHead(u"[미확인]"_s, row, row.customerKey), u"[미확인] "_s + row.keyCell);
  // Once withdrawn the amount comes off the adjustment and adds to what was
  // withdrawn; before, the adjustment takes the amount less the monthly
  // amount and the amount is what was withdrawn. A bill marked paid always
  // holds what was paid: the receipts and the reports count that.
  const bool withdrawn = fieldText(m_bills, u"BCMS21") == bill_state::kWithdrawn;
  const qint64 withdrawnBefore = fieldAmount(m_bills, u"BCMS98");
  const qint64 adjustment = withdrawn
                                ? fieldAmount(m_bills, u"BCMS97") - row.amount
                                : fieldAmount(m_bills, u"BCMS97") + row.amount - fieldAmount(m_bills, u"BCMS07");
  const qint64 paid = withdrawn ? withdrawnBefore + row.amount : row.amount;
  if (!billHolds({adjustment, paid})) return refuseAmounts(row);
  const QDate today = Today.isValid() ? Today : QDate::currentDate();
  changeBill([&] {
    m_bills.setNumber(u"BCMS97", double(adjustment));
    m_bills.setNumber(u"BCMS98", double(paid));
    m_bills.setText(u"BCMS21", bill_state::kWithdrawn);
    m_bills.setText(u"BCMS22", today.toString(u"yyyy.MM.dd"_s));
  });
  // Each row of a customer is a payment of its own: its history row is new.
  m_history.append();
  CollectionBooking booking;
  booking.customerNo = m_bills.text(u"BCMS01");
  booking.payerNo = fieldText(m_bills, u"BCMS02");
  booking.date = today.toString(u"yyyy.MM.dd"_s);
  booking.state = bill_state::kWithdrawn;
  booking.amount = row.amount;
  booking.month = Month;
  booking.discriminator = fieldText(m_bills, u"BCMS23");
  booking.method = u"1"_s;
  booking.paidChange = paid - withdrawnBefore;
  bookCollection(m_history, m_members, booking);
  return u"N"_s;
}

std::optional<TSLCashBILLimport::PaymentKey> TSLCashBILLimport::paymentKeyOf(const ResultSheetRow& row) {
  PaymentKey key;
  key.amount = row.amount;
  key.payerNo = row.payerNo;
  switch (m_sheet) {
    case ResultSheet::Success: key.state = bill_state::kCollected; key.month = Month; break;
    case ResultSheet::Failure:
      key.state = bill_state::kFailed;
      key.month = Month;
      key.memo = row.reason;
      break;
    case ResultSheet::Result:
      key.state = row.failed ? bill_state::kFailed : bill_state::kWithdrawn;
      key.date = row.date;
      break;
    case ResultSheet::Total:
      key.state = bill_state::kWithdrawn;
      key.date = row.date;
      key.memo = kTotalPaidMemo;
      break;
    case ResultSheet::ByCustomer:
      m_bills.setOrder(m_bills.orderOf(u"BCMS01"));
      if (!m_bills.seek(row.customerKey) || m_bills.text(u"BCMS01") != row.customerKey) return std::nullopt;
      key.payerNo = fieldText(m_bills, u"BCMS02");
      key.customerNo = m_bills.text(u"BCMS01");
      key.state = bill_state::kWithdrawn;
      key.month = Month;
      break;
    case ResultSheet::Due: return std::nullopt;
  }
  return key;
}

bool TSLCashBILLimport::holdsPayment(const PaymentKey& key, QSet<qint64>& taken) {
  // A payment is found by its payer, or, for a member without a payer
  // number, by its customer (layout 5 names the customer).
  const bool byPayer = !key.payerNo.isEmpty();
  const QString field = byPayer ? u"SLCMSP02"_s : u"SLCMSP01"_s;
  const QString wanted = byPayer ? key.payerNo : key.customerNo;
  m_history.setOrder(m_history.orderOf(field));
  if (wanted.trimmed().isEmpty() || !m_history.seek(wanted)) return false;
  for (; !m_history.eof() && m_history.text(field).trimmed() == wanted.trimmed(); m_history.skip()) {
    const qint64 at = m_history.recNo();
    if (at > m_historyRowsBefore || taken.contains(at) || m_historyTaken.contains(at)) continue;
    if (fieldText(m_history, u"SLCMSP04") != key.state || fieldAmount(m_history, u"SLCMSP05") != key.amount) continue;
    if (!key.date.isEmpty() && fieldText(m_history, u"SLCMSP03") != key.date) continue;
    if (!key.month.isEmpty() && fieldText(m_history, u"SLCMSP07") != key.month) continue;
    if (fieldText(m_history, u"SLCMSP06") != key.memo.trimmed()) continue;
    taken.insert(at);
    return true;
  }
  return false;
}

QList<int> TSLCashBILLimport::AppliedRows(const SheetRows& sheet, int firstRow) {
  QList<int> applied;
  QSet<qint64> taken;
  sheet([&](int row, const QStringList& cells) {
    if (row < firstRow) return true;
    const ResultRowReading reading = readResultRow(m_sheet, row + 1, cells);
    if (reading.kind != ResultRowReading::Kind::Row) return true;
    if (const std::optional<PaymentKey> key = paymentKeyOf(reading.row); key && holdsPayment(*key, taken))
      applied.append(row + 1);
    return true;
  });
  return applied;
}

// --- TSLCashBillNapImport -----------------------------------------------------

void TSLCashBillNapImport::Open(const QString& dataFolder) {
  m_rows = 0;
  m_missing = 0;
  xOpenBillM(dataFolder, m_bills, true, false, resultImportPeriod(Month));
  m_bills.setOrder(m_bills.orderOf(u"BCMS01"));
  openErrorList(m_errors);
}

void TSLCashBillNapImport::Close() {
  m_errors.close();
  m_bills.close();
}

QString TSLCashBillNapImport::refuse(const QString& line, const QString& reason) {
  writeError(m_errors, line);
  ++m_missing;
  return u"X"_s + reason;
}

QString TSLCashBillNapImport::ImportDue(int sheetRow, const QStringList& cells) {
  const ResultRowReading reading = readResultRow(ResultSheet::Due, sheetRow, cells);
  if (reading.kind == ResultRowReading::Kind::Blank) return u"E"_s;
  ++m_rows;
  const ResultSheetRow& row = reading.row;
  if (reading.kind == ResultRowReading::Kind::Refused)
    return refuse(lineHead(u"[자료오류]"_s, row, row.keyCell) + u" - "_s + reading.refusal, reading.refusal);
  if (!m_bills.seek(row.customerKey) || m_bills.text(u"BCMS01") != row.customerKey)
    return refuse(lineHead(u"[누락]"_s, row, row.customerKey), u"[누락] "_s + row.keyCell);
  // What the adjustment dialog refuses (a bill collected or under way) the
  // sheet cannot change either.
  const QString stateRefusal = adjustRefusal(collectionStateWord(fieldText(m_bills, u"BCMS21")));
  if (!stateRefusal.isEmpty())
    return refuse(lineHead(u"[출금상태]"_s, row, row.customerKey) + u" - "_s + stateRefusal, stateRefusal);
  // Nor a bill whose due a money request in flight carries.
  const QString inFlight =
      inFlightRefusal(m_bills, billDocument(QString(Month).remove(u'.'), fieldText(m_bills, u"BCMS01"),
                                            fieldText(m_bills, u"BCMS02"), fieldText(m_bills, u"BCMS23")));
  if (!inFlight.isEmpty())
    return refuse(lineHead(u"[요청중]"_s, row, row.customerKey) + u" - "_s + inFlight, inFlight);
  const qint64 adjustment = row.amount - fieldAmount(m_bills, u"BCMS13") - fieldAmount(m_bills, u"BCMS07");
  if (!billHolds({adjustment})) {
    const QString why = amountRangeRefusal(u"조정금액은"_s, billAmountRange());
    return refuse(lineHead(u"[금액범위]"_s, row, row.customerKey) + u" - "_s + why, why);
  }
  writeBill(m_bills, [&] {
    m_bills.setNumber(u"BCMS96", double(row.amount));
    m_bills.setNumber(u"BCMS97", double(adjustment));
    // A due of 0 or less is nothing to withdraw: the bill leaves the run.
    m_bills.setText(u"BCMS20", row.amount > 0 ? u"1" : u"0");
  });
  return u"N"_s;
}

QString TSLCashBillNapImport::Summary() const {
  return u"%1 자료중에 %2건이 누락되었습니다"_s.arg(m_rows).arg(m_missing);
}
