#include "tax/prints/form_sheet.h"

#include "platform/print/printer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

namespace {

constexpr double kLineMm = 0.25;
constexpr double kCornerMm = 1.2;
constexpr double kPaddingMm = 0.4;

QRectF scaled(const QRectF& mm, double pixelsPerMm) {
  return {mm.left() * pixelsPerMm, mm.top() * pixelsPerMm, mm.width() * pixelsPerMm, mm.height() * pixelsPerMm};
}

// The face as the printer draws it, with a Hangul face behind it for the
// letters a Latin face lacks.
QFont formFont(const QString& face, double points) {
  QFont font;
  font.setFamilies({printerFamily(face), QStringLiteral("NanumGothic")});
  font.setPointSizeF(points);
  return font;
}

// Draws a text that fits on one line word by word, leaving its blanks as
// gaps: a blank glyph carries no text in PDF output, and the words would
// read back as one. A longer text wraps within rect.
void drawLabelText(QPainter& painter, const QRectF& rect, Qt::Alignment align, bool wrap, const QString& text) {
  const QFontMetricsF metrics(painter.font(), painter.device());
  const double width = metrics.horizontalAdvance(text);
  if (text.contains(u'\n') || width > rect.width()) {
    painter.drawText(rect, int(align) | (wrap ? Qt::TextWordWrap : 0), text);
    return;
  }
  double x = rect.left();
  if (align & Qt::AlignHCenter)
    x += (rect.width() - width) / 2;
  else if (align & Qt::AlignRight)
    x += rect.width() - width;
  double baseline = rect.top() + metrics.ascent();
  if (align & Qt::AlignVCenter)
    baseline = rect.top() + (rect.height() + metrics.ascent() - metrics.descent()) / 2;
  else if (align & Qt::AlignBottom)
    baseline = rect.bottom() - metrics.descent();
  for (qsizetype start = 0; start < text.size();) {
    if (text[start] == u' ') {
      ++start;
      continue;
    }
    qsizetype end = text.indexOf(u' ', start);
    if (end < 0) end = text.size();
    painter.drawText(QPointF(x + metrics.horizontalAdvance(text.left(start)), baseline), text.mid(start, end - start));
    start = end;
  }
}

}  // namespace

FormSheet::Label* FormSheet::find(const QString& name) {
  for (Label& label : m_labels)
    if (!name.isEmpty() && label.name == name) return &label;
  return nullptr;
}

const FormSheet::Label* FormSheet::find(const QString& name) const {
  return const_cast<FormSheet*>(this)->find(name);
}

bool FormSheet::setText(const QString& name, const QString& text) {
  Label* label = find(name);
  if (!label) return false;
  label->text = text;
  return true;
}

QString FormSheet::text(const QString& name) const {
  const Label* label = find(name);
  return label ? label->text : QString();
}

void FormSheet::draw(QPainter& painter, double pixelsPerMm) const {
  painter.save();
  painter.setBrush(Qt::NoBrush);
  for (const Box& box : m_boxes) {
    QPen pen(box.colour);
    pen.setWidthF(kLineMm * pixelsPerMm);
    painter.setPen(pen);
    painter.drawRoundedRect(scaled(box.mm, pixelsPerMm), kCornerMm * pixelsPerMm, kCornerMm * pixelsPerMm);
  }
  for (const Label& label : m_labels) {
    if (label.text.isEmpty()) continue;
    painter.setPen(label.colour);
    painter.setFont(formFont(label.face, label.points));
    const double pad = kPaddingMm * pixelsPerMm;
    const QRectF rect = scaled(label.mm, pixelsPerMm).adjusted(pad, 0, -pad, 0);
    drawLabelText(painter, rect, label.align, label.wrap, label.text);
  }
  painter.restore();
}
