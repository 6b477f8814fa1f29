#include "lookup_tables/lookup_table_row_colors.h"

#include "forms/form_memory.h"

namespace {

quint32 windowsColorAt(const QModelIndex& index, int column) {
  return quint32(index.siblingAtColumn(column).data().toString().trimmed().toLongLong());
}

}  // namespace

LookupRowColorDelegate::LookupRowColorDelegate(int colorColumn, int textColorColumn, QObject* parent)
    : QStyledItemDelegate(parent), m_colorColumn(colorColumn), m_textColorColumn(textColorColumn) {}

void LookupRowColorDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  if (option->state & QStyle::State_Selected) return;
  option->backgroundBrush = fromWindowsColor(windowsColorAt(index, m_colorColumn));
  option->palette.setColor(QPalette::Text, fromWindowsColor(windowsColorAt(index, m_textColorColumn)));
}
