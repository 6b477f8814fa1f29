#pragma once

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>

class QPainter;

// A page form of fixed parts placed in millimetres: rounded boxes and
// labels, each label with its colour, face, size, alignment and word wrap,
// on a white ground. Data labels carry a name by which their text is set
// for every page; captions carry none. Drawn with a painter whose device
// counts pixelsPerMm pixels to the millimetre, from the painter's origin.
class FormSheet {
 public:
  struct Label {
    QString name;  // empty for a caption
    QRectF mm;
    QString text;
    QColor colour;
    QString face;
    double points = 9;
    Qt::Alignment align = Qt::AlignCenter;
    bool wrap = true;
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

  void draw(QPainter& painter, double pixelsPerMm) const;

 private:
  QList<Box> m_boxes;
  QList<Label> m_labels;
};
