#include "callmark/serial/caller_id_parser.h"

#include "callmark/calls/date_time_text.h"

#include <algorithm>

QString CallerIdParser::clockText() const { return now().toString(QStringLiteral("yyyy.MM.dd HH:mm")); }

namespace {

bool isDigits(QStringView text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A text of the frame as it may be shown: its bytes beyond printable ASCII
// as "\xNN".
QString shown(const QString& text) {
  QString result;
  for (const QChar c : text) {
    if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
      result += c;
    else
      result += QStringLiteral("\\x%1").arg(int(c.unicode()), 2, 16, QLatin1Char('0'));
  }
  return result;
}

}  // namespace

void CallerIdParser::report(const ParsedCall& call) const {
  const QString number = call.number.trimmed();
  const bool withheld = number.isEmpty() || number == u"?";
  QString why;
  if (!withheld && !isDigits(number))
    why = QStringLiteral("번호가 숫자가 아님 \"") + shown(number.left(24)) + u'"';
  else if (!isRealDateTimeText(call.dateTimeText))
    why = QStringLiteral("수신일시가 올바르지 않음 \"") + shown(call.dateTimeText.left(24)) + u'"';
  if (why.isEmpty()) {
    if (m_context.call) m_context.call(call);
  } else if (m_context.dropped) {
    m_context.dropped(why);
  }
}

void CallerIdParser::noteStatus(const QString& deviceText) const {
  if (!m_context.note) return;
  m_context.note({QString(), QStringLiteral(" 현재시간: ") + now().toString(QStringLiteral("HH:mm:ss")),
                  deviceText + QStringLiteral(" 시리얼포트 COM") + QString::number(m_context.port),
                  QStringLiteral(" 에서 정상적으로 동작하고 있습니다.")});
}

int leadingNumber(QStringView text) {
  const QStringView trimmed = text.trimmed();
  qsizetype digits = 0;
  while (digits < trimmed.size() && trimmed[digits].isDigit() && trimmed[digits].unicode() < 0x80) ++digits;
  return digits == 0 ? 0 : trimmed.left(qMin<qsizetype>(digits, 9)).toInt();
}
