/*
 * Answers for alignments and titles from what was set on the grid first, and then from the source
 * model. An alignment not set on the grid comes from the table's column definition before the
 * proxied model is asked. Changes are held here by column number and do not reach the source, so
 * they last as long as the adapter.
 */
#include "foundation/grids/grid_model_adapter.h"

#include "foundation/forms/form_memory.h"

GridModelAdapter::GridModelAdapter(dbf::TableModel* source, QObject* parent)
    : QIdentityProxyModel(parent), m_table(source) {
  // The same model is also kept as m_table, since sourceModel() gives only the general type,
  // without columns().
  setSourceModel(source);
}

QVariant GridModelAdapter::data(const QModelIndex& index, int role) const {
  if (role == Qt::TextAlignmentRole && index.isValid())
    if (const auto alignment = alignmentOf(index.column())) return QVariant::fromValue(*alignment);
  return QIdentityProxyModel::data(index, role);
}

QVariant GridModelAdapter::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal) {
    if (role == kGridFieldNameRole)
      return section >= 0 && section < m_table->columns().size() ? QVariant(m_table->columns()[section].field)
                                                                 : QVariant();
    if (role == Qt::TextAlignmentRole)
      if (const auto alignment = alignmentOf(section)) return QVariant::fromValue(*alignment);
    if (role == Qt::DisplayRole)
      if (const auto title = m_titles.constFind(section); title != m_titles.constEnd()) return *title;
  }
  return QIdentityProxyModel::headerData(section, orientation, role);
}

bool GridModelAdapter::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) {
  // Refusing sections outside the model keeps entries for columns that do not exist out of both
  // hashes.
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return false;
  if (role == Qt::DisplayRole) {
    // An empty title counts as set and hides the column's own.
    m_titles[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
  }
  if (role != Qt::TextAlignmentRole) return false;
  // Layout files give Qt::Alignment, other callers a plain int.
  m_alignments[section] = value.metaType() == QMetaType::fromType<Qt::Alignment>() ? value.value<Qt::Alignment>()
                                                                                  : Qt::Alignment(value.toInt());
  emit headerDataChanged(orientation, section, section);
  // The header signal covers only the title, so the cells need one of their own to be redrawn.
  // Without rows there is no last row to name.
  if (rowCount() > 0) emit dataChanged(index(0, section), index(rowCount() - 1, section), {Qt::TextAlignmentRole});
  return true;
}

// No value means that neither the grid nor the table has an alignment for the column, and the
// callers then ask the base class.
std::optional<Qt::Alignment> GridModelAdapter::alignmentOf(int column) const {
  if (const auto found = m_alignments.constFind(column); found != m_alignments.constEnd()) return *found;
  if (column >= 0 && column < m_table->columns().size()) return m_table->columns()[column].alignment;
  return std::nullopt;
}
