#include "callmark/serial/call_star_parser.h"

namespace {

constexpr int kTimeEnd = 10;  // type, line digit and "mmddhhnn": the number follows

}  // namespace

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

  if (text.size() < kTimeEnd) {
    drop(QStringLiteral("콜스타 틀이 짧음 \"") + shownFrameText(text) + u'"');
    return;
  }
  const QDate today = now().date();
  QString time = text.mid(2, 8);  // "mmddhhnn"
  int year = today.year();
  if (type == u'I' && m_deviceClock) time = now().toString(QStringLiteral("MMddHHmm"));
  if (type == u'M' && time.left(4) > today.toString(QStringLiteral("MMdd"))) --year;
  // A box whose clock was never set, or a damaged time, gives no real
  // date and time: the call takes the PC's (report()).
  const QString dateTime = QStringLiteral("%1.").arg(year, 4, 10, QLatin1Char('0')) + time.left(2) + u'.' +
                           time.mid(2, 2) + u' ' + time.mid(4, 2) + u':' + time.mid(6, 2);
  report({line, text.mid(kTimeEnd, 15), dateTime, type == u'M' ? QStringLiteral("B") : QString()});
}
