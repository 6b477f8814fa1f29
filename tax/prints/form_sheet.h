#pragma once

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPaintDevice;
class QPainter;

// A page form of fixed parts placed in millimetres: rounded boxes and
// labels, each label with its colour, face, size, alignment and word wrap,
// on a white ground. Data labels carry a name by which their text is set
// for every page; captions carry none. Drawn with a painter whose device
// counts pixelsPerMm pixels to the millimetre, from the painter's origin.
//
// A label of one line (an amount) shows its text whole on one line inside
// its box: wider than the box at its size, it is drawn smaller, down to
// kSmallestPoints; a text wider still is never drawn cut, wrapped or over
// its neighbour: overflowing() names it before the page is drawn.
class FormSheet {
 public:
  static constexpr double kSmallestPoints = 6;

  struct Label {
    QString name;  // empty for a caption
    QRectF mm;
    QString text;
    QColor colour;
    QString face;
    double points = 9;
    Qt::Alignment align = Qt::AlignCenter;
    bool wrap = true;
    bool oneLine = false;  // whole on one line inside its box, or named by overflowing()
  };
  struct Box {
    QRectF mm;
    QColor colour;
  };

  void addBox(const QRectF& mm, const QColor& colour) { m_boxes.append({mm, colour}); }
  void addLabel(const Label& label) { m_labels.append(label); }

  // The named label, or null.
  Label* find(const QString& name);
  const Label* find(const QString& name) const;
  // Sets the text of the named label; false when the form has none.
  bool setText(const QString& name, const QString& text);
  // The text of the named label; empty when there is none.
  QString text(const QString& name) const;

  const QList<Label>& labels() const { return m_labels; }

  // The names of the one-line labels whose text is wider than their box
  // even at kSmallestPoints on device, in the form's order.
  QStringList overflowing(const QPaintDevice& device, double pixelsPerMm) const;

  // Draws the form; a one-line label that overflows is drawn at the
  // smallest size, as wide as it is (check overflowing() first).
  void draw(QPainter& painter, double pixelsPerMm) const;

 private:
  QList<Box> m_boxes;
  QList<Label> m_labels;
};
