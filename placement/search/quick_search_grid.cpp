#include "search/quick_search_grid.h"

#include "forms/form_memory.h"

void QuickSearchGridModel::setStatusColours(const QList<StatusColour>& colours, int statusColumn,
                                            const QList<int>& colouredColumns) {
  beginResetModel();
  m_colours = colours;
  m_statusColumn = statusColumn;
  m_colouredColumns = colouredColumns;
  endResetModel();
}

QVariant QuickSearchGridModel::data(const QModelIndex& index, int role) const {
  const bool colourRole = role == Qt::BackgroundRole || role == Qt::ForegroundRole;
  if (!colourRole || m_statusColumn < 0 || !m_colouredColumns.contains(index.column()))
    return GridModelAdapter::data(index, role);
  const StatusColour* colour =
      findStatusColour(m_colours, GridModelAdapter::data(index.siblingAtColumn(m_statusColumn)).toString());
  if (!colour) return GridModelAdapter::data(index, role);
  return fromWindowsColor(role == Qt::BackgroundRole ? colour->background : colour->foreground);
}
