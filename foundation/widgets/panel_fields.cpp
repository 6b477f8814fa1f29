/*
 * Finds the caption of an input field and sets the order in which Tab visits a panel's fields,
 * both worked out afresh from the widgets as they stand. A caption comes from the first source
 * that fits, going from an explicit buddy label through the layout neighbour to the accessible
 * name, and each result gets the same clean-up. The tab order rests on geometry alone, with rows
 * formed first and then sorted across.
 */
#include "foundation/widgets/panel_fields.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QWidget>

#include <algorithm>

namespace {

// Trims twice: " &Name : " becomes "Name :", so the colon is seen at the end, and then "Name "
// loses the blank left before it.
QString cleaned(QString caption) {
  caption.remove(u'&');
  caption = caption.trimmed();
  if (caption.endsWith(u':')) caption.chop(1);
  return caption.trimmed();
}

// The label just left of field in the grid or form layout that holds it.
const QLabel* labelBeside(const QWidget* field) {
  const QWidget* parent = field->parentWidget();
  if (!parent || !parent->layout()) return nullptr;
  // Works as a queue: nested layouts are appended while the loop runs, hence the index instead of
  // iterators, and outer layouts are looked at before inner ones.
  QList<const QLayout*> layouts{parent->layout()};
  for (qsizetype i = 0; i < layouts.size(); ++i) {
    const QLayout* layout = layouts[i];
    if (const auto* form = qobject_cast<const QFormLayout*>(layout))
      if (const auto* label = qobject_cast<const QLabel*>(form->labelForField(const_cast<QWidget*>(field))))
        return label;
    if (const auto* grid = qobject_cast<const QGridLayout*>(layout)) {
      const int index = grid->indexOf(field);
      if (index >= 0) {
        int row, column, rowSpan, columnSpan;
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        // Once the grid holding the field is found the search ends, even when the cell to the left
        // is empty or holds something other than a label.
        const QLayoutItem* left = column > 0 ? grid->itemAtPosition(row, column - 1) : nullptr;
        return left ? qobject_cast<const QLabel*>(left->widget()) : nullptr;
      }
    }
    for (int item = 0; item < layout->count(); ++item)
      if (const QLayout* inner = layout->itemAt(item)->layout()) layouts.append(inner);
  }
  return nullptr;
}

// A widget that hands its focus to a proxy counts too, whatever its own policy.
bool takesFocus(const QWidget* widget) {
  return (widget->focusPolicy() & Qt::TabFocus) || widget->focusProxy();
}

// A field's own parts (the edit inside a spin box) follow their field.
bool insideField(const QWidget* widget, const QWidget* container) {
  // Stops below container, so a container that takes focus itself does not rule out its fields.
  for (const QWidget* up = widget->parentWidget(); up && up != container; up = up->parentWidget())
    if (takesFocus(up)) return true;
  return false;
}

}  // namespace

QString fieldCaption(const QWidget* field) {
  if (const QWidget* parent = field->parentWidget())
    for (const QLabel* label : parent->findChildren<QLabel*>())
      if (label->buddy() == field) return cleaned(label->text());
  if (const QLabel* label = labelBeside(field)) return cleaned(label->text());
  return cleaned(field->accessibleName());
}

void orderTabsByLayout(QWidget* container) {
  struct Field {
    QWidget* widget;
    QRect rect;  // in container's coordinates
  };
  QList<Field> fields;
  for (QWidget* widget : container->findChildren<QWidget*>()) {
    if (!takesFocus(widget) || widget->isHidden() || insideField(widget, container)) continue;
    fields.append({widget, QRect(widget->mapTo(container, QPoint(0, 0)), widget->size())});
  }
  std::stable_sort(fields.begin(), fields.end(), [](const Field& a, const Field& b) { return a.rect.top() < b.rect.top(); });
  // Rows: a field whose middle lies within the first field of the row joins it.
  QList<QList<Field>> rows;
  for (const Field& field : fields) {
    // The row's first field is its topmost one and alone sets the limit, so a row cannot creep
    // downwards. With a first field from 10 to 33, one from 20 to 39 (middle 29) joins, and one
    // from 30 to 49 (middle 39) starts a new row.
    if (rows.isEmpty() || field.rect.center().y() > rows.last().first().rect.bottom()) rows.append(QList<Field>());
    rows.last().append(field);
  }
  QWidget* previous = nullptr;
  for (QList<Field>& row : rows) {
    std::stable_sort(row.begin(), row.end(), [](const Field& a, const Field& b) { return a.rect.left() < b.rect.left(); });
    for (const Field& field : row) {
      // Chains neighbours in reading order; previous carries over from the end of one row to the
      // start of the next.
      if (previous) QWidget::setTabOrder(previous, field.widget);
      previous = field.widget;
    }
  }
}
