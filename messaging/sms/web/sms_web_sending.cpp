/*
 * Decides what a message is sent as, checks it with the user, and prepares the texts that are
 * posted. smsWebSendChecks has to run before smsWebMessage, because it may change the message: it
 * can set the reservation, drop the picture and fill in the title. The remaining functions work
 * out how many messages the cash covers and word the notices.
 */
#include "messaging/sms/web/sms_web_sending.h"

#include "messaging/sms/phrases/phrase_book.h"

#include "foundation/routines/text_routines.h"
#include "foundation/routines/wrap_routines.h"
#include "platform/text/cp949.h"

#include <cmath>
#include <limits>

namespace {

// The most an SMS of a web provider holds, in bytes.
constexpr int kSmsBytes = 90;

// The longest title the web providers take, in bytes.
constexpr int kTitleBytes = 36;

// A blank title of an LMS or MMS made of the message's first two lines,
// each trimmed, joined without a separator, and cut to the longest title
// the provider takes, never between the two bytes of a character.
QString titleOfMessage(const QString& text) {
  const QStringList lines = textLines(text);
  QString title;
  // The min keeps a text of a single line from being read past its end.
  for (qsizetype i = 0; i < std::min<qsizetype>(2, lines.size()); ++i) title += trimSpaceAndControls(lines[i]);
  return cp949::cutToWidth(title, kTitleBytes);
}

}  // namespace

// SmsKind knows no LMS: a message that is not an SMS counts as LMS without a picture and as MMS
// with one.
SmsWebKind smsWebKind(const SmsOutgoing& message) {
  if (message.kind == SmsKind::Sms) return SmsWebKind::Sms;
  return message.picture.isEmpty() ? SmsWebKind::Lms : SmsWebKind::Mms;
}

QString smsWebKindName(SmsWebKind kind) {
  switch (kind) {
    case SmsWebKind::Sms:
      return QStringLiteral("SMS");
    case SmsWebKind::Lms:
      return QStringLiteral("LMS");
    case SmsWebKind::Mms:
      break;
  }
  return QStringLiteral("MMS");
}

QString smsWebSentMessage(SmsWebKind kind) { return smsWebKindName(kind) + QStringLiteral(" 전송을 완료하였습니다"); }

SmsWebMessage smsWebMessage(const SmsOutgoing& message, const QString& reservation) {
  SmsWebMessage posted;
  posted.kind = smsWebKind(message);
  // The line feed is added even to a blank title, so the title of an LMS or MMS is never empty and
  // its pair is not left out of a form.
  if (posted.kind != SmsWebKind::Sms) posted.title = trimSpaceAndControls(message.title) + u'\n';
  posted.text = xMessageText(message.text);
  posted.sender = message.sender.trimmed();
  // Otherwise the reservation stays empty, whatever the caller passed, and SmsWebForm::add leaves
  // out an empty value.
  if (message.reserved) posted.reservation = reservation;
  return posted;
}

// Questions run in a fixed order, and a "no" to any of them ends the send with false. Changes made
// by earlier answers stay in message even then.
bool smsWebSendChecks(SmsOutgoing& message, SmsLinkHost& host, const SmsWebCheckRules& rules,
                      const QDateTime& now) {
  // Measured on the text after xMessageText, the same form that smsWebMessage posts, so the count
  // fits what is sent.
  const int bytes = xByteLen(xMessageText(message.text));
  if (message.kind == SmsKind::Sms && bytes > kSmsBytes) {
    host.tell(QStringLiteral("SMS 문자전송 글자수(%1)를 초과하였습니다").arg(kSmsBytes));
    return false;
  }
  // Dates and times compare as the texts "YYYY.MM.DD HH:MM".
  const QString when = message.date + u' ' + message.time;
  // Comparing as text works because the fields run from year to minute with fixed widths:
  // "2030.01.02 09:05" is greater than "2030.01.02 09:04". The current minute itself does not
  // count as later.
  if (!message.reserved && when > now.toString(QStringLiteral("yyyy.MM.dd HH:mm"))) {
    if (!host.ask(QStringLiteral("바로 전송하지않고 ") + when + QStringLiteral(" 예약전송하시겠습니까 ?"))) return false;
    // The screen and the message are both switched, so that what the user sees agrees with what is
    // sent.
    host.selectReserved();
    message.reserved = true;
  }
  if (message.kind == SmsKind::Sms && !message.picture.isEmpty()) {
    if (!host.ask(QStringLiteral("사진을 보내려면 MMS를 체크해야합니다.  사진은 빼고 SMS로 보내겠습니까 ?"))) return false;
    message.picture.clear();
  }
  // A blank title is either refused or built from the text, as the provider's rules say.
  if (message.kind == SmsKind::Mms && trimSpaceAndControls(message.title).isEmpty()) {
    if (!rules.titleFromMessage) {
      host.tell(QStringLiteral("LMS/MMS 문자전송에는 문자제목이 필요합니다"));
      host.focusTitle();
      return false;
    }
    message.title = titleOfMessage(message.text);
  }
  // A text of up to 90 bytes without a picture would fit an SMS. This question takes the place of
  // the general confirmation below, so the user is not asked twice.
  if (smsWebKind(message) == SmsWebKind::Lms && bytes <= kSmsBytes)
    return host.ask(QStringLiteral("%1바이트 미만은 SMS로 전송하시면 금액이 저렴합니다. 확실히 MMS로 전송하겠습니까 ?")
                        .arg(kSmsBytes));
  return !rules.askBeforeSend || host.ask(QStringLiteral("확실히 전송하겠습니까 ?"));
}

int smsCapacity(double cash, double price) {
  // Written as a negation so that NaN is caught along with zero and negative prices; no division
  // by zero follows.
  if (!(price > 0)) return 0;
  const double count = std::floor(cash / price);
  // Clamped before the conversion, since casting a double beyond the int range is undefined.
  // Negative cash gives 0; 1000 at 30 gives 33.
  return count <= 0 ? 0 : count >= double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(count);
}

QString smsShortBalanceMessage(int planned, const QString& line) {
  // arg() applies to the first piece only, so a percent sign in line is left as it is.
  return QStringLiteral("단체발송 %1건을 보내기에 잔액이 부족합니다\r\r").arg(planned) + line +
         QStringLiteral("\r\r잔액충전후 다시 보내거나 보낼 인원을 줄이셔야 합니다");
}

QString smsGroupPictureFailedMessage() {
  return QStringLiteral("첨부된 사진파일을 서버로 전송하는 과정에서 오류가 발생하였습니다. 고객지원실로 문의주세요");
}

QString smsBlankAccountMessage() {
  return QStringLiteral("오류 : 아이디/패스워드가 공백이면 안됩니다\r\r{ 부가서비스-문자메시지 회원가입 및 이용안내 }에서\r") +
         QString(9, u' ') + QStringLiteral("문자서비스(SMS)의 아이디/패스워드를 등록하세요");
}

QString smsLoginFailedMessage(const QString& failure, const QString& requestFailure) {
  // The request's own failure text gets a line of its own, and no blank line appears when there is
  // none.
  return failure + (requestFailure.isEmpty() ? QString() : u'\r' + requestFailure) +
         QStringLiteral("\r\r인터넷에 정상적으로 연결되는지 확인하시고\r"
                        "{ 부가서비스-문자메시지 회원가입 및 이용안내 }에서 아이디/패스워드를 확인하세요");
}

QString smsLoginSucceededMessage() { return QStringLiteral("\r로그인에 성공하였습니다.\r\r"); }
