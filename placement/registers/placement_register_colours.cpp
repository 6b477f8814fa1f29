/*
 * Paints chosen cells in the colours that belong to the state text of their row.
 */
#include "registers/placement_register_colours.h"

#include "forms/form_memory.h"

StateColourDelegate::StateColourDelegate(int stateColumn, QList<int> colouredColumns, QObject* parent)
    : QStyledItemDelegate(parent), m_stateColumn(stateColumn), m_colouredColumns(std::move(colouredColumns)) {}

void StateColourDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  // Must come first: the base call fills option from the model and would overwrite a background
  // brush set before it.
  QStyledItemDelegate::initStyleOption(option, index);
  if (!m_colouredColumns.contains(index.column())) return;
  const StatusColour* colour = findStatusColour(m_colours, index.siblingAtColumn(m_stateColumn).data().toString());
  if (!colour) return;
  option->backgroundBrush = fromWindowsColor(colour->background);
  option->palette.setColor(QPalette::Text, fromWindowsColor(colour->foreground));
}
