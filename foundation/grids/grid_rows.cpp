#include "foundation/grids/grid_rows.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

#include <algorithm>

void selectGridRow(QTableView* grid, int row, int firstColumn) {
  QItemSelectionModel* selection = grid->selectionModel();
  if (row < 0 || row >= grid->model()->rowCount()) {
    selection->clear();
    return;
  }
  const int current = grid->currentIndex().column();
  const QModelIndex index = grid->model()->index(row, current < 0 ? firstColumn : current);
  selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  grid->scrollTo(index);
}

void stepGridRow(QTableView* grid, int step) {
  const int rows = grid->model()->rowCount();
  if (rows == 0) return;
  const int current = std::max(grid->currentIndex().row(), 0);
  selectGridRow(grid, std::clamp(current + step, 0, rows - 1));
}

void setUpRowGrid(QTableView* grid, QAbstractItemModel* model) {
  grid->setObjectName(QStringLiteral("DBGrid1"));
  grid->setModel(model);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->verticalHeader()->hide();
  // Whole rows are selected, so Tab going from cell to cell would only hold
  // the keyboard in the grid; it moves on to the next field instead.
  grid->setTabKeyNavigation(false);
}

void setGridTitleColor(QTableView* grid, const QColor& colour) {
  QPalette titles = grid->horizontalHeader()->palette();
  titles.setColor(QPalette::Button, colour);
  grid->horizontalHeader()->setPalette(titles);
}
