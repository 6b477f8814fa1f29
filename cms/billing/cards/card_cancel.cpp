#include "cms/billing/cards/card_cancel.h"

#include "cms/billing/cards/card_comm.h"
#include "cms/billing/field_values.h"
#include "foundation/routines/date_routines.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/period_tables.h"
#include "foundation/tables/table_openers.h"

#include <QDate>
#include <QStringList>

namespace {

// Customer numbers are kept right-aligned in 10.
QString customerKey(const QString& customerNo) { return xPadLeft(customerNo.trimmed(), 10); }

QString period(const QString& month) { return QString(month).remove(u'.'); }

bool seekBill(const QString& dataFolder, const QString& month, dbf::Table& bills, const QString& payerNo,
              const QString& discriminator) {
  xOpenBillM(dataFolder, bills, true, false, period(month));
  bills.setOrder(bills.orderOf(u"BCMS02"));
  return bills.seek(xPadRight(payerNo.trimmed(), 11) + xPadRight(discriminator.trimmed(), 6));
}

QString errorOf(const TCardComm& comm, const QString& error) {
  return comm.outcome() == TCardComm::Outcome::NotConnected ? QStringLiteral("통신오류") : error;
}

}  // namespace

tSLCardBillCancel::tSLCardBillCancel(BankLinkNotifier notifier, std::function<void(const QString&)> show)
    : m_notifier(std::move(notifier)), m_show(std::move(show)) {}

bool tSLCardBillCancel::CancelBill() {
  QString error;
  if (!cancel(error)) {
    m_show(QStringLiteral("오류가 발생하였습니다 ") + error);
    return false;
  }
  m_show(QStringLiteral("정상적으로 출금취소 되었습니다"));
  return true;
}

bool tSLCardBillCancel::cancel(QString& error) {
  dbf::Table bills;
  if (!seekBill(DataFolder, Month, bills, PayerNo, Discriminator)) {
    error = QStringLiteral("tblSLBILL 인덱스오류");
    return false;
  }
  TCardComm query(m_notifier);
  query.Init();
  query.Date = ChargeDate;
  query.Sequence = Sequence;
  if (!query.QueryApproval(error)) {
    error = errorOf(query, error);
    return false;
  }
  m_show(error + QStringLiteral("\n\n") + cardReplyListing(query.Reply));
  TCardComm cancel(m_notifier);
  cancel.Init();
  cancel.Date = query.Reply.approvalDate();
  cancel.Sequence = query.Reply.sequence();
  cancel.ApprovalNo = query.Reply.approvalNo();
  if (!cancel.CancelCharge(error)) {
    error = errorOf(cancel, error);
    return false;
  }
  writeCancelled(query.Reply);
  return true;
}

void tSLCardBillCancel::writeCancelled(const CardReply& reply) {
  static const QStringList kKeptPrevStates = {QStringLiteral("13"), QStringLiteral("12"), QStringLiteral("11"),
                                              QStringLiteral("16")};
  const QString today = xDateToStr(QDate::currentDate());
  const qint64 amount = reply.amount().toLongLong();
  dbf::Table bills;
  seekBill(DataFolder, Month, bills, PayerNo, Discriminator);
  const qint64 arrears = qint64(bills.number(u"BCMS13"));
  const QString uniqueId = fieldText(bills, u"BCMS91");
  bills.lockRecord();
  bills.setText(u"BCMS21", u"15");
  bills.setText(u"BCMS22", u"");
  bills.setText(u"BCMS78", u"승인취소");
  bills.setNumber(u"BCMS98", 0);
  bills.setText(u"BCMS20", u"1");
  bills.unlockRecord();
  bills.commit();

  if (arrears > 0) {
    dbf::Table prev;
    xOpenBillM(DataFolder, prev, true, false, period(xPrevMonth(Month)));
    prev.setOrder(prev.orderOf(u"BCMS01"));
    if (prev.seek(customerKey(CustomerNo)) && !kKeptPrevStates.contains(fieldText(prev, u"BCMS21"))) {
      prev.lockRecord();
      prev.setText(u"BCMS21", u"15");
      prev.unlockRecord();
      prev.commit();
    }
  }

  dbf::Table members;
  xOpenSLCMS(DataFolder, members, true, false);
  members.setOrder(members.orderOf(u"SLCMS01"));
  if (members.seek(customerKey(CustomerNo))) {
    members.lockRecord();
    members.setNumber(u"SLCMS16", members.number(u"SLCMS16") - double(amount));
    members.setText(u"SLCMS24", u"16");
    members.setText(u"SLCMS25", today);
    members.unlockRecord();
    members.commit();
  }

  dbf::Table history;
  xOpenSLCMSP(DataFolder, history, true, false);
  history.append();
  history.setText(u"SLCMSP01", customerKey(CustomerNo));
  history.setText(u"SLCMSP02", PayerNo);
  history.setText(u"SLCMSP03", today);
  history.setText(u"SLCMSP04", u"16");
  history.setNumber(u"SLCMSP05", double(-amount));
  history.setText(u"SLCMSP07", Month);
  history.setText(u"SLCMSP08", Discriminator);
  history.setText(u"SLCMSP12", maskedCardNo(reply.cardNo()));
  history.setText(u"SLCMSP13", reply.holder());
  history.setText(u"SLCMSP51", u"3");
  history.setText(u"SLCMSP91", uniqueId);
  history.commit();
}
