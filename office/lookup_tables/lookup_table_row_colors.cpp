/*
 * Colours a lookup value from two sibling cells of its row by adjusting the style option before
 * the cell is painted.
 */
#include "office/lookup_tables/lookup_table_row_colors.h"

#include "foundation/forms/form_memory.h"
#include "office/lookup_tables/lookup_tables.h"

namespace {

// A blank cell converts to 0, and "255" to 0x0000FF, red in 0x00BBGGRR order.
quint32 windowsColorAt(const QModelIndex& index, int column) {
  return quint32(index.siblingAtColumn(column).data().toString().trimmed().toLongLong());
}

}  // namespace

LookupRowColorDelegate::LookupRowColorDelegate(int colorColumn, int textColorColumn, QObject* parent)
    : QStyledItemDelegate(parent), m_colorColumn(colorColumn), m_textColorColumn(textColorColumn) {}

void LookupRowColorDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  // The base class fills the option from the model, so it must run before the colours are set.
  QStyledItemDelegate::initStyleOption(option, index);
  if (option->state & QStyle::State_Selected) return;
  const LookupColors colors{windowsColorAt(index, m_colorColumn), windowsColorAt(index, m_textColorColumn)};
  if (!colors.drawnOwn()) return;
  option->backgroundBrush = fromWindowsColor(colors.background);
  option->palette.setColor(QPalette::Text, fromWindowsColor(colors.text));
}
