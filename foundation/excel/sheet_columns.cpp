/*
 * Turns sheet rows into rows in the ledger's column order, through the captions setCaptionRow
 * stored; until it is called, each column is read from its own place.
 */
#include "foundation/excel/sheet_columns.h"

#include "platform/failure.h"

void SheetColumns::setCaptionRow(const QList<ExportField>& columns, const QStringList& captions,
                                 const QList<int>& required) {
  m_captions.emplace(fieldCaptions(columns), captions);
  const QStringList missing = m_captions->missing(required);
  if (!missing.isEmpty()) throw Failure(Failure::Kind::InvalidArgument, missingCaptionsRefusal(missing));
}

QStringList SheetColumns::inColumnOrder(const QStringList& cells, qsizetype columnCount) const {
  QStringList row(columnCount);
  for (qsizetype column = 0; column < columnCount; ++column) {
    const int sheet = m_captions ? m_captions->sheetColumn(int(column)) : int(column);
    // A row that ends before this sheet column gives a blank, as value() does past the end.
    if (sheet >= 0) row[column] = cells.value(sheet);
  }
  return byCaption() ? unguardedCells(row) : row;
}
