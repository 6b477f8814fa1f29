/*
 * Drives a provider's SMS and MMS component servers for the sending screen, from registration and
 * login to single and group sends. A login fills m_id, m_password, m_loginCode and m_state, and
 * the sends, the balance query and the web pages draw on these. m_state holds the balance and unit
 * price last taken from the SMS server; balance() and beginGroup calculate from it without asking
 * the server. send hands a message to sendSms or sendMms by its kind and turns the returned code
 * into the text for the user.
 */
#include "messaging/sms/components/surem_link.h"

#include "messaging/sms/components/sms_component_common.h"
#include "messaging/sms/components/sms_pacing.h"
#include "messaging/sms/components/sms_phone_split.h"
#include "messaging/sms/components/surem_results.h"
#include "messaging/sms/sender/sms_send_rules.h"
#include "messaging/sms/settings/sms_settings.h"
#include "messaging/sms/web/sms_web_pages.h"
#include "messaging/sms/web/sms_web_sending.h"

#include "foundation/routines/text_routines.h"
#include "foundation/routines/wrap_routines.h"
#include "foundation/widgets/help_pages.h"

namespace {

// The bytes of one SMS piece, and of an MMS title.
constexpr int kPieceBytes = 88;
constexpr int kTitleBytes = 90;

// A registration shorter than this is no registration.
constexpr int kRegisteredLength = 10;

// xSplitAt fills both parts and the tail is dropped, so a title that is too long is cut, not
// refused.
QString firstBytes(const QString& text, int bytes) {
  QString head;
  QString tail;
  xSplitAt(text, 0, bytes, head, tail);
  return head;
}

// The reservation as the SMS server takes it: date "YYYYMMDD", time
// "HHMMSS"; zeros for an immediate send.
struct Reservation {
  QString date = QStringLiteral("00000000");
  QString time = QStringLiteral("000000");
};

Reservation reservationOf(const SmsOutgoing& message) {
  if (!message.reserved) return {};
  // The fields may hold separators, and the seconds are added here: "14:30" becomes "1430" and
  // then "143000".
  return {smsDigits(message.date), smsDigits(message.time) + QStringLiteral("00")};
}

}  // namespace

// Only a reference is kept, so components has to outlive the link. No server is created yet.
SuremLink::SuremLink(vendor::SmsComponents& components) : m_components(components) {}

SuremLink::~SuremLink() = default;

QString SuremLink::caption() const {
  QString caption = secondProvider() ? QStringLiteral(" 문자메시지-슈어엠2 ") : profile().caption;
  const QString home = SmsSettings().site(SmsSite::SuremHome);
  // Without a home address in the settings the caption stays bare instead of ending in empty
  // brackets.
  if (!home.isEmpty()) caption += u'(' + home + u')';
  return caption;
}

// Any number other than "1" counts as the second provider. Login data already held stays as it is;
// the choice reaches the account at the next login.
void SuremLink::providerChosen(const QString& providerNo) { m_providerNo = providerNo; }

vendor::SuremSmsServer& SuremLink::smsServer() {
  // Created at first use and then kept by the link. If the creation throws, m_sms stays empty and
  // the next call tries again.
  if (!m_sms) m_sms = m_components.suremSms();
  return *m_sms;
}

vendor::SuremMmsServer& SuremLink::mmsServer() {
  if (!m_mms) m_mms = m_components.suremMms();
  return *m_mms;
}

// --- Registration ------------------------------------------------------------------

bool SuremLink::registered(const char* progId, const char* library, SmsLinkHost& host) {
  // The entry is read twice: before the registration, and again after it to see whether it took
  // effect.
  const auto holds = [&] {
    return m_components.registration(QLatin1String(progId)).trimmed().size() >= kRegisteredLength;
  };
  if (holds()) return true;
  host.tell(QLatin1String(library) + QStringLiteral(" 이 레지스터에 등록되어있지 않습니다.\r"
                                                    "확인버튼을 누르면 레지스터 등록작업을 수행합니다."));
  xRegisterDLL(smsComponentLibrary(library));
  return holds();
}

bool SuremLink::prepareShow(SmsLinkHost& host) {
  if (!smsComponentsPresent(m_components)) {
    host.tell(smsComponentsMissingMessage(QLatin1String(vendor::SuremSmsServer::kLibrary) + QStringLiteral(", ") +
                                          QLatin1String(vendor::SuremMmsServer::kLibrary)));
    return false;
  }
  // Both tests run before their results are joined. With && between the calls, a missing SMS
  // library would keep the MMS library from being registered in the same opening.
  const bool sms = registered(vendor::SuremSmsServer::kProgId, vendor::SuremSmsServer::kLibrary, host);
  const bool mms = registered(vendor::SuremMmsServer::kProgId, vendor::SuremMmsServer::kLibrary, host);
  return sms && mms;
}

void SuremLink::registerOnDemand(const char* progId, const char* library, SmsLinkHost& host) {
  // An entry of more than 10 characters asks first, and No leaves the library alone; otherwise it
  // is registered without a question. Unlike registered(), the outcome is not read back.
  if (m_components.registration(QLatin1String(progId)).trimmed().size() > kRegisteredLength &&
      !smsAskRegisterAgain(QLatin1String(library) + QStringLiteral(" - 레지스터에 이미 등록되어있습니다."), host))
    return;
  xRegisterDLL(smsComponentLibrary(library));
}

// --- Account -------------------------------------------------------------------------

bool SuremLink::login(SmsLinkHost& host, bool announce) {
  const SmsSettings settings;
  const SmsAccount account = settings.account(secondProvider() ? 2 : 1);
  const SmsSendingOptions options = settings.sendingOptions();
  // The two options are taken over before the account is tested, so they apply even when a blank
  // ID or password ends the login below.
  m_askBeforeSend = options.askBeforeSend;
  m_skipRepeats = options.skipRepeats;
  if (account.id.isEmpty() || account.password.isEmpty()) {
    host.tell(smsBlankAccountMessage());
    return false;
  }
  // Set before the server is called, so a refused login and one that throws both count as tried,
  // and prepareSend does not repeat them. A blank account has returned above without setting it,
  // so the next send tries again.
  m_loginTried = true;
  m_id = account.id;
  m_password = account.password;
  m_shownId = account.id;
  // The server works on a copy: if the call throws, m_state keeps the last known balance and
  // price.
  vendor::SuremAccountState state = m_state;
  QString loginCode;
  const int code = smsServer().login(m_id, m_password, loginCode, state);
  m_loginCode = loginCode;
  m_state = state;
  if (code != 1) {
    host.tell(smsComponentLoginFailed(suremLoginFailure(code)));
    return false;
  }
  host.showBalance(balance());
  if (announce) host.tell(smsLoginSucceededMessage());
  return true;
}

SmsBalance SuremLink::balance() const {
  return smsComponentBalance(m_state.balance, m_state.unitPrice, smsCapacity(m_state.balance, m_state.unitPrice));
}

std::optional<SmsBalance> SuremLink::refreshBalance(SmsLinkHost& host) {
  vendor::SuremAccountState state = m_state;
  const int code = smsServer().balance(m_id, m_password, m_loginCode, QStringLiteral("s"), state);
  // As in login, the state is taken over before the code is judged.
  m_state = state;
  if (code == 1) return balance();
  host.tell(QStringLiteral("현재 잔액조액가 안됩니다. 잠시후에 다시 시도하십시오"));
  return std::nullopt;
}

QString SuremLink::balanceReport() const { return smsComponentBalanceReport(balance()); }

void SuremLink::runCommand(SmsCommand command, SmsLinkHost& host) {
  const QString folder = secondProvider() ? QStringLiteral("/client/tarvisco1/") : QStringLiteral("/client/tarvisco/");
  // Stays empty while there is nothing to tell; whichever branch has a message leaves it here, and
  // it is told once at the end.
  std::optional<QString> refusal;
  switch (command) {
    case SmsCommand::Payment:
      refusal = openSmsPage(SmsSite::Surem, folder + QStringLiteral("cash.asp"), {{"usercode", m_id}});
      break;
    case SmsCommand::Result:
      refusal = openSmsPage(SmsSite::Surem, folder + QStringLiteral("result.asp"), {{"usercode", m_id}});
      break;
    case SmsCommand::Manage:
      refusal = openSmsPage(SmsSite::SuremHome, QStringLiteral("/main.asp"));
      break;
    case SmsCommand::System:
      if (!smsComponentsPresent(m_components)) {
        refusal = smsRegistrationUnsupportedMessage();
        break;
      }
      registerOnDemand(vendor::SuremSmsServer::kProgId, vendor::SuremSmsServer::kLibrary, host);
      registerOnDemand(vendor::SuremMmsServer::kProgId, vendor::SuremMmsServer::kLibrary, host);
      break;
    default:
      break;
  }
  if (refusal) host.tell(*refusal);
}

// --- Sending ---------------------------------------------------------------------------

bool SuremLink::prepareSend(SmsOutgoing&, SmsLinkHost& host) {
  if (m_askBeforeSend && !host.ask(QStringLiteral("확실히 전송하겠습니까 ?"))) return false;
  return m_loginTried || login(host, false);
}

int SuremLink::sendSms(const SmsOutgoing& message, const SmsAddressee& to) {
  const QString sender = xDigitsOnly(message.sender, false);
  const SmsPhoneParts from = SplitPhone(sender);
  const SmsPhoneParts recipient = SplitPhone(xDigitsOnly(to.phone, false));
  const Reservation reservation = reservationOf(message);
  vendor::SuremSmsServer::Sms sms;
  sms.id = m_id;
  sms.password = m_password;
  sms.loginCode = m_loginCode;
  sms.sender = sender;
  sms.recipient1 = recipient.first;
  sms.recipient2 = recipient.second;
  sms.recipient3 = recipient.third;
  sms.recipientLabel = to.label;
  sms.sender1 = from.first;
  sms.sender2 = from.second;
  sms.sender3 = from.third;
  sms.date = reservation.date;
  sms.time = reservation.time;

  // The server takes 88 bytes at a time, and the next piece only after a
  // pause (sms_pacing.h).
  int code = 0;
  QString rest = xMessageText(message.text);
  // Each round sends the head and keeps the tail: 200 single-byte characters go as 88, 88 and 24.
  // Empty text sends nothing and leaves code at 0, which send reports as a failure.
  for (bool first = true; !rest.isEmpty(); first = false) {
    QString tail;
    xSplitAt(rest, 0, kPieceBytes, sms.text, tail);
    // Taken after the previous send has returned, so the time that send took does not shorten the
    // pause.
    const QDateTime cut = QDateTime::currentDateTime();
    rest = tail;
    if (!first) smsWaitForPiece(cut);
    // The state goes from piece to piece through m_state, so balance and price follow what the
    // server reports during the send.
    vendor::SuremAccountState state = m_state;
    code = smsServer().send(sms, state);
    m_state = state;
  }
  return code;
}

int SuremLink::sendMms(const SmsOutgoing& message, const SmsAddressee& to) {
  const Reservation reservation = reservationOf(message);
  vendor::SuremMmsServer::Mms mms;
  // Numbers other than 0 are padded with blanks on the left to five places: 7 becomes "    7",
  // while 0 stays a single character.
  mms.sequence = to.sequence == 0 ? QStringLiteral("0") : QStringLiteral("%1").arg(to.sequence, 5);
  mms.kind = QStringLiteral("D");
  mms.id = m_id;
  mms.loginCode = m_loginCode;
  // This server takes undivided numbers; splitting and joining gives back the same digits.
  mms.recipient = SplitPhone(xDigitsOnly(to.phone, false)).joined();
  mms.sender = SplitPhone(xDigitsOnly(message.sender, false)).joined();
  mms.title = firstBytes(message.title, kTitleBytes);
  mms.message = xMessageText(message.text);
  // Fourteen digits, the date and then the time; an immediate send is fourteen zeros.
  mms.reservation = reservation.date + reservation.time;
  mms.picture = message.picture;
  // This call hands back no account state, so m_state keeps its balance until a login, a refresh
  // or an SMS send brings a newer one.
  return mmsServer().send(mms);
}

SmsSendResult SuremLink::send(const SmsOutgoing& message, const SmsAddressee& to) {
  if (message.kind == SmsKind::Mms) {
    const int code = sendMms(message, to);
    return {code == 1, suremMmsResultMessage(code), 0};
  }
  const int code = sendSms(message, to);
  return {code == 1, suremSmsResultMessage(code), 0};
}

// The group is measured against m_state as the last server call left it: if the balance pays for 4
// messages, a group of 4 goes and one of 5 is refused.
bool SuremLink::beginGroup(const SmsOutgoing&, int planned, SmsLinkHost& host) {
  // The count the balance pays for is 0 while the price is unknown.
  if (planned <= smsCapacity(m_state.balance, m_state.unitPrice)) return true;
  host.tell(QStringLiteral("단체발송 %1건을 보내기에 잔액이 부족합니다\r"
                           "잔액충전후 다시 보내거나 보낼 인원을 줄이셔야 합니다")
                .arg(planned));
  return false;
}

QString SuremLink::groupReport(const SmsOutgoing& message, const SmsGroupTally& tally) const {
  const QString kind = message.kind == SmsKind::Mms ? QStringLiteral("MMS") : QStringLiteral("SMS");
  return standardGroupReport(kind + QStringLiteral(" 전송을 완료하였습니다"), tally);
}
