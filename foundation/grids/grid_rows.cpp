#include "foundation/grids/grid_rows.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QResizeEvent>
#include <QTableView>
#include <QTimer>

#include <algorithm>

namespace {

// Keeps the current row of a grid in view as the grid's view changes size
// when it was in view before: a window fitted to a small screen after its
// grid went to its last row (a bar across coming with it) would otherwise
// leave that row under the bar's edge. A row the user has scrolled away
// from stays away.
class CurrentRowInView : public QObject {
 public:
  explicit CurrentRowInView(QTableView* grid) : QObject(grid), grid_(grid) {
    grid->viewport()->installEventFilter(this);
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::Resize) return false;
    const QModelIndex current = grid_->currentIndex();
    const QSize before = static_cast<QResizeEvent*>(event)->oldSize();
    if (!current.isValid() || !grid_->visualRect(current).intersects(QRect(QPoint(0, 0), before))) return false;
    // Once the grid has laid its bars out for the new size.
    QTimer::singleShot(0, this, [this, row = QPersistentModelIndex(current)] {
      if (row.isValid() && row == grid_->currentIndex()) grid_->scrollTo(row);
    });
    return false;
  }

 private:
  QTableView* grid_;
};

}  // namespace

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
  new CurrentRowInView(grid);
}

void setGridTitleColor(QTableView* grid, const QColor& colour) {
  QPalette titles = grid->horizontalHeader()->palette();
  titles.setColor(QPalette::Button, colour);
  grid->horizontalHeader()->setPalette(titles);
}
