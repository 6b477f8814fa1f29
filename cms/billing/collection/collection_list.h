#pragma once

#include "cms/billing/collection/collection_tabs.h"

#include <QAbstractTableModel>

// One tab of a month's bills: the counts of its filters and the rows of one
// filter, read in one pass over the month file (natural order) with one
// keyed seek into SLCMS.DBF per listed row (on the virtual-account tab also
// one into SLTRANS.DBF). Every bill of the filter is listed. A month without
// a file lists nothing and creates none. Failures of the engine pass on.
struct CollectionTabContents {
  QList<qint64> counts;  // per filter of the tab; 전체자료: the sum of the others
  QList<CollectionRow> rows;
};

// month "yyyy.mm"; tab 0 to 3; filter an index into the tab's filters.
CollectionTabContents loadCollectionTab(const QString& dataFolder, const QString& month, int tab, int filter);

// The rows of a tab as a grid shows them: column 0 the running number,
// column 1 the exclusion tick (a check state on rows in state 10 or 15),
// then the tab's columns. Expired rows are painted light blue.
class CollectionTabModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit CollectionTabModel(int tab, QObject* parent = nullptr);

  int tab() const { return m_tab; }
  void setRows(QList<CollectionRow> rows);
  const CollectionRow& rowAt(int row) const { return m_rows.at(row); }
  // Writes a tick of the exclusion box (true: excluded); the box follows
  // when it returns true. None: the boxes cannot be changed.
  std::function<bool(const CollectionRow& row, bool excluded)> exclusionWriter;

  // Whether account numbers show whole.
  void setManagerMode(bool on);
  bool managerMode() const { return m_manager; }

  // The cell text of a grid column (0 and 1 included).
  QString cellText(int row, int column) const;
  // The first row from `from` on whose search columns hold key
  // (collectionSearchKey), or -1; an empty key matches nothing.
  int findRow(const QString& key, int from) const;
  // The row holding recNo, or -1.
  int rowOfRecord(qint64 recNo) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

 private:
  int m_tab;
  bool m_manager = false;
  QList<CollectionRow> m_rows;
  QList<int> m_numbers;  // running numbers, moved with their rows by a sort
};
