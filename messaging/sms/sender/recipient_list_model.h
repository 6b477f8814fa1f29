#pragma once

#include "messaging/sms/recipient_table.h"

#include <QAbstractListModel>

// The sender screen's recipient list as a view sees it: one line per entry
// of a RecipientTable (RecipientTable::listLine), made when the view asks
// for it, so a list of 69,999 recipients costs no widget items. The model
// owns its table; a new list replaces it whole.
class RecipientListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  explicit RecipientListModel(QObject* parent = nullptr);

  const RecipientTable& table() const { return m_table; }
  // Takes recipients as the new list.
  void setTable(RecipientTable recipients);
  // Toggles the exclusion of row (RecipientTable::toggleExclusion); a row
  // outside the list changes nothing.
  void toggleExclusion(int row);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  RecipientTable m_table;
};
