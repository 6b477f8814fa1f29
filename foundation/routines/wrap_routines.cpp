/*
 * Joins edit and memo lines into one text and cuts texts into lines for printing. xMemoWrap passes
 * its joined text to xWrapText, which chooses between wrapping at markers and wrapping by bytes.
 * Both wrappers shorten a view of the remaining text by one line per turn, so their loops end.
 */
#include "foundation/routines/wrap_routines.h"

#include <algorithm>

#include "foundation/routines/text_routines.h"
#include "platform/text/cp949.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool isBlankRest(QStringView s) {
  return std::all_of(s.begin(), s.end(), [](QChar ch) { return ch.unicode() <= u' '; });
}

}  // namespace

QString xMessageText(QStringView text) {
  qsizetype end = text.size();
  while (end > 0 && text[end - 1] == u' ') --end;
  QString out = text.first(end).toString();
  // Trailing blanks are already gone, so a text of blanks alone is empty here and gets no dot.
  if (out.startsWith(u' ')) out[0] = u'.';
  return out;
}

QString xMemoToText(const QStringList& lines, int width) {
  QString out;
  if (width <= 0) {
    QStringList kept;
    for (const QString& line : lines)
      if (QString t = trimSpaceAndControls(line); !t.isEmpty()) kept << t;
    out = kept.join(u',');
  } else {
    for (const QString& line : lines) {
      if (line.isEmpty()) continue;
      const int len = xByteLen(line);
      // Rounds up to a multiple of width: with width 4, 5 bytes become 8 and 8 stay 8.
      const int padded = (len + width - 1) / width * width;
      out += line + xSpaces(padded - len) + u'\n';
    }
  }
  return trimRightSpaceAndControls(out);
}

QString xMemoWrap(const QStringList& lines, int width) {
  QString joined;
  for (const QString& line : lines) joined += trimSpaceAndControls(line);
  return xWrapText(joined, width);
}

QString xWrapText(QStringView s, int width) {
  return s.contains(u"<br>") || s.contains(u"<BR>") ? xWrapBreaks(s, width) : xWrapBytes(s, width);
}

QString xWrapBytes(QStringView s, int width) {
  QString out;
  QStringView rest = s;
  while (width > 0 && !isBlankRest(rest)) {
    // Strictly less, so a rest of exactly width bytes is cut below and gets its CR LF; the empty
    // rest then ends the loop.
    if (cp949::byteWidth(rest) < width) {
      out += rest;
      break;
    }
    // A two-byte character in a width of one byte still has to move on.
    const qsizetype take = std::max(cp949::cutToWidth(rest, width).size(), cp949::unitsAt(rest, 0));
    out += rest.first(take);
    out += kCrLf;
    rest = rest.sliced(take);
  }
  return out;
}

QString xWrapBreaks(QStringView s, int width) {
  const QString marked = xReplaceAll(s, u"<br>", u"<BR>");
  QString out;
  QStringView rest = marked;
  while (width > 0 && !isBlankRest(rest)) {
    const qsizetype marker = rest.indexOf(u"<BR>");
    if (marker < 0) break;
    QString line = rest.first(marker).toString();
    if (xByteLen(line) > width) {
      QString head, cutOff;
      xSplitAt(line, 1, width, head, cutOff);
      line = head;
    }
    out += line + kCrLf;
    rest = rest.sliced(marker + 4);
  }
  // With a width of 0 or less the loop never ran, and rest is still the whole text.
  out += rest;
  return out;
}
