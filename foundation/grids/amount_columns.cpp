/*
 * Measures each limit written as a negative amount, so the sign has room too, and widens the
 * columns that are narrower than that.
 */
#include "foundation/grids/amount_columns.h"

#include "foundation/forms/form_memory.h"
#include "foundation/routines/mask_routines.h"

#include <QTableView>

void fitAmountColumns(QTableView* grid, const std::function<qint64(const QString& field)>& limitOf) {
  const QAbstractItemModel* model = grid->model();
  if (!model) return;
  for (int section = 0; section < model->columnCount(); ++section) {
    // A column without a field name is asked about as an empty string, which limitOf has to
    // accept.
    const qint64 limit = limitOf(model->headerData(section, Qt::Horizontal, kGridFieldNameRole).toString());
    if (limit <= 0) continue;
    // The cell's text and the room the view keeps either side of it.
    const int wanted = grid->fontMetrics().horizontalAdvance(wholeAmountText(-limit)) +
                       2 * grid->fontMetrics().averageCharWidth();
    if (grid->columnWidth(section) < wanted) grid->setColumnWidth(section, wanted);
  }
}
