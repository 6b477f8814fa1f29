/*
 * Draws one line of text word by word, each word at the position it has in the whole line.
 * drawWordsIn turns a rectangle and an alignment into a baseline start and leaves the drawing to
 * drawWords.
 */
#include "platform/print/print_words.h"

#include <QFontMetricsF>
#include <QPainter>

void drawWords(QPainter& painter, const QPointF& start, const QString& text) {
  const QFontMetricsF metrics(painter.font(), painter.device());
  for (qsizetype from = 0; from < text.size();) {
    if (text[from] == u' ') {
      ++from;
      continue;
    }
    qsizetype end = text.indexOf(u' ', from);
    if (end < 0)
      end = text.size();
    // Measuring the whole prefix, blanks included, counts leading and repeated blanks in full: in
    // "ab  cd" the second word starts after the width of "ab  ".
    painter.drawText(QPointF(start.x() + metrics.horizontalAdvance(text.left(from)), start.y()),
                     text.mid(from, end - from));
    from = end;
  }
}

void drawWordsIn(QPainter& painter, const QRectF& rect, Qt::Alignment align, const QString& text) {
  const QFontMetricsF metrics(painter.font(), painter.device());
  const double width = metrics.horizontalAdvance(text);
  double x = rect.left();
  if (align & Qt::AlignHCenter)
    x += (rect.width() - width) / 2;
  else if (align & Qt::AlignRight)
    x += rect.width() - width;
  double baseline = rect.top() + metrics.ascent();
  // Height 40, ascent 16 and descent 4 put the baseline 26 below the top, so the text fills 10 to
  // 30.
  if (align & Qt::AlignVCenter)
    baseline = rect.top() + (rect.height() + metrics.ascent() - metrics.descent()) / 2;
  else if (align & Qt::AlignBottom)
    baseline = rect.bottom() - metrics.descent();
  drawWords(painter, QPointF(x, baseline), text);
}
