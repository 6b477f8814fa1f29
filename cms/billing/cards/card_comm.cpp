/*
 * Turns the request fields into one fixed-length message per operation and judges the single
 * reply. RequestCharge, QueryApproval and CancelCharge differ only in the message they build; all
 * pass through exchange, which moves m_outcome forward step by step so that a failure leaves the
 * last stage reached. Init must run before an operation, since login() starts from the m_login it
 * fills.
 */
#include "cms/billing/cards/card_comm.h"

#include "cms/billing/cards/card_requests.h"
#include "cms/members/link/bank_link_settings.h"
#include "foundation/journal/same_service.h"
#include "foundation/journal/sent_under.h"
#include "foundation/net/peer_wait.h"

TCardComm::TCardComm(BankLinkNotifier notifier) : m_notifier(std::move(notifier)) {}

void TCardComm::Init() {
  const BankLinkLogin login = bankLinkLogin();
  m_login = {login.userId, login.password, login.credential};
}

void TCardComm::NormalizeCharge() {
  const CardCharge normal = normalizeCardCharge(charge());
  Date = normal.date;
  CardNo = normal.cardNo;
  BirthNo = normal.birthNo;
  Amount = normal.amount;
  Mobile = normal.mobile;
}

// Only the user ID gives way to the identity's "U" part; password and credential stay those Init
// took.
CardLogin TCardComm::login() const {
  CardLogin login = m_login;
  if (const QString user = identityPart(m_under, QStringLiteral("U")); !user.isEmpty()) login.userId = user;
  return login;
}

CardCharge TCardComm::charge() const {
  return {Date, Sequence, Consent, MemberNo, Holder, CardNo, ExpiryYear, ExpiryMonth, BirthNo, ConsentText, Amount,
          Mobile, Mail};
}

bool TCardComm::RequestCharge(QString& error) {
  NormalizeCharge();
  return exchange(cardChargeMessage(login(), charge()), error, false);
}

// "2024.03.05" goes out as "20240305", and a sequence longer than six characters is cut.
bool TCardComm::QueryApproval(QString& error) {
  Date = Date.trimmed().remove(u'.');
  Sequence = Sequence.trimmed().left(6);
  return exchange(cardQueryMessage(login(), Date, Sequence), error, true);
}

bool TCardComm::CancelCharge(QString& error) {
  Date.remove(u'.');
  return exchange(cardCancelMessage(login(), Date, Sequence, ApprovalNo), error, false);
}

bool TCardComm::exchange(const QByteArray& message, QString& error, bool keepReply) {
  QByteArray reply;
  m_outcome = Outcome::NotConnected;
  m_resultCode.clear();
  m_stopAsked = false;
  // A refusal here returns while m_outcome is still NotConnected, but with error filled.
  if (const QString host = identityPart(m_under, QStringLiteral("H")), now = bankLinkEndpoint(BankService::Card).host;
      !host.isEmpty() && !servesHost(m_dataFolder, cardServiceName(), host, now)) {
    error = hostRefusal(m_dataFolder, {cardServiceName(), cardHostSetting(), host, now});
    return false;
  }
  awaitPeer(QStringLiteral("카드결제 서비스의 응답을 기다리는 중입니다..."), [&](const net::StopFlag& stop) {
    TCardLib channel(m_notifier);
    if (channel.Card_Connect() && channel.Card_Init() && channel.Card_KeyExchange()) {
      // Once the message is out the service may act on it: its answer is
      // awaited even when a stop comes.
      if (stop) {
        m_outcome = Outcome::Stopped;
      } else {
        // Set before Card_Send, so a failed send leaves NotSent; NoReply likewise precedes
        // Card_Recv, whose result is judged later by the reply's length.
        m_outcome = Outcome::NotSent;
        if (channel.Card_Send(message)) {
          m_outcome = Outcome::NoReply;
          channel.Card_Recv(reply);
        }
      }
    }
    channel.Card_Close();
    m_stopAsked = stop;
  });
  if (m_outcome == Outcome::NotConnected) return false;
  if (m_outcome == Outcome::Stopped) {
    error = QStringLiteral("작업을 중단하였습니다");
    return false;
  }
  if (m_outcome == Outcome::NotSent) {
    error = QStringLiteral("MsgSend error(S)");
    return false;
  }
  if (reply.size() == kCardMessageLength) m_resultCode = QString::fromLatin1(reply.mid(344, 4)).trimmed();
  if (!checkCardReply(reply, error)) {
    // A reply of any other length stays NoReply, because it does not tell whether the service
    // acted.
    if (reply.size() == kCardMessageLength) m_outcome = Outcome::Refused;
    return false;
  }
  m_outcome = Outcome::Approved;
  // Charges and cancels leave Reply as the last successful query filled it.
  if (keepReply) Reply = parseCardReply(reply);
  return true;
}
