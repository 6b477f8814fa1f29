/*
 * Wording and small conversions for providers whose messages go through installed component files:
 * registration prompts, library paths, digits and balance texts. The functions keep no state of
 * their own; smsComponentBalance makes the three labels that smsComponentBalanceReport later lays
 * out.
 */
#include "messaging/sms/components/sms_component_common.h"

#include "platform/vendor/sms_components.h"

#include "foundation/routines/mask_routines.h"
#include "foundation/settings/program_folder.h"

bool smsComponentsPresent(const vendor::SmsComponents& components) {
  // Identity decides, not content: an object other than the one systemSmsComponents() returns
  // counts as present.
  return &components != &vendor::systemSmsComponents();
}

QString smsComponentsMissingMessage(const QString& libraries) {
  return QStringLiteral("이 문자서비스 업체의 전송 모듈(") + libraries +
         QStringLiteral(")은 Windows에서만 동작합니다.\r"
                        "이 컴퓨터에서는 이 업체로 문자를 보낼 수 없습니다. 화면의 내용은 고칠 수 있습니다.\r"
                        "문자를 보내려면 { 부가서비스-문자메시지 회원가입 및 이용안내 }에서 다른 업체를 선택하십시오.");
}

QString smsRegistrationUnsupportedMessage() {
  return QStringLiteral("레지스터등록은 이 컴퓨터에서 지원되지 않습니다.\r"
                        "이 문자서비스 업체의 전송 모듈은 Windows에서만 동작합니다.");
}

// The name is appended as it is, so programFolder() has to end with a separator.
QString smsComponentLibrary(const char* fileName) { return programFolder() + QLatin1String(fileName); }

bool smsAskRegisterAgain(const QString& firstLine, SmsLinkHost& host) {
  return host.ask(firstLine + QStringLiteral("\r\r클라스가 등록되어있지 않습니다. 라는 오류가 나타난 경우라면\r"
                                             "[ 예/Yes ]를 선택하여 등록작업을 다시 하십시오.\r"
                                             "클라스와 관련된 오류가 아니라면 이 작업을 다시 할 필요가\r"
                                             "없으며 고객지원실로 문의바랍니다.\r\r"
                                             "위의 내용을 무시하고 레지스터 등록작업을 다시 하시겠습니까 ?"));
}

QString smsDigits(const QString& text) {
  QString digits;
  // Whatever is not a decimal digit is dropped, so "14:30" gives "1430".
  for (const QChar c : text)
    if (c.isDigit()) digits += c;
  return digits;
}

SmsBalance smsComponentBalance(qint64 balance, int price, qint64 count) {
  // One mask serves all three values: 12000 shows as "12,000", and trimming removes blanks the
  // mask may leave around it.
  const auto shown = [](qint64 value) { return formatFloat(double(value), u"###,###").trimmed(); };
  return {shown(balance), shown(price), shown(count)};
}

QString smsComponentBalanceReport(const SmsBalance& balance) {
  return QStringLiteral("사용 가능한 금액 : ") + balance.cost + QStringLiteral("\r\r건당 금액 : ") + balance.price +
         QStringLiteral("\r\r사용 가능한 횟수 : ") + balance.count;
}

QString smsComponentLoginFailed(const QString& failure) {
  return failure + QStringLiteral("\r\r인터넷에 정상적으로 연결되는지 확인하시고\r"
                                  "{ 환경정보-서버지정 }에서 문자서비스(SMS)의 아이디/패스워드를 확인하세요");
}
