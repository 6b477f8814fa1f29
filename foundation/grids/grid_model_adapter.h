#pragma once

#include "platform/dbf/table_model.h"

#include <QHash>
#include <QIdentityProxyModel>

#include <optional>

// Presents a table's grid model to its view and to the grid layout memory
// (form_memory.h): the header gives each column's field name
// (kGridFieldNameRole) and alignment, and an alignment set through
// setHeaderData() applies to the column's title and cells alike; a title
// set through it (Qt::DisplayRole) replaces the column's own, as screens
// that let the user rename a field do. Rows and columns are the source's,
// one for one.
//
// The source model is not owned and must outlive the adapter.
class GridModelAdapter : public QIdentityProxyModel {
  Q_OBJECT

 public:
  explicit GridModelAdapter(dbf::TableModel* source, QObject* parent = nullptr);

  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  // Takes Qt::TextAlignmentRole and Qt::DisplayRole of horizontal
  // sections; refuses the rest.
  bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                     int role = Qt::EditRole) override;

 private:
  std::optional<Qt::Alignment> alignmentOf(int column) const;

  dbf::TableModel* m_table;
  QHash<int, Qt::Alignment> m_alignments;  // per column, an alignment set on the grid
  QHash<int, QString> m_titles;            // per column, a title set on the grid
};
