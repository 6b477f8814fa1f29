#include "cms/members/link/virtual_account_client.h"

#include "cms/members/link/peer_lists.h"
#include "foundation/net/peer_wait.h"
#include "foundation/tables/catalogue_open.h"
#include "platform/text/cp949.h"

#include <functional>

namespace {

constexpr int kStartReplyLength = 135;

// The out text of a dialogue the channel gave up.
QString endText(BankLinkEnd end) {
  return end == BankLinkEnd::Stopped ? QStringLiteral("작업을 중단하였습니다")
                                     : QStringLiteral("은행 서버의 응답 시간이 지났습니다");
}

}  // namespace

// What tells the four service operations apart.
struct TVirtComm::Dialogue {
  const char* service;
  const char* operation;
  const char* startSendError;
  const char* requestSendError;
  bool rawStartRefusal;    // the start refusal as received, not trimmed
  bool rawRequestRefusal;  // positions 18-51 as received, not code and trimmed text
  int emptyReadLimit;      // 0: the reply has no lines
  bool acknowledge;        // a T line is answered
  std::function<void(const QByteArray& line, QString& out)> onLine;
};

TVirtComm::TVirtComm(BankLinkNotifier notifier) : m_notifier(std::move(notifier)) {}

void TVirtComm::Init() {
  const BankLinkLogin login = bankLinkLogin();
  m_login = {login.userId, login.password, login.credential};
  m_dataFolder = openerDataFolder();
}

// A request without a member id would name no one, or every member
// issued the same way: the service's answer for one would be another's.
bool TVirtComm::refusesBlankId(const QString& uniqueId, QString& out) {
  m_reach = Reach::NotSent;
  m_refusalCode.clear();
  if (!uniqueId.trimmed().isEmpty()) return false;
  out = kBlankMemberIdRefusal;
  return true;
}

bool TVirtComm::IssueAccount(const QString& uniqueId, const QString& bank, const QString& depositor, QString& out) {
  if (refusesBlankId(uniqueId, out)) return false;
  const Dialogue issue{kVirtualAccountService, kIssueOperation, "MsgSend error(S)", "MsgSend error(R)", false, false,
                       2, true, [this](const QByteArray& line, QString& text) { takeAccountLine(line, text); }};
  return exchange(issue, virtualIssueRequest(m_login.userId, uniqueId, bank, depositor), out);
}

bool TVirtComm::QueryAccount(const QString& uniqueId, const QString& depositor, QString& out) {
  if (refusesBlankId(uniqueId, out)) return false;
  const Dialogue query{kVirtualAccountService, kQueryOperation, "MsgSend error", "MsgSend error", false, true,
                       6, false, [this](const QByteArray& line, QString& text) { takeAccountLine(line, text); }};
  return exchange(query, virtualQueryRequest(m_login.userId, uniqueId, depositor), out);
}

bool TVirtComm::CancelAccount(const QString& uniqueId, const QString& bank, const QString& depositor, QString& out) {
  if (refusesBlankId(uniqueId, out)) return false;
  const Dialogue cancel{kVirtualAccountService, kCancelOperation, "MsgSend error(S)", "MsgSend error(R)", false, false,
                        0, false, {}};
  return exchange(cancel, virtualCancelRequest(m_login.userId, uniqueId, bank, depositor), out);
}

bool TVirtComm::QueryDeposits(const QString& date, QString& out) {
  m_deposits.clear();
  const Dialogue list{kDepositListService, kDepositListOperation, "MsgSend error(S)", "MsgSend error(R)", true, true,
                      6, true, [this](const QByteArray& line, QString&) { m_deposits.append(parseDepositLine(line)); }};
  return exchange(list, depositListRequest(m_login.userId, date), out);
}

void TVirtComm::takeAccountLine(const QByteArray& line, QString& out) {
  m_accountLine = line;
  out = cp949::decodeReplacing(line);
}

bool TVirtComm::exchange(const Dialogue& dialogue, const QByteArray& request, QString& out) {
  m_accountLine.clear();
  m_reach = Reach::NotSent;
  m_refusalCode.clear();
  bool accepted = false;
  awaitPeer(QStringLiteral("가상계좌 서버의 응답을 기다리는 중입니다..."), [&](const net::StopFlag& stop) {
    TVirtualLib channel(m_notifier);
    channel.setStop(&stop);
    channel.setWaits(m_waits);
    if (channel.Virtual_Connect() && channel.Virtual_Init() && channel.Virtual_KeyExchange()) {
      accepted = talk(channel, dialogue, request, out);
      // The closing message is a courtesy: a peer that has sent its last and
      // closed the connection never takes it, and that is no failure.
      channel.Virtual_SendQuietly(virtualClosingMessage(m_login.userId, dialogue.service));
    }
    channel.Virtual_Close();
    if (channel.end() != BankLinkEnd::Open) {
      accepted = false;
      out = endText(channel.end());
      if (m_reach == Reach::Answered) m_reach = Reach::Unknown;
    }
  });
  return accepted;
}

bool TVirtComm::talk(TVirtualLib& channel, const Dialogue& dialogue, const QByteArray& request, QString& out) {
  if (!channel.Virtual_Send(virtualStartMessage(m_login, dialogue.service))) {
    out = QString::fromLatin1(dialogue.startSendError);
    return false;
  }
  QByteArray reply;
  channel.Virtual_Recv(reply);
  if (reply.size() != kStartReplyLength) {
    out = QStringLiteral("Length error:") + QString::number(reply.size());
    return false;
  }
  if (reply.at(37) != 'Y') {
    const QString refusal = cp949::decode(reply.mid(38));
    out = dialogue.rawStartRefusal ? refusal : refusal.trimmed();
    return false;
  }
  // From here on the service may hold the request, whatever comes back.
  m_reach = Reach::Unknown;
  if (!channel.Virtual_Send(request)) {
    out = QString::fromLatin1(dialogue.requestSendError);
    return false;
  }
  channel.Virtual_Recv(reply);
  if (reply.size() >= 17 && reply.at(16) != 'Y') {
    m_reach = Reach::Answered;
    m_refusalCode = QString::fromLatin1(reply.mid(17, 4)).trimmed();
  }
  if (reply.size() < 17 || reply.at(16) != 'Y') {
    out = dialogue.rawRequestRefusal ? cp949::decode(reply.mid(17, 34))
                                     : cp949::decode(reply.mid(17, 4)) + cp949::decode(reply.mid(21, 30)).trimmed();
    return false;
  }
  const bool whole = dialogue.emptyReadLimit == 0 || readLines(channel, dialogue, out);
  if (whole) m_reach = Reach::Answered;
  return whole;
}

bool TVirtComm::readLines(TVirtualLib& channel, const Dialogue& dialogue, QString& out) {
  int emptyReads = 0;
  PeerListTally tally;
  QByteArray line;
  for (;;) {
    channel.Virtual_Recv(line);
    if (channel.end() != BankLinkEnd::Open) return false;
    if (line.isEmpty()) {
      if (++emptyReads < dialogue.emptyReadLimit) continue;
      out = QStringLiteral("MsgRead errCount");
      return false;
    }
    if (!tally.take(line.size())) {
      // Not acknowledged: the service keeps the list for a later request.
      out = tally.overflowText(QStringLiteral("가상계좌 서버"));
      return false;
    }
    if (line.startsWith('D')) {
      dialogue.onLine(line, out);
    } else if (line.startsWith('T')) {
      // The list came whole; a peer that closes at once never takes the
      // acknowledgement, and then lists the deposits again, which are
      // stored once.
      if (dialogue.acknowledge)
        channel.Virtual_SendQuietly(virtualAcknowledgement(m_login.userId, dialogue.service, dialogue.operation));
      return true;
    }
  }
}
