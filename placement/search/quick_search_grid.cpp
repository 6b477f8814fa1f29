/*
 * Answers the two colour roles from the row's status colour, and leaves the other roles, and cells
 * without such a colour, to the base adapter.
 */
#include "placement/search/quick_search_grid.h"

#include "foundation/forms/form_memory.h"

void QuickSearchGridModel::setStatusColours(const QList<StatusColour>& colours, int statusColumn,
                                            const QList<int>& colouredColumns) {
  // The reset makes attached views fetch the colours again, but it also clears their current row,
  // so select a row only afterwards.
  beginResetModel();
  m_colouring = {colours, statusColumn, colouredColumns};
  endResetModel();
}

QVariant QuickSearchGridModel::data(const QModelIndex& index, int role) const {
  if (role == Qt::BackgroundRole || role == Qt::ForegroundRole)
    if (const StatusColour* colour = m_colouring.colourOf(index))
      return fromWindowsColor(role == Qt::BackgroundRole ? colour->background : colour->foreground);
  return GridModelAdapter::data(index, role);
}
