#include "callmark/window/call_grid_columns.h"

#include "callmark/window/call_grid_model.h"

#include <QHeaderView>
#include <QTableView>

#include <algorithm>

namespace {

// The rows whose cells size the columns: about what a user scrolls
// through, and a screenful for the memo.
constexpr int kSizedRows = 1000;
constexpr int kScreenRows = 60;

// The room a cell's text needs, with the grid's margin.
int neededWidth(const QTableView& grid, const CallGridModel& model, int row, int column) {
  return grid.sizeHintForIndex(model.index(row, column)).width() + 4;
}

}  // namespace

void fitCallGridColumns(QTableView& grid, const CallGridModel& model) {
  const int rows = model.rowCount();
  for (int column = 0; column < CallGridModel::kColumnCount; ++column) {
    int width = grid.horizontalHeader()->sectionSizeHint(column) + 4;
    const int sized = column == CallGridModel::kMemo ? kScreenRows : kSizedRows;
    for (int row = std::max(0, rows - sized); row < rows; ++row) width = std::max(width, neededWidth(grid, model, row, column));
    grid.setColumnWidth(column, width);
  }
}

void widenCallGridColumnsFor(QTableView& grid, const CallGridModel& model, int row) {
  for (int column = 0; column < CallGridModel::kColumnCount; ++column) {
    const int needed = neededWidth(grid, model, row, column);
    if (needed > grid.columnWidth(column)) grid.setColumnWidth(column, needed);
  }
}
