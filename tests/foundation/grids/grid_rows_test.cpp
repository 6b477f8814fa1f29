/*
 * Checks how a table view's current cell and selection move together when a row is selected by
 * number or stepped to. Each case builds a fresh grid or resets the row first, then compares both.
 */
#include "foundation/grids/grid_rows.h"

#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// A grid of rows x 3 cells that selects whole rows, one at a time.
struct Grid {
  explicit Grid(int rows) : model(rows, 3) {
    view.setModel(&model);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setSelectionMode(QAbstractItemView::SingleSelection);
  }
  int currentRow() const { return view.currentIndex().row(); }
  // Qt lists a row here only when all its columns are selected, so a match also proves whole-row
  // selection.
  QList<int> selectedRows() const {
    QList<int> rows;
    for (const QModelIndex& index : view.selectionModel()->selectedRows()) rows.append(index.row());
    return rows;
  }

  QStandardItemModel model;
  QTableView view;
};

TEST(GridRows, SelectsTheWholeRowKeepingTheColumnOrClearsOutsideTheModel) {
  Grid grid(4);
  selectGridRow(&grid.view, 1, 2);
  EXPECT_EQ(grid.view.currentIndex(), grid.model.index(1, 2));  // no column yet: the first column given
  EXPECT_EQ(grid.selectedRows(), QList<int>{1});

  selectGridRow(&grid.view, 3, 0);
  EXPECT_EQ(grid.view.currentIndex(), grid.model.index(3, 2));  // the column stays
  EXPECT_EQ(grid.selectedRows(), QList<int>{3});

  // The nearest rows outside 0 to 3. Row 2 is selected first so that there is something to clear.
  for (int outside : {-1, 4}) {
    selectGridRow(&grid.view, 2);
    selectGridRow(&grid.view, outside);
    EXPECT_FALSE(grid.view.currentIndex().isValid()) << outside;
    EXPECT_TRUE(grid.selectedRows().isEmpty()) << outside;
  }
}

TEST(GridRows, StepsHeldToTheRows) {
  struct Case {
    int from;  // -1: no row current
    int step;
    int expected;
  };
  // With no current row, stepping counts from row 0: +1 lands on 1 and -1 stays at 0. From 2, a
  // step of -5 would reach -3 and is held at 0.
  for (const Case& c : {Case{-1, 1, 1}, Case{-1, -1, 0}, Case{1, 1, 2}, Case{2, 1, 2}, Case{0, -1, 0}, Case{2, -5, 0}}) {
    Grid grid(3);
    selectGridRow(&grid.view, c.from);
    stepGridRow(&grid.view, c.step);
    EXPECT_EQ(grid.currentRow(), c.expected) << c.from << " " << c.step;
    EXPECT_EQ(grid.selectedRows(), QList<int>{c.expected}) << c.from << " " << c.step;
  }

  // With no rows there is nothing to hold the step to, so no cell becomes current.
  Grid empty(0);
  stepGridRow(&empty.view, 1);
  EXPECT_FALSE(empty.view.currentIndex().isValid());
}

}  // namespace
