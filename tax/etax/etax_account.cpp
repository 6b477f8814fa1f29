/*
 * Carries out the member operations of the e-tax service, each as one or more blocking calls
 * through the EtaxService the caller passes in. Membership check, sign-up and update send the
 * page's values as sentMemberValues returns them; the other functions use the number or settings
 * they are given. Nothing is kept between calls. Negative codes are handed back as results for the
 * caller to test, except in pageAddress, where an answer that is no acceptable address throws.
 */
#include "tax/etax/etax_account.h"

#include "tax/etax/etax_screen_rules.h"
#include "tax/etax/etax_service.h"
#include "tax/etax/etax_settings.h"

#include "platform/failure.h"
#include "platform/net/transport_rule.h"

#include <QUrl>

namespace {

const QString kGrade = QStringLiteral("담당자");

}  // namespace

QString errorText(const EtaxService& service, qint64 answer) {
  return QString::number(answer) + QStringLiteral(" : ") + service.errString(answer);
}

// A missing or non-numeric BarobillState fails the conversion and gives nullopt. A negative number
// is still a state: "-26005" comes back as -26005, so callers must test the value as well as its
// presence.
std::optional<qint64> invoiceState(const EtaxService& service, const QString& corpNum, const QString& key) {
  const SoapAnswer answer = service.call(QStringLiteral("GetTaxInvoiceState"), {corpNum, key});
  bool ok = false;
  const qint64 state = answer.fields.value(QStringLiteral("BarobillState")).trimmed().toLongLong(&ok);
  if (!ok) return std::nullopt;
  return state;
}

MembershipCheck checkMembership(const EtaxService& service, const EtaxSettings& page) {
  const QString corpNum = sentMemberValues(page).NO;
  MembershipCheck check;
  check.answer = service.callCode(QStringLiteral("CheckCorpIsMember"), {corpNum, corpNum});
  // Only -2, -1 and 1 have messages of their own. Every other answer, 0 and other negative codes
  // included, sets notMember and shows the code in the message.
  switch (check.answer) {
    case -2:
      check.message = QStringLiteral("가입하셨다가 탈퇴하셨습니다");
      break;
    case -1:
      check.message = QStringLiteral("휴/폐업 상태입니다");
      break;
    case 1:
      check.message = QStringLiteral(
          "이미 가입하셨습니다. 가입자정보를 모두 기입하고나 나서 [ 회원정보수정 ]을 하시면 됩니다");
      break;
    default:
      check.notMember = true;
      check.message = QStringLiteral(
                          "가입하지 않으셨습니다. 가입자정보를 모두 기입하고 나서 [ 신규회원가입 ]을 하시면 "
                          "됩니다(%1)")
                          .arg(check.answer);
  }
  return check;
}

// The arguments are positional, and kGrade stands between the password and the telephone number
// here but last in UpdateUserInfo, so the two lists cannot be shared.
qint64 registerMember(const EtaxService& service, const EtaxSettings& page) {
  const EtaxSettings v = sentMemberValues(page);
  return service.callCode(QStringLiteral("RegistCorp"), {v.NO, v.COMP, v.NAME, v.UP, v.JONG, v.POST, v.ADDR1, v.ADDR2,
                                                         v.CONTACT, v.JUMIN, v.ID, v.PW, kGrade, v.TEL1, v.MOBILE,
                                                         v.EMAIL});
}

// The steps are separate calls and nothing is rolled back: if UpdateCorpInfo succeeds and
// UpdateUserInfo answers -5, the result is -5 while the company data is already changed. The
// password goes last, once both other updates have been accepted.
qint64 updateMember(const EtaxService& service, const EtaxSettings& page, bool changePassword) {
  const EtaxSettings v = sentMemberValues(page);
  qint64 answer = service.callCode(QStringLiteral("UpdateCorpInfo"),
                                   {v.NO, v.COMP, v.NAME, v.UP, v.JONG, v.POST, v.ADDR1, v.ADDR2});
  if (answer < 0) return answer;
  answer = service.callCode(QStringLiteral("UpdateUserInfo"),
                            {v.NO, v.ID, v.CONTACT, v.JUMIN, v.TEL1, v.MOBILE, v.EMAIL, kGrade});
  if (answer < 0 || !changePassword) return answer;
  return service.callCode(QStringLiteral("UpdateUserPWD"), {v.NO, v.ID, v.PW});
}

// Three independent calls, so one field can hold a negative code while the others hold amounts;
// test each before showing it.
EtaxBalance readBalance(const EtaxService& service, const QString& corpNum) {
  EtaxBalance balance;
  balance.balance = service.callCode(QStringLiteral("GetBalanceCostAmount"), {corpNum});
  balance.invoiceCost = service.callCode(QStringLiteral("GetChargeUnitCost"), {corpNum, qint64(1)});
  balance.messageCost = service.callCode(QStringLiteral("GetChargeUnitCost"), {corpNum, qint64(11)});
  return balance;
}

QString pageAddress(const EtaxService& service, const EtaxSettings& settings, EtaxPage page) {
  const QString corpNum = settings.corpNum();
  const auto url = [&](const char* operation, QList<SoapArgument> arguments) {
    const QString address = service.call(QString::fromLatin1(operation), arguments).text.trimmed();
    // The check also catches error codes: an answer such as "-26005" has no https scheme, so it
    // ends in the Failure with its text in the message.
    if (!net::carriesSecretsSafely(QUrl(address)))
      throw Failure(Failure::Kind::IoError,
                    QStringLiteral("전자세금계산서 서비스가 알려준 페이지 주소가 보안 연결(https://) 주소가 아니어서 "
                                   "열지 않았습니다: %1")
                        .arg(address));
    return address;
  };
  // LinkedDocuments and SalesBox share one operation and differ only in its last argument. There
  // is no default case, so a new EtaxPage without a case here would get the empty string below.
  switch (page) {
    case EtaxPage::LinkedDocuments:
      return url("GetBaroBillURL", {corpNum, settings.ID, settings.PW, QStringLiteral("INTEROPBOX")});
    case EtaxPage::SalesBox:
      return url("GetBaroBillURL", {corpNum, settings.ID, settings.PW, QStringLiteral("SALESBOX")});
    case EtaxPage::CashCharge:
      return url("GetCashChargeURL", {corpNum, settings.ID, settings.PW});
    case EtaxPage::MemberHome:
      return url("GetLoginURL", {corpNum, settings.ID, settings.PW});
    case EtaxPage::Certificate:
      return url("GetCertificateRegistURL", {corpNum, settings.ID, settings.PW});
    case EtaxPage::Seal:
      return url("GetJicInRegistURL", {corpNum, settings.ID, settings.PW});
  }
  return QString();
}

QString certificateExpiry(const EtaxService& service, const QString& corpNum) {
  const QString answer = service.call(QStringLiteral("GetCertificateExpireDate"), {corpNum}).text;
  // Only this one code is translated; any other answer, another code included, is returned as
  // received, untrimmed.
  return answer.trimmed() == u"-31100" ? QStringLiteral("등록된 인증서가 없습니다") : answer;
}
