/*
 * Runs the deposit exchanges and the sending of notices, and returns results for the caller to
 * show. The two queries drive a TVirtComm through fetching and storing, and the pending one goes
 * on to apply. Their outcome carries the message and tells whether the lists need reloading.
 * Notices go out one row at a time through a single TTransComm, whose fields are refilled before
 * each send.
 */
#include "cms/billing/deposits/deposit_queries.h"

#include "cms/billing/deposits/deposit_lists.h"
#include "cms/members/link/virtual_account_client.h"
#include "cms/members/notices/notice_sender.h"
#include "foundation/routines/mask_routines.h"

#include <QDate>

namespace {

using namespace Qt::StringLiterals;

// Sets the same fields for each row, blank ones included, so nothing of the previous customer
// remains in the shared object. The bank text loses its first three characters, so "12 NAME"
// becomes "NAME".
void fillDepositNotice(TTransComm& notices, const DepositRow& row) {
  notices.MemberKey = row.uniqueId;
  notices.CustomerCode = row.memberNo;
  notices.CustomerInfo = row.information;
  notices.CustomerName = row.recipient;
  notices.Mobile = row.mobile.trimmed();
  notices.Contract = u' ' + row.agreedDay;
  notices.EventDate = row.date;
  notices.Amount = xFormatMask(QString::number(row.amount), u"99,999,999");
  // The bank as "code name": the name alone.
  notices.BankName = row.bank.mid(3).trimmed();
  notices.AccountNo = row.account;
  notices.Holder = row.depositor;
  notices.EventRef = row.sequence.trimmed();
}

}  // namespace

DepositQueryOutcome queryPendingDeposits(TVirtComm& comm) {
  QString error;
  if (!comm.QueryDeposits(QString(), error)) return {error, false};
  if (comm.depositCount() == 0) return {u"입금내역이 없습니다"_s, false};
  // Storing comes before applying, so that the deposits just fetched are already in the history
  // when unapplied ones are looked for. The counts in the message are read after both.
  comm.StoreDeposits();
  comm.ApplyDeposits();
  QString message = QString::number(comm.depositCount()) + u"개의 입금내역에서\r"_s +
                    QString::number(comm.appliedCount()) + u"개의 반영내역이 있습니다\r"_s;
  if (comm.cancelledAppliedCount() > 0)
    message += QString::number(comm.cancelledAppliedCount()) + u"개의 입금취소는 이미 반영된 입금이라서 직접 처리하셔야 합니다\r"_s;
  message += u"\r세부내역은 [가상계좌 입금관리:F7]에서 확인할 수 있습니다"_s;
  return {message, true};
}

std::optional<QString> depositQueryDate(const QString& typed, QString& message) {
  const QString text = typed.trimmed();
  // Dots are dropped, so "2024.05.17" and "20240517" both give "20240517". "20240230" has the
  // right length but fails the calendar test.
  const QString date = QString(text).remove(u'.');
  // Only a real calendar date goes to the service.
  if (date.size() == 8 && QDate::fromString(date, u"yyyyMMdd"_s).isValid()) return date;
  message = u"가상계좌의 입금확인일 날짜형식은 yyyymmdd 입니다 ( "_s + text + u")"_s;
  return std::nullopt;
}

DepositQueryOutcome queryDepositsOfDate(TVirtComm& comm, const QString& date) {
  QString error;
  if (!comm.QueryDeposits(date, error)) return {error, false};
  if (comm.depositCount() == 0) return {};
  comm.StoreDeposits();
  // Reports a change although nothing was applied, because the stored deposits belong in the
  // unapplied list and its count.
  return {QString::number(comm.depositCount()) + u"개의 입금내역이 있습니다"_s, true};
}

int sendDepositNotices(TTransComm& notices, const QList<DepositRow>& rows) {
  int sent = 0;
  for (const DepositRow& row : rows) {
    if (row.mobile.trimmed().size() <= 9) continue;
    fillDepositNotice(notices, row);
    const TTransComm::Notice notice = notices.SendNotice(true, u"11"_s, u"2"_s);
    // A refusal stops the remaining rows as well, whereas another unsuccessful result skips just
    // this one. Notices already sent stay logged and counted.
    if (notice == TTransComm::Notice::Refused) break;
    if (notice != TTransComm::Notice::Sent) continue;
    // Logged only after a successful send, since a logged notice is no longer offered as due when
    // the list is loaded again.
    notices.LogSend(u"11"_s, u"2"_s);
    ++sent;
  }
  return sent;
}
