#include "callmark/serial/call_star_parser.h"

#include "callmark/calls/date_time_text.h"

#include <algorithm>

CallStarParser::CallStarParser(ParserContext context, bool deviceClock)
    : FramedParser(std::move(context), 'S', 'E'), m_deviceClock(deviceClock) {}

void CallStarParser::endByteSeen() {
  if (context().acknowledge) context().acknowledge();
}

void CallStarParser::frameEnded(const QByteArray& frame) {
  const QString text = QString::fromLatin1(frame);
  const QChar type = text.isEmpty() ? QChar() : text[0];
  if (type == u'B') {
    noteStatus(QStringLiteral(" 콜스타 CID 단말기가"));
    return;
  }
  if (type != u'I' && type != u'M') return;
  const int line = text.size() > 1 && text[1].isDigit() ? text[1].digitValue() : 0;
  if (line < 1 || line > 4) return;

  const QDate today = now().date();
  QString time = text.mid(2, 8).leftJustified(8, u' ');  // "mmddhhnn"
  int year = today.year();
  if (type == u'I' && m_deviceClock) time = now().toString(QStringLiteral("MMddHHmm"));
  if (type == u'M' && time.left(4) > today.toString(QStringLiteral("MMdd"))) --year;
  QString dateTime = QStringLiteral("%1.").arg(year, 4, 10, QLatin1Char('0')) + time.left(2) + u'.' +
                     time.mid(2, 2) + u' ' + time.mid(4, 2) + u':' + time.mid(6, 2);
  // A box whose clock was never set sends digits of no real time: the
  // call takes the PC's. A time that is not digits at all is a damaged
  // frame, dropped with it.
  const bool digits = std::all_of(time.cbegin(), time.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
  if (digits && !isRealDateTimeText(dateTime)) dateTime = clockText();
  report({line, text.mid(10, 15), dateTime, type == u'M' ? QStringLiteral("B") : QString()});
}
