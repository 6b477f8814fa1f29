#include "tax/invoices/tax_grid_widths.h"

#include "foundation/forms/form_memory.h"
#include "foundation/routines/mask_routines.h"
#include "tax/invoices/tax_amounts.h"
#include "tax/invoices/tax_document.h"

#include <QHeaderView>
#include <QTableView>

void fitTaxAmountColumns(QTableView* grid) {
  const QAbstractItemModel* model = grid->model();
  if (!model) return;
  // The cell's text and the room the view keeps either side of it.
  const QString widest = formatFloat(-double(kTaxHeaderAmountLimit), u"###,###,##0");
  const int wanted = grid->fontMetrics().horizontalAdvance(widest) + 2 * grid->fontMetrics().averageCharWidth();
  for (int section = 0; section < model->columnCount(); ++section) {
    const QString field = model->headerData(section, Qt::Horizontal, kGridFieldNameRole).toString();
    if (taxHeaderAmountFields().contains(field, Qt::CaseInsensitive) && grid->columnWidth(section) < wanted)
      grid->setColumnWidth(section, wanted);
  }
}
