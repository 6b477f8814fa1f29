/*
 * Logs in to a web provider, asks for balance and prices, and posts messages one recipient at a
 * time. The msoft functions make the requests; this class words their codes for the host and keeps
 * m_cash, m_prices and m_groupPicture between calls. refreshBalance fills the first two, and
 * balanceReport and beginGroup calculate from them. beginGroup has to run before the sends of a
 * group, because it uploads the one picture they share.
 */
#include "messaging/sms/msoft/msoft_link.h"

#include "messaging/sms/sender/sms_send_rules.h"
#include "messaging/sms/web/sms_web_pages.h"

#include "foundation/routines/mask_routines.h"

#include <QDateTime>

namespace {

// The price of an SMS until the provider names it.
constexpr int kStartSmsPrice = 18;

QString amount(int value) { return xFormatNumberMask(QString::number(value), u"99,999,999"); }
QString count(int value) { return xFormatNumberMask(QString::number(value), u"9,999,999"); }

}  // namespace

bool MSoftLink::prepareShow(SmsLinkHost&) {
  // Only the SMS price gets a starting value; the LMS and MMS prices come with refreshBalance.
  m_prices.sms = kStartSmsPrice;
  return true;
}

bool MSoftLink::login(SmsLinkHost& host, bool announce) {
  const QString address = beginLogin(host);
  // Without an address nothing is posted, and loginPosted() is not reached.
  if (address.isEmpty()) return false;
  const MSoftLogin login = msoftLogin(address, account());
  loginPosted();
  switch (login.code) {
    case 1:
      if (announce) host.tell(smsLoginSucceededMessage());
      return true;
    case 2:
      host.tell(smsLoginFailedMessage(QStringLiteral("***** 로그인: 아이디 또는 비밀번호를 다시 확인하세요 *********")));
      return false;
    // The fallback reply of msoftLogin leads here too, and login.failure goes along into the
    // message.
    case 3:
      host.tell(smsLoginFailedMessage(QStringLiteral("***** 로그인: 서버접속불능 *********"), login.failure));
      return false;
    default:
      host.tell(smsLoginFailedMessage(QStringLiteral("***** 로그인: 로그인을 실패하였습니다 **********")));
      return false;
  }
}

std::optional<SmsBalance> MSoftLink::refreshBalance(SmsLinkHost& host) {
  const QString address = site(host);
  if (address.isEmpty()) return std::nullopt;
  m_cash = msoftBalance(address, account());
  // The prices are stored before the balance is judged, so they are renewed even when the balance
  // could not be read.
  readMSoftPrices(msoftPricesReply(address, account()), m_prices);
  // 0 is a real balance; msoftBalance gives -1 when it has no number.
  if (m_cash < 0) {
    host.tell(QStringLiteral("현재 잔액조액가 안됩니다. 잠시후에 다시 시도하십시오"));
    return std::nullopt;
  }
  const QString pattern = QStringLiteral("###,###");
  return SmsBalance{formatFloat(m_cash, pattern), formatFloat(m_prices.sms, pattern),
                    formatFloat(smsCapacity(m_cash, m_prices.sms), pattern)};
}

QString MSoftLink::balanceReport() const {
  // Each line sets the whole of m_cash against the price of its own kind, so the three counts are
  // alternatives and do not add up.
  const auto line = [this](const char* kind, int price) {
    return QStringLiteral("   %1 건당 금액 : ").arg(QLatin1String(kind)) + amount(price) +
           QStringLiteral("      가능 건수 : ") + count(smsCapacity(m_cash, price));
  };
  return QStringLiteral("사용 가능한 금액 : ") + amount(m_cash) + QStringLiteral("\r\r") + line("SMS", m_prices.sms) +
         QStringLiteral("\r\r") + line("LMS", m_prices.lms) + QStringLiteral("\r\r") + line("MMS", m_prices.mms);
}

void MSoftLink::runCommand(SmsCommand command, SmsLinkHost& host) {
  std::optional<QString> refusal;
  if (command == SmsCommand::Payment)
    refusal = openSmsPage(SmsSite::MSoft, QStringLiteral("/payment/pay1.asp"), {{"sId", account().id}});
  else if (command == SmsCommand::Result || command == SmsCommand::Manage)
    refusal = openSmsPage(SmsSite::MSoft, QStringLiteral("/user/login.asp"),
                          {{"sId", account().id}, {"spw", account().password}});
  if (refusal) host.tell(*refusal);
}

bool MSoftLink::prepareSend(SmsOutgoing& message, SmsLinkHost& host) {
  // Tested first, so without an address the user is not taken through the checks and the question.
  if (site(host).isEmpty()) return false;
  return smsWebSendChecks(message, host, {false, askBeforeSend()}, QDateTime::currentDateTime());
}

QString MSoftLink::uploadPicture(const QString& picture, QString& problem) const {
  const QString name = msoftPictureName(picture, QDateTime::currentDateTime());
  // A name comes back only when the whole file was stored. Empty means failure, and problem may
  // still be empty then.
  return msoftUploadPicture(site(), SmsSettings().pictureFtpAccount(), picture, name, problem) ? name : QString();
}

namespace {

QString withPictureProblem(const QString& message, const QString& problem) {
  return problem.isEmpty() ? message : message + QStringLiteral("\r\r") + problem;
}

}  // namespace

SmsSendResult MSoftLink::send(const SmsOutgoing& message, const SmsAddressee& to) {
  SmsWebMessage posted = msoftMessage(message);
  if (posted.kind == SmsWebKind::Mms) {
    // A group's picture went up once, before its first recipient.
    QString problem;
    // Sequence 0 marks a single send, which uploads now; higher numbers rely on the name
    // beginGroup left in m_groupPicture.
    posted.pictureName = to.sequence > 0 ? m_groupPicture : uploadPicture(message.picture, problem);
    if (posted.pictureName.isEmpty())
      return {false, withPictureProblem(msoftSendMessage(kMSoftPictureFailed, posted.kind, QString()), problem), 0};
  }
  const SmsSendReply reply = msoftSend(site(), account(), posted, to.phone.trimmed());
  // An unknown result is kept apart from a failure: the fourth value is set, and no code is read
  // from the reply.
  if (reply.unknown) return {false, smsUnknownResultMessage(), 0, true};
  const int code = msoftSendCode(reply.text);
  return {code > 0, msoftSendMessage(code, posted.kind, reply.text), 0};
}

bool MSoftLink::beginGroup(const SmsOutgoing& message, int planned, SmsLinkHost& host) {
  // The balance is tested before the upload, so a group it does not pay for sends no picture to
  // the host.
  if (!balancePays(message, planned, m_cash, {double(m_prices.sms), double(m_prices.lms), double(m_prices.mms)}, count,
                   host))
    return false;
  // Drops the name left by an earlier group, so a group without a picture does not keep it.
  m_groupPicture.clear();
  if (smsWebKind(message) == SmsWebKind::Mms) {
    QString problem;
    m_groupPicture = uploadPicture(message.picture, problem);
    if (m_groupPicture.isEmpty()) {
      host.tell(withPictureProblem(smsGroupPictureFailedMessage(), problem));
      return false;
    }
  }
  return true;
}

QString MSoftLink::groupReport(const SmsOutgoing&, const SmsGroupTally& tally) const {
  return standardGroupReport(QStringLiteral("단체발송을 완료하였습니다"), tally);
}
