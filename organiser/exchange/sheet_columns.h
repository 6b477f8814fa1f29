#pragma once

#include "foundation/excel/export_rows.h"

#include <QList>
#include <QStringList>

// Reading a ledger's own export back by its caption row, whichever of its
// columns the user kept and in whatever order.
class SheetColumns {
 public:
  // When captions (a sheet's first row) is the caption row of an export of
  // columns (every caption that is not blank one of theirs), the columns
  // are read where those captions stand; otherwise in their own order.
  void setCaptionRow(const QList<ExportField>& columns, const QStringList& captions);

  // The cells of a sheet row in the columns' order; a column the sheet
  // lacks is blank.
  QStringList inColumnOrder(const QStringList& cells, qsizetype columnCount) const;
  // Whether the sheet holds column (every column of a sheet read in order).
  bool brought(int column) const { return m_sheetColumn.isEmpty() || m_sheetColumn.value(column, -1) >= 0; }
  // Whether the sheet is read by its captions: an export of the columns.
  bool byCaption() const { return !m_sheetColumn.isEmpty(); }

 private:
  QList<int> m_sheetColumn;  // the sheet column of each column; empty: by position
};
