/*
 * Connects the SMS sending screen to one provider's server object. prepareShow loads the account
 * and creates the object; login, refreshBalance, send and the page commands then use it until
 * screenClosed drops it. Methods that are given an SmsLinkHost tell the user about trouble through
 * it, while send has none and returns the reason in its result. send does not log in: prepareSend
 * does so when no login has been tried yet.
 */
#include "messaging/sms/components/namoonet_link.h"

#include "messaging/sms/components/sms_component_common.h"
#include "messaging/sms/components/sms_phone_split.h"
#include "messaging/sms/sender/sms_send_rules.h"
#include "messaging/sms/settings/sms_settings.h"
#include "messaging/sms/web/sms_web_pages.h"
#include "messaging/sms/web/sms_web_sending.h"

#include "foundation/routines/text_routines.h"
#include "foundation/widgets/help_pages.h"

#include "platform/failure.h"
#include "platform/fs/path_case.h"

#include <QFileInfo>

namespace {

// The most bytes of one message.
constexpr int kMessageBytes = 80;
// The page commands pass this to the server.
const QString kPageCode = QStringLiteral("0000");

QString noServerMessage() {
  return QStringLiteral("나무넷 문자전송 모듈(NamooSMSCOM.DLL)이 준비되지 않아 이 작업을 할 수 없습니다.\r\r"
                        "프로그램이 설치된 폴더의 NamooSMSCOM.DLL과 그 등록을 확인한 뒤 이 화면을 다시 여십시오.");
}

QString tooLongMessage() { return QStringLiteral("SMS 문자전송 글자수(%1)를 초과하였습니다").arg(kMessageBytes); }

QString countedText(const QString& text) { return smsCountedText(text, SmsCounting::PaddedLines16); }

// Reads the settings at each call, so a changed address appears without rebuilding the link.
QString homeAddress() { return SmsSettings().site(SmsSite::Namoonet); }

}  // namespace

// Only a reference is kept, so components must outlive this link.
NamoonetLink::NamoonetLink(vendor::SmsComponents& components) : m_components(components) {}

NamoonetLink::~NamoonetLink() = default;

QString NamoonetLink::caption() const {
  const QString home = homeAddress();
  return home.isEmpty() ? profile().caption : profile().caption + u'(' + home + u')';
}

// --- Showing and closing ---------------------------------------------------------

bool NamoonetLink::registrationHolds(SmsLinkHost& host) {
  const QString library = smsComponentLibrary(vendor::NamoonetServer::kLibrary);
  if (!QFileInfo::exists(fs::resolveCase(library))) {
    host.tell(QStringLiteral("프로그램이 설치된 폴더안에 \"NamooSMSCOM.DLL\" 파일이 있어야만 합니다.\r\r"
                             "프로그램이 설치된 경로가 한글로 되어있어도 안됩니다. 영문과 숫자로만 경로를 지정하십시오."));
    return false;
  }
  // The registered name is compared after trimming, so blanks around the stored value do not count
  // as a missing registration.
  if (m_components.registration(QLatin1String(vendor::NamoonetServer::kProgId)).trimmed() ==
      QLatin1String(vendor::NamoonetServer::kRegisteredName))
    return true;
  host.tell(QStringLiteral("NamooSMSCOM.dll 이 레지스터에 등록되어있지 않습니다.\r"
                           "확인버튼을 누르면 레지스터 등록작업을 수행합니다."));
  xRegisterDLL(fs::resolveCase(library));
  // The registration is not read again here; if it did not take effect, creating the server in
  // prepareShow is the step that can fail and report it.
  return true;
}

bool NamoonetLink::prepareShow(SmsLinkHost& host) {
  // Account and recharge switch are copied here, so changes to these settings reach login and
  // commandAllowed at the next showing.
  const SmsSettings settings;
  const SmsAccount account = settings.account(3);
  m_id = account.id;
  m_password = account.password;
  m_rechargeAllowed = settings.rechargeAllowed();
  // Dropped before the tests, so a showing that stops early does not leave the server of a
  // previous one in use.
  m_server.reset();
  if (!smsComponentsPresent(m_components)) {
    host.tell(smsComponentsMissingMessage(QLatin1String(vendor::NamoonetServer::kLibrary)));
    return false;
  }
  if (!registrationHolds(host)) return false;
  try {
    m_server = m_components.namoonet();
  } catch (const Failure& failure) {
    // The screen stays for editing; the commands that need the server say so.
    host.tell(failure.text());
    return false;
  }
  return true;
}

void NamoonetLink::screenClosed() { m_server.reset(); }

// The pointer stays owned by m_server and is valid until screenClosed or the next prepareShow;
// callers should not keep it.
vendor::NamoonetServer* NamoonetLink::server(SmsLinkHost& host) const {
  if (!m_server) host.tell(noServerMessage());
  return m_server.get();
}

void NamoonetLink::registerOnDemand(SmsLinkHost& host) {
  if (!smsComponentsPresent(m_components)) {
    host.tell(smsRegistrationUnsupportedMessage());
    return;
  }
  // The class key's name, not the server's: what the installer registers.
  const bool registered = m_components.registration(QStringLiteral("NamooSMSCOM")).trimmed() ==
                          QLatin1String(vendor::NamoonetServer::kRegisteredName);
  // An existing registration is repeated only if the user agrees; a missing one is made without
  // asking.
  if (registered && !smsAskRegisterAgain(QStringLiteral("NamooSMSCOM - 레지스터에 이미 등록되어있습니다."), host))
    return;
  xRegisterDLL(fs::resolveCase(smsComponentLibrary(vendor::NamoonetServer::kLibrary)));
}

// --- Account -------------------------------------------------------------------------

bool NamoonetLink::login(SmsLinkHost& host, bool announce) {
  // Tested before m_loginTried is set, so with a blank account prepareSend comes back here at the
  // next send and the user is told again.
  if (m_id.isEmpty() || m_password.isEmpty()) {
    host.tell(QStringLiteral("오류 : 아이디/패스워드가 공백이면 안됩니다\r\r"
                             "{ 환경정보-서버지정 }에서 문자서비스(SMS)의 아이디/패스워드를 등록하세요"));
    return false;
  }
  m_shownId = m_id;
  // Set before the outcome is known: after a refused login, prepareSend does not log in again by
  // itself but only asks for the server. m_shownId likewise names the account tried, not one that
  // was accepted.
  m_loginTried = true;
  vendor::NamoonetServer* namoonet = server(host);
  if (!namoonet) return false;
  const SmsNamoonetPartner partner = SmsSettings().namoonetPartner();
  if (!namoonet->login(0, 0, partner.agentCode, partner.partnerKey, m_id, m_password)) {
    host.tell(smsComponentLoginFailed(QString::number(namoonet->lastErrorCode()) + u':' + namoonet->lastErrorText()));
    return false;
  }
  // A balance that cannot be read is reported by refreshBalance but does not undo the login.
  if (const std::optional<SmsBalance> balance = refreshBalance(host)) host.showBalance(*balance);
  if (announce) host.tell(smsLoginSucceededMessage());
  return true;
}

bool NamoonetLink::commandAllowed(SmsCommand command) const {
  switch (command) {
    case SmsCommand::Payment:
      // Recharging needs both the server and the switch in the settings; the other server commands
      // need the server alone.
      return m_server && m_rechargeAllowed;
    case SmsCommand::Balance:
    case SmsCommand::Result:
    case SmsCommand::Send:
      return m_server != nullptr;
    default:
      return true;
  }
}

std::optional<SmsBalance> NamoonetLink::refreshBalance(SmsLinkHost& host) {
  vendor::NamoonetServer* namoonet = server(host);
  if (!namoonet) return std::nullopt;
  vendor::NamoonetBalance numbers;
  if (!namoonet->balance(numbers)) {
    host.tell(QStringLiteral("현재 잔액조액가 안됩니다. 잠시후에 다시 시도하십시오.\r\r") + namoonet->lastErrorText());
    // m_balance is left alone on failure, so balanceReport goes on giving the last balance that
    // was read.
    return std::nullopt;
  }
  const int price = namoonet->unitPrice();
  // The count is 0 while the price is unknown (0), not a division by it.
  m_balance = smsComponentBalance(qint64(numbers.first) + numbers.second, price,
                                  qint64(smsCapacity(numbers.first, price)) + numbers.second);
  return m_balance;
}

QString NamoonetLink::balanceReport() const { return smsComponentBalanceReport(m_balance); }

void NamoonetLink::runCommand(SmsCommand command, SmsLinkHost& host) {
  switch (command) {
    case SmsCommand::Payment:
      // server has already told the user when it returns null, so nothing more is said here.
      if (vendor::NamoonetServer* namoonet = server(host)) namoonet->openRechargePage(kPageCode);
      break;
    case SmsCommand::Result:
      if (vendor::NamoonetServer* namoonet = server(host)) namoonet->openResultPage(kPageCode);
      break;
    case SmsCommand::Home:
      if (const std::optional<QString> refusal = openSmsPage(SmsSite::Namoonet, QString())) host.tell(*refusal);
      break;
    case SmsCommand::System:
      registerOnDemand(host);
      break;
    default:
      break;
  }
}

// --- Sending ---------------------------------------------------------------------------

bool NamoonetLink::prepareSend(SmsOutgoing&, SmsLinkHost& host) {
  if (!m_loginTried) return login(host, false);
  return server(host) != nullptr;
}

SmsSendResult NamoonetLink::send(const SmsOutgoing& message, const SmsAddressee& to) {
  // There is no host here to tell, so the refusal travels in the result for the caller to show.
  if (!m_server) return {false, noServerMessage(), 0};
  const QString text = countedText(message.text);
  // The counted text is measured, not the typed one, because padding adds bytes and the padded
  // form is what goes out. Exactly 80 bytes pass; 81 are refused.
  if (xByteLen(text) > kMessageBytes) return {false, tooLongMessage(), 0};
  // The reservation is the date followed by the time, and stays empty for a message that is not
  // reserved.
  const QString reservation = message.reserved ? smsDigits(message.date) + smsDigits(message.time) : QString();
  std::optional<vendor::NamoonetError> error;
  // Both numbers are reduced to digits before the split, so separators typed into them do not
  // matter.
  const bool sent = m_server->send(reservation, SplitPhone(xDigitsOnly(to.phone, false)).joined(),
                                   SplitPhone(xDigitsOnly(message.sender, false)).joined(), 0, text, 0, error);
  if (sent) {
    const QString home = homeAddress();
    return {true,
            QStringLiteral("문자메시지 전송을 완료하였습니다.\r\r전송내역은 홈페이지") +
                (home.isEmpty() ? QString() : u'(' + home + u')') + QStringLiteral("에서 확인이 가능합니다"),
            0};
  }
  // A failure for which the server filled in no error returns an empty text, so callers cannot
  // count on having a reason to show.
  if (!error) return {false, QString(), 0};
  return {false, QStringLiteral("******** 전송실패: %1-%2 ****************").arg(error->code).arg(error->text), 0};
}

bool NamoonetLink::beginGroup(const SmsOutgoing& message, int, SmsLinkHost& host) {
  // The length is tested first, so a message that is too long is reported as such even when there
  // is no server. One test serves the whole group, since the text does not depend on the
  // addressee.
  if (xByteLen(countedText(message.text)) <= kMessageBytes) return server(host) != nullptr;
  host.tell(tooLongMessage());
  return false;
}

QString NamoonetLink::groupReport(const SmsOutgoing&, const SmsGroupTally& tally) const {
  return standardGroupReport(QStringLiteral("문자메시지 전송을 완료하였습니다"), tally);
}
