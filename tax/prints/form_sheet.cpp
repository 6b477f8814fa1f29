#include "tax/prints/form_sheet.h"

#include "platform/print/print_words.h"
#include "platform/print/printer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include <optional>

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

// Draws a text that fits on one line word by word (drawWordsIn); a longer
// text wraps within rect, unless it must stay on one line.
void drawLabelText(QPainter& painter, const QRectF& rect, Qt::Alignment align, bool wrap, const QString& text) {
  const QFontMetricsF metrics(painter.font(), painter.device());
  if (wrap && (text.contains(u'\n') || metrics.horizontalAdvance(text) > rect.width())) {
    painter.drawText(rect, int(align) | Qt::TextWordWrap, text);
    return;
  }
  drawWordsIn(painter, rect, align, text);
}

// The box of label on a device of pixelsPerMm, less its padding left and right.
QRectF textRect(const FormSheet::Label& label, double pixelsPerMm) {
  const double pad = kPaddingMm * pixelsPerMm;
  return scaled(label.mm, pixelsPerMm).adjusted(pad, 0, -pad, 0);
}

constexpr double kPointStep = 0.5;

// The size label's text is drawn at on device: its own, or for a one-line
// label the largest, in half points down to the smallest, at which it fits
// its box; none when it fits at none.
std::optional<double> pointsOf(const FormSheet::Label& label, const QPaintDevice& device, double pixelsPerMm) {
  if (!label.oneLine) return label.points;
  const double width = textRect(label, pixelsPerMm).width();
  for (double points = label.points; points >= FormSheet::kSmallestPoints; points -= kPointStep)
    if (QFontMetricsF(formFont(label.face, points), &device).horizontalAdvance(label.text) <= width) return points;
  return std::nullopt;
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
    painter.setFont(formFont(label.face, pointsOf(label, *painter.device(), pixelsPerMm).value_or(kSmallestPoints)));
    drawLabelText(painter, textRect(label, pixelsPerMm), label.align, label.wrap && !label.oneLine, label.text);
  }
  painter.restore();
}

QStringList FormSheet::overflowing(const QPaintDevice& device, double pixelsPerMm) const {
  QStringList names;
  for (const Label& label : m_labels)
    if (!label.text.isEmpty() && !pointsOf(label, device, pixelsPerMm)) names.append(label.name);
  return names;
}
