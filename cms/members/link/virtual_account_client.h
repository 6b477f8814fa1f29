#pragma once

#include "cms/members/link/bank_link_channel.h"
#include "cms/members/link/virtual_account_messages.h"

#include <QList>
#include <QString>

// The client of the virtual-account service: issues, queries and cancels a
// member's virtual account, fetches the deposits made into the office's
// virtual accounts, stores them in the payment history SLCMSP.DBF, logs
// account events there and applies stored deposits to the month's bills
// (BILL/M<yyyymm>.DBF). Each service operation opens its own connection
// through a TVirtualLib and closes it before returning; the channel's
// failure messages go to the notifier. The wait cursor is the caller's.
//
// Service operations return true when the service accepted the request;
// otherwise the out text says why ("MsgSend error(S)", "MsgSend error(R)",
// "MsgSend error" for the query, "Length error:" and the length of a start
// reply that is not 135 bytes, the service's refusal, "MsgRead errCount",
// a list past its ceiling (peer_lists.h), a stop or a time passed
// (BankLinkWaits)), or is left as it was when the connection failed (the
// channel has shown its message). Each service operation runs through
// awaitPeer (foundation/net/peer_wait.h): in the program, on a thread of its
// own behind the wait window whose stop ends it. Table operations throw
// Failure on engine errors and use the openers, so they belong to the
// user-interface thread. Not thread-safe.
class TVirtComm {
 public:
  // The out text of a request for a blank unique id, which never goes out.
  static inline const QString kBlankMemberIdRefusal =
      QStringLiteral("개인고유번호(SLCMS91)가 공백이라서 요청을 보내지 않았습니다");

  // notifier: shows the channel's numbered messages.
  explicit TVirtComm(BankLinkNotifier notifier);

  // Takes the data folder and the login (bank_link_settings.h).
  void Init();

  // Issue, query and cancel refuse a blank uniqueId with
  // kBlankMemberIdRefusal, sending nothing.
  // Requests an account for the member uniqueId at bank ("code name"); the
  // out text is the reply's D line as text, accountLine() its bytes
  // (parseAccountLine).
  bool IssueAccount(const QString& uniqueId, const QString& bank, const QString& depositor, QString& out);
  // Asks for the member's account; the out text is the D line, as above.
  bool QueryAccount(const QString& uniqueId, const QString& depositor, QString& out);
  // The D line of the last issue or query, as the service sent it.
  const QByteArray& accountLine() const { return m_accountLine; }
  // Cancels the member's account; on refusal the out text starts with the
  // 4-character error code ("MD08": already cancelled).
  bool CancelAccount(const QString& uniqueId, const QString& bank, const QString& depositor, QString& out);
  // Fetches the deposits of date "yyyymmdd", or every pending one for an
  // empty date, into deposits(). Every listed deposit is kept, up to the
  // ceiling of a list (peer_lists.h). True only when the list came whole
  // (up to its T line, which is then acknowledged); a list that breaks off
  // or passes the ceiling gives false with the reason and no
  // acknowledgement, so the service lists the deposits again.
  bool QueryDeposits(const QString& date, QString& out);

  // How far the last issue, query or cancel reached the service.
  enum class Reach {
    NotSent,   // the request never went out: the service acted on nothing
    Answered,  // the service's answer to the request was read whole
    Unknown,   // the request may have reached the service; its answer was not read whole
  };
  Reach lastReach() const { return m_reach; }
  // The 4-character code of the last request the service refused
  // (positions 18-21 of its reply); empty when it did not refuse.
  const QString& lastRefusalCode() const { return m_refusalCode; }

  // Replaces the default times of every later exchange.
  void setWaits(const BankLinkWaits& waits) { m_waits = waits; }

  // Appends to SLCMSP.DBF (state "13", method "2") every fetched deposit
  // not stored yet (same date and sequence); a cancellation ("C") is stored
  // once, with its amount negative and the remark "<입금취소>". A deposit
  // whose amount is no number is stored with 0 and the remark "<금액오류>",
  // one whose texts held characters CP949 cannot hold with them turned into
  // '?' and the remark "<글자대체>": kept for someone to settle, never lost.
  void StoreDeposits();
  // Appends one account event (state "21" issued, "22" cancelled) for the
  // member to SLCMSP.DBF, dated today, with remark (SLCMSP06) when given.
  void LogAccountEvent(const QString& state, const QString& uniqueId, const QString& customer,
                       const QString& bank, const QString& account, const QString& holder,
                       const QString& remark = {});
  // Whether the member's last account event under uniqueId (in the order
  // the events were logged) is state with account.
  bool IsLastAccountEvent(const QString& state, const QString& uniqueId, const QString& customer,
                          const QString& account);
  // Applies every stored, unapplied deposit of more than 0 won to the
  // customer's first bill of this month, else of last month, whose due
  // amount equals the deposit and which is not paid or closed: the bill is
  // paid ("12"), the deposit applied ("11" with the bill's month). A
  // cancellation (negative) or a deposit of 0 never pays a bill. Sets
  // appliedCount() and cancelledAppliedCount().
  void ApplyDeposits();

  const QList<VirtualDeposit>& deposits() const { return m_deposits; }
  int depositCount() const { return int(m_deposits.size()); }
  int appliedCount() const { return m_appliedCount; }
  // Stored cancellations whose deposit had been applied to a bill: the bill
  // stays paid and the cancellation stays unapplied, for someone to settle.
  int cancelledAppliedCount() const { return m_cancelledAppliedCount; }

 private:
  struct Dialogue;
  bool refusesBlankId(const QString& uniqueId, QString& out);
  bool exchange(const Dialogue& dialogue, const QByteArray& request, QString& out);
  bool talk(TVirtualLib& channel, const Dialogue& dialogue, const QByteArray& request, QString& out);
  bool readLines(TVirtualLib& channel, const Dialogue& dialogue, QString& out);
  void takeAccountLine(const QByteArray& line, QString& out);

  BankLinkNotifier m_notifier;
  BankLinkWaits m_waits;
  QByteArray m_accountLine;
  Reach m_reach = Reach::NotSent;
  QString m_refusalCode;
  VirtualLogin m_login;
  QString m_dataFolder;
  QList<VirtualDeposit> m_deposits;
  int m_appliedCount = 0;
  int m_cancelledAppliedCount = 0;
};
