/*
 * Holds the sender screen's decisions and wording as functions that work only on their arguments
 * and show nothing themselves. They turn pane text into what is counted, kept or personalised,
 * check a pane or a reservation before a send, and word the summary of a group afterwards. A check
 * returns the message to show, or nothing when it passes, and the caller does the telling. Report
 * lines are separated by a bare CR.
 */
#include "messaging/sms/sender/sms_send_rules.h"

#include "messaging/sms/phrases/phrase_book.h"
#include "messaging/sms/recipient_table.h"
#include "messaging/sms/sender/sms_provider_link.h"
#include "messaging/sms/sms_numbers.h"

#include "foundation/routines/text_routines.h"
#include "foundation/routines/wrap_routines.h"

namespace {

// Both writes and recognises a group in the To field, so the two functions below must go on
// sharing it.
const QString kGroup = QStringLiteral("단체발송");
constexpr int kPackWidth = 16;
constexpr int kPhraseTitleBytes = 90;

// Accepts only ASCII 0 to 9; full-width digits don't count, as they would with QChar::isDigit.
bool hasDigit(const QString& text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool senderRefused(SmsSenderRule rule, const QString& sender, bool right) {
  const QString trimmed = trimSpaceAndControls(sender);
  switch (rule) {
    case SmsSenderRule::Digits:
      return !hasDigit(sender);
    case SmsSenderRule::AtLeastFour:
      // On the left "010" is refused with its 3 characters; on the right it passes, since only a
      // blank is refused there.
      return right ? trimmed.isEmpty() : trimmed.size() < 4;
    case SmsSenderRule::Trimmed:
      break;
  }
  return trimmed.isEmpty();
}

bool recipientRefused(const QString& recipient) { return !smsMobileNumber(recipient).has_value(); }

}  // namespace

QString groupRecipientText(int count) { return kGroup + u'(' + QString::number(count) + u')'; }

bool isGroupRecipient(const QString& to) { return to.startsWith(kGroup); }

QString smsCountedText(const QString& text, SmsCounting counting) {
  if (counting == SmsCounting::PaddedLines16) return xMemoToText(textLines(text), kPackWidth);
  return xMessageText(text);
}

int smsCounterBytes(const QString& text, SmsCounting counting) { return xByteLen(smsCountedText(text, counting)); }

QString keptPhraseLine(const QString& text, const SmsScreenProfile& profile) {
  return profile.phraseLineIsMessageText ? xMessageText(text) : phraseLine(text);
}

QString packedText(const QString& text) { return xMemoWrap(textLines(text), kPackWidth); }

QString titleOfPhrase(const QString& phrase) {
  QString head, tail;
  // The cut comes before the line breaks are removed, so a phrase with two CR LF pairs in its
  // first 90 bytes gives a title of at most 86.
  xSplitAt(phrase, 1, kPhraseTitleBytes, head, tail);
  return head.remove(u'\r').remove(u'\n');
}

QString smsPersonalised(const QString& message, const RecipientEntry& entry) {
  if (!message.contains(u".NAME", Qt::CaseInsensitive) && !message.contains(u".DATE", Qt::CaseInsensitive))
    return message;
  const QString named = xReplaceAll(message, u".NAME", trimSpaceAndControls(entry.Name));
  return xReplaceAll(named, u".DATE", trimSpaceAndControls(entry.DateText));
}

std::optional<QString> smsPaneRefusal(const SmsScreenProfile& profile, const SmsPaneForm& pane, bool right) {
  // The order decides which message the user sees: sender, then text, then recipient, and only the
  // first failure is returned.
  if (senderRefused(profile.senderRule, pane.sender, right))
    return right ? profile.blankSenderRight : profile.blankSender;
  if (trimSpaceAndControls(pane.text).isEmpty())
    return right ? QStringLiteral("오류 : 오른쪽의 보낼 메시지가 공백이면 안됩니다")
                 : QStringLiteral("오류 : 보낼 메시지가 공백이면 안됩니다");
  // The right pane has no group send, so its recipient must be a mobile number even when it begins
  // like a group.
  if ((right || !isGroupRecipient(pane.recipient)) && recipientRefused(pane.recipient))
    return right ? QStringLiteral("오류 : 오른쪽의 받을사람 전화번호가 올바르지 않습니다")
                 : QStringLiteral("오류 : 받을사람 전화번호가 올바르지 않습니다");
  return std::nullopt;
}

std::optional<QString> smsReservationRefusal(const QString& date, const QString& time, const QDateTime& now) {
  const QDate day = QDate::fromString(date.trimmed(), QStringLiteral("yyyy.MM.dd"));
  const QTime clock = QTime::fromString(time.trimmed(), QStringLiteral("HH:mm"));
  // Both checked: a valid day with an invalid time would make midnight.
  const QDateTime moment(day, clock);
  const QString when = date.trimmed() + u' ' + time.trimmed();
  // The moment is checked as well, because a valid day and time can still name a local time that a
  // clock change skips.
  if (!day.isValid() || !clock.isValid() || !moment.isValid())
    return QStringLiteral("오류 : 예약일시(%1)가 올바르지 않습니다. 예약일자와 시간을 확인하세요").arg(when);
  // Drops the seconds: at 14:30:45 a reservation for 14:30 passes and one for 14:29 is refused.
  // Otherwise the current minute, which the screen fills in when shown, would already count as
  // past.
  const QDateTime thisMinute(now.date(), QTime(now.time().hour(), now.time().minute()));
  if (moment < thisMinute)
    return QStringLiteral("오류 : 예약일시(%1)가 이미 지났습니다. 예약일자와 시간을 확인하세요").arg(when);
  return std::nullopt;
}

int smsDelivered(const SmsGroupTally& tally) {
  // One by one, 10 sent with 1 failed and 2 unanswered gives 7. A batch is judged by the
  // provider's own accepted count instead.
  return tally.batched ? tally.accepted : tally.sent - tally.failed - tally.unknown;
}

QString smsGroupHeadline(const QString& done, const SmsGroupTally& tally) {
  const int delivered = smsDelivered(tally);
  // Must come before the plain zero case, which would state that nothing was sent although
  // unanswered messages may have gone.
  if (delivered <= 0 && tally.unknown > 0) return QStringLiteral("단체발송이 확인된 문자가 없습니다 (확인된 전송 0건)");
  if (delivered <= 0) return QStringLiteral("단체발송된 문자가 없습니다 (전송된 문자 0건)");
  return done + QStringLiteral(" ( %1 )").arg(delivered);
}

QString smsUnknownResultsLine(const SmsGroupTally& tally) {
  if (tally.unknown <= 0) return {};
  return QString::number(tally.unknown) +
         QStringLiteral("개의 자료는 요청을 보냈으나 응답이 없어 전송여부를 알 수 없습니다\r"
                        "다시 보내기 전에 [전송결과조회]에서 전송여부를 먼저 확인하십시오");
}

QString smsRefusedNumbersLine(const SmsGroupTally& tally) {
  if (tally.numbersRefused <= 0) return {};
  return QString::number(tally.numbersRefused) + QStringLiteral("개의 자료는 휴대폰번호가 아니어서 발송에서 제외되었습니다");
}

QString standardGroupReport(const QString& done, const SmsGroupTally& tally) {
  const QString repeats = tally.repeatsLeftOut > 0
                              ? QString::number(tally.repeatsLeftOut) + QStringLiteral("개의 자료가 중복되어 발송에서 제외되었습니다")
                              : QString();
  const QString failures =
      tally.failed > 0 ? QString::number(tally.failed) + QStringLiteral("개의 자료가 전송시에 오류가 발생하였습니다")
                       : QString();
  // Repeats and failures keep their places even when empty, so a group without either reads
  // headline, two blank lines, closing line. The lines below are added only when they have
  // something to say, and so leave no gap.
  QStringList lines{smsGroupHeadline(done, tally), repeats, failures};
  if (tally.numbersRefused > 0) lines << smsRefusedNumbersLine(tally);
  if (tally.unknown > 0) lines << smsUnknownResultsLine(tally);
  lines << QStringLiteral("성공여부는 [전송결과조회]에서 확인이 가능합니다");
  return lines.join(u'\r');
}
