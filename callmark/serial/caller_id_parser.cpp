/*
 * Gives the device parsers their common last steps. A parser cuts its frame into fields and passes
 * them raw to report(), which repairs a bad number or time instead of refusing the call, while
 * drop() takes frames too broken to use. The call, dropped and note slots are tested before use,
 * but the clock is called directly and must hold a function.
 */
#include "callmark/serial/caller_id_parser.h"

#include "callmark/calls/date_time_text.h"

#include <algorithm>

QString CallerIdParser::clockText() const { return now().toString(QStringLiteral("yyyy.MM.dd HH:mm")); }

namespace {

bool isWithheldField(const QString& number) { return number.isEmpty() || number == u"?"; }

}  // namespace

void CallerIdParser::report(ParsedCall call) const {
  QStringList repairs;
  const QString field = call.number.trimmed();
  if (!isWithheldField(field) && !isAsciiDigits(field)) {
    QString digits;
    QString left;
    // "02-123" gives the number "02123" and reports "-" as left out; a field without digits leaves
    // an empty number, like a withheld one.
    for (const QChar c : field) (c >= u'0' && c <= u'9' ? digits : left) += c;
    repairs.append(QStringLiteral("번호에서 숫자가 아닌 \"") + shownFrameText(left) + QStringLiteral("\"를 뺐습니다"));
    call.number = digits;
  } else {
    call.number = field;
  }
  if (!isRealDateTimeText(call.dateTimeText)) {
    // Read once, so the message and the call carry the same minute.
    const QString now = clockText();
    repairs.append(QStringLiteral("수신일시 \"") + shownFrameText(call.dateTimeText.left(24)) +
                   QStringLiteral("\" 대신 이 PC의 시각(") + now + QStringLiteral(")으로 기록했습니다"));
    call.dateTimeText = now;
  }
  call.repaired = repairs.join(QStringLiteral(", "));
  if (m_context.call) m_context.call(call);
}

void CallerIdParser::drop(const QString& why) const {
  if (m_context.dropped) m_context.dropped(why);
}

void CallerIdParser::noteStatus(const QString& deviceText) const {
  if (!m_context.note) return;
  m_context.note({QString(), QStringLiteral(" 현재시간: ") + now().toString(QStringLiteral("HH:mm:ss")),
                  deviceText + QStringLiteral(" 시리얼포트 COM") + QString::number(m_context.port),
                  QStringLiteral(" 에서 정상적으로 동작하고 있습니다.")});
}

bool isAsciiDigits(QStringView text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString shownFrameText(const QString& text) {
  QString result;
  for (const QChar c : text) {
    // Frames are decoded as Latin-1, one character per byte, so two hex digits suffice: BEL shows
    // as "\x07".
    if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
      result += c;
    else
      result += QStringLiteral("\\x%1").arg(int(c.unicode()), 2, 16, QLatin1Char('0'));
  }
  return result;
}

int leadingNumber(QStringView text) {
  const QStringView trimmed = text.trimmed();
  qsizetype digits = 0;
  while (digits < trimmed.size() && trimmed[digits].isDigit() && trimmed[digits].unicode() < 0x80) ++digits;
  // Nine digits always fit an int; a longer run is cut, since toInt() would return 0 on overflow.
  return digits == 0 ? 0 : trimmed.left(qMin<qsizetype>(digits, 9)).toInt();
}
