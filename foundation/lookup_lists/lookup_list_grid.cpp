/*
 * Builds the grid shared by the picker and the maintenance dialog. The table model supplies one
 * column per list field plus a leading one, and a proxy between model and view turns that leading
 * column into the sequence number. Since the proxy changes neither rows nor columns, positions
 * mean the same on both sides.
 */
#include "foundation/lookup_lists/lookup_list_grid.h"

#include "platform/dbf/table_model.h"
#include "foundation/excel/excel_export.h"
#include "foundation/grids/grid_rows.h"

#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QTableView>

#include <algorithm>

namespace {

constexpr quint32 kYellow = 0xFFFF00;

// Shows the record number as SEQ in column 0, which the table model fills
// with the list's field only to carry the column.
class SequenceColumn : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  // Only the displayed text of column 0 is replaced, by the number made from the row's record
  // number; its alignment and colour still come from the model.
  QVariant data(const QModelIndex& index, int role) const override {
    if (index.column() == 0 && role == Qt::DisplayRole)
      return lookupSeq(QIdentityProxyModel::data(index, dbf::TableModel::kRecNoRole).toLongLong());
    return QIdentityProxyModel::data(index, role);
  }
};

}  // namespace

void setLookupListColumns(dbf::TableModel* model, const QStringList& fields) {
  // The first field appears twice, so field i of the list stands in column i + 1: two fields give
  // three columns.
  QList<dbf::GridColumn> columns{
      {fields.first(), QStringLiteral("SEQ"), Qt::AlignRight | Qt::AlignVCenter, {}, kYellow}};
  for (const QString& field : fields) columns.append({field, field});
  model->setColumns(columns);
}

QTableView* lookupListGrid(dbf::TableModel* model, QWidget* parent) {
  // A view does not own its model, so the proxy is given to parent.
  auto* proxy = new SequenceColumn(parent);
  proxy->setSourceModel(model);
  auto* grid = new QTableView(parent);
  grid->setObjectName(QStringLiteral("DBGrid1"));
  grid->setModel(proxy);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->verticalHeader()->hide();
  grid->horizontalHeader()->setStretchLastSection(true);
  return grid;
}

void selectLookupRow(QTableView* grid, dbf::TableModel* model, qint64 recNo) {
  const int rows = model->rowCount();
  if (rows == 0) return;
  int row = model->rowOf(recNo);
  // With 10 rows, record 12 gives 11 and is held to row 9, the last; record 0 gives -1 and is held
  // to row 0.
  if (row < 0) row = static_cast<int>(std::clamp<qint64>(recNo - 1, 0, rows - 1));
  // The first cell of a row is SEQ, which is no field of the list.
  selectGridRow(grid, row, 1);
}

void exportLookupList(QWidget* parent, dbf::Table& table, const QStringList& fields) {
  TFormDBF2Excel::exportTable(parent, table, lookupListExportFields(fields), QStringLiteral("TableData"));
}
