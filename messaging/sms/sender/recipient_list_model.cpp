/*
 * Wraps a recipient table for a Qt list view, turning a new table into a model reset and a toggled
 * exclusion into a change of one row.
 */
#include "messaging/sms/sender/recipient_list_model.h"

RecipientListModel::RecipientListModel(QObject* parent) : QAbstractListModel(parent) {}

void RecipientListModel::setTable(RecipientTable recipients) {
  beginResetModel();
  m_table = std::move(recipients);
  endResetModel();
}

void RecipientListModel::toggleExclusion(int row) {
  // Tested here as well as in the table, because a row outside the list would give dataChanged an
  // invalid index.
  if (row < 0 || row >= m_table.Count()) return;
  m_table.toggleExclusion(row);
  const QModelIndex changed = index(row);
  emit dataChanged(changed, changed, {Qt::DisplayRole});
}

int RecipientListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : m_table.Count();
}

QVariant RecipientListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= m_table.Count()) return {};
  if (role == Qt::DisplayRole) return m_table.listLine(index.row());
  return {};
}
