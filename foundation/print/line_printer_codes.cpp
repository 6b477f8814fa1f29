// Inline style codes of the line printer: "#" + kind + two size characters
// + text + "#L". Kept apart from the targets because only the printer draws
// them; the preview and text targets blank them.
#include "foundation/print/line_printer.h"

#include "platform/print/print_canvas.h"

#include "platform/text/cp949.h"

#include <cmath>

namespace {

constexpr char16_t kKinds[] = {u'F', u'B', u'U', u'J', u'W'};

QString opener(QChar kind) { return QStringLiteral("#") + kind; }
QString closer() { return QStringLiteral("#L"); }

// A kind counts when its opener and a closer are present and the opener is
// not part of a template name such as "SLPRT#F1".
bool kindPresent(const QString& text, QChar kind) {
  return text.contains(opener(kind)) && text.contains(closer()) &&
         !text.contains(QStringLiteral("PRT") + opener(kind));
}

bool isDigits(QStringView two) {
  return two.size() == 2 && two[0].isDigit() && two[1].isDigit();
}

bool isSize(QStringView two) { return isDigits(two) || two == u"OC"; }

// The two size characters after the first opener of kind.
QStringView sizeAfter(const QString& text, QChar kind) {
  const qsizetype at = text.indexOf(opener(kind));
  return at < 0 ? QStringView() : QStringView(text).mid(at + 2, 2);
}

// How a kind changes the canvas font for its piece.
PrintFont codedFont(PrintFont font, QChar kind, QStringView size) {
  if (size == u"OC") {
    font.name = QStringLiteral("OCR-Bold");
    font.pointSize = 12;
  } else if (isDigits(size)) {
    font.pointSize = size.toInt();
  }
  switch (kind.unicode()) {
    case u'B':
      font.bold = true;
      break;
    case u'J':
      font.bold = true;
      font.italic = true;
      break;
    case u'W':
      font.bold = true;
      font.underline = true;
      break;
    default:  // F and U change the size only
      break;
  }
  return font;
}

}  // namespace

QChar TxPrtOn::CodeKind(const QString& text) {
  if (kindPresent(text, u'W'))
    return u'W';
  for (const char16_t kind : {u'F', u'B', u'U', u'J'})
    if (kindPresent(text, kind))
      return kind;
  return QChar();
}

bool TxPrtOn::HasCodes(const QString& text) {
  const QChar kind = CodeKind(text);
  if (kind.isNull())
    return false;
  // The size of the first "#F" decides for the whole line when there is one
  // (two digits); otherwise the size of the first opener of the line's kind.
  if (text.contains(opener(u'F')))
    return isDigits(sizeAfter(text, u'F'));
  return isSize(sizeAfter(text, kind));
}

QString TxPrtOn::BlankCodes(const QString& text) {
  QString out = text;
  for (const char16_t kind : kKinds) {
    for (qsizetype at = out.indexOf(opener(kind)); at >= 0; at = out.indexOf(opener(kind), at))
      out.replace(at, std::min<qsizetype>(4, out.size() - at), QString(4, u' '));
  }
  return out.replace(closer(), QStringLiteral("  "));
}

void TxPrtOn::DrawCodedLine(int y, int x, const QString& text) {
  PrintCanvas& canvas = printer();
  const auto cellsWide = [this](const QString& piece) {
    return CharsPerLine > 0 ? int(std::trunc(double(cp949::byteWidth(piece)) / CharsPerLine *
                                             PageWidthPx))
                            : 0;
  };
  QString rest = text;
  for (QChar kind = CodeKind(rest); !kind.isNull(); kind = CodeKind(rest)) {
    const qsizetype open = rest.indexOf(opener(kind));
    const qsizetype close = rest.indexOf(closer(), open + 4);
    if (close < 0)
      break;  // an opener without its closer is printed as it stands
    const QString before = rest.left(open);
    if (!before.isEmpty()) {
      canvas.drawText(x, y, before);
      x += cellsWide(before);
    }
    const QString piece = rest.mid(open + 4, close - open - 4);
    const PrintFont saved = canvas.font();
    canvas.setFont(codedFont(saved, kind, QStringView(rest).mid(open + 2, 2)));
    canvas.drawText(x, y, piece);
    canvas.setFont(saved);
    x += cellsWide(piece);
    rest = rest.mid(close + 2);
  }
  if (!rest.isEmpty())
    canvas.drawText(x, y, rest);
}
