#include "tax/cash_receipts/cash_receipt_send_run.h"

#include "placement/records/write_guards.h"
#include "platform/dbf/expression.h"
#include "platform/dbf/table.h"
#include "tax/cash_receipts/cash_receipt_approval.h"
#include "tax/cash_receipts/cash_receipt_records.h"

#include <QList>

namespace {

const QString kAutoCancelled = QStringLiteral("자동취소");
const QString kNetCancelled = QStringLiteral("망취소성공");
const QString kSendReason = QStringLiteral("거래취소");

// "YYYY.MM.DD" of a stamp "YYYYMMDDHHMMSS".
QString stampDate(const QString& stamp) { return stamp.mid(0, 4) + u'.' + stamp.mid(4, 2) + u'.' + stamp.mid(6, 2); }

// The record numbers of the list, first to last: the run moves by them, so
// a row that leaves the filter when written does not move the walk.
QList<qint64> listRows(dbf::Table& list) {
  QList<qint64> rows;
  for (list.goTop(); !list.eof(); list.skip()) rows.append(list.recNo());
  return rows;
}

QString state(const dbf::Table& row) { return row.text(u"SLEC10").trimmed(); }
bool awaitsNetCancel(const dbf::Table& row) {
  return state(row) == cash_receipt::kFailed && row.text(u"SLEC13").trimmed() == kAutoCancelled;
}
// The request's amount fields are 32-bit: rows are sent only once
// amountsSetApart has found their amounts within their limits.
qint32 amount(const dbf::Table& row, const char16_t* field) { return qint32(row.number(field)); }

// A row whose amounts may not go (past the book's limits, written by another
// program, say, or of no amount) is not sent: it is marked failed with the
// reason, and counted failed.
bool amountsSetApart(dbf::Table& row, CashReceiptSendCounts& counts) {
  const QString refusal = cashReceiptSendRefusal(readCashReceiptEntry(row));
  if (refusal.isEmpty()) return false;
  ++counts.failed;
  RowLock lock(row);
  row.setText(u"SLEC10", cash_receipt::kFailed);
  row.setText(u"SLEC13", refusal);
  row.commit();
  return true;
}

void netCancel(dbf::Table& row, CashReceiptApprovalLink& link, CashReceiptSendCounts& counts) {
  QString approvalNo, message;
  if (!link.NetCancel(row.text(u"SLEC04"), row.text(u"SLEC03"), amount(row, u"SLEC06"), amount(row, u"SLEC07"),
                      row.text(u"SLEC24").trimmed(), approvalNo, message)) {
    ++counts.failed;
    return;
  }
  ++counts.sent;
  RowLock lock(row);
  row.setText(u"SLEC05", approvalNo);
  row.setText(u"SLEC10", cash_receipt::kFailed);
  row.setText(u"SLEC13", kNetCancelled);
  row.commit();
}

void cancel(dbf::Table& row, CashReceiptApprovalLink& link, CashReceiptSendCounts& counts) {
  QString approvalNo, message, stamp;
  const bool accepted =
      link.CancelCashReceipt(row.text(u"SLEC05").trimmed(), row.text(u"SLEC01"), row.text(u"SLEC04"),
                             row.text(u"SLEC03"), amount(row, u"SLEC06"), amount(row, u"SLEC07"), kSendReason,
                             approvalNo, message, stamp);
  RowLock lock(row);
  if (accepted) {
    ++counts.sent;
    row.setText(u"SLEC10", cash_receipt::kCancelled);
    row.setText(u"SLEC13", message);
    row.setText(u"SLEC21", stampDate(stamp));
    row.setText(u"SLEC22", approvalNo);
    row.setText(u"SLEC23", kSendReason);
  } else {
    ++counts.failed;
    row.setText(u"SLEC23", message);
  }
  row.commit();
}

void issue(dbf::Table& row, CashReceiptApprovalLink& link, CashReceiptSendCounts& counts) {
  if (amountsSetApart(row, counts)) return;
  QString approvalNo, message, stamp;
  const bool accepted = link.IssueCashReceipt(row.text(u"SLEC04"), row.text(u"SLEC03"), amount(row, u"SLEC06"),
                                              amount(row, u"SLEC07"), approvalNo, message, stamp);
  RowLock lock(row);
  row.setText(u"SLEC01", stampDate(stamp));
  if (accepted) {
    ++counts.sent;
    row.setText(u"SLEC05", approvalNo);
    row.setText(u"SLEC10", cash_receipt::kApproved);
  } else {
    ++counts.failed;
    row.setText(u"SLEC10", cash_receipt::kFailed);
  }
  row.setText(u"SLEC13", message);
  row.setText(u"SLEC24", stamp);
  row.commit();
}

}  // namespace

QString cashReceiptSendFilter(const QString& mark, int markedCount) {
  QString filter = QStringLiteral("( SLEC10 <> \"%1\" ) .and. ( SLEC10 <> \"%2\" )")
                       .arg(cash_receipt::kApproved, cash_receipt::kCancelled);
  if (markedCount > 0) filter += QStringLiteral(" .and. ( SLEC99 = ") + dbf::quoteLiteral(mark) + QStringLiteral(" )");
  return filter;
}

QString cashReceiptSendResultText(const CashReceiptSendCounts& counts) {
  return QStringLiteral("전송결과: 완료(%1), 실패(%2)").arg(counts.sent).arg(counts.failed);
}

CashReceiptSendCounts runCashReceiptSend(dbf::Table& list, CashReceiptApprovalLink& link,
                                         const std::function<void()>& beforeRow) {
  CashReceiptSendCounts counts;
  for (const qint64 recNo : listRows(list)) {
    if (beforeRow) beforeRow();
    list.go(recNo);
    if (awaitsNetCancel(list)) netCancel(list, link, counts);
  }
  for (const qint64 recNo : listRows(list)) {
    if (beforeRow) beforeRow();
    list.go(recNo);
    const QString current = state(list);
    if (awaitsNetCancel(list) || current == cash_receipt::kApproved || current == cash_receipt::kCancelled) continue;
    if (current == cash_receipt::kCancelPlanned)
      cancel(list, link, counts);
    else
      issue(list, link, counts);
  }
  return counts;
}
