/*
 * Maps a sheet's columns to the ledger's. setCaptionRow works out the map from the first row,
 * inColumnOrder uses it to rearrange a row, and an empty map means reading by position.
 */
#include "organiser/exchange/sheet_columns.h"

void SheetColumns::setCaptionRow(const QList<ExportField>& columns, const QStringList& captions) {
  m_sheetColumn.clear();
  QList<int> sheetColumn(columns.size(), -1);
  bool any = false;
  for (qsizetype sheet = 0; sheet < captions.size(); ++sheet) {
    const QString caption = captions[sheet].trimmed();
    if (caption.isEmpty()) continue;
    qsizetype column = 0;
    while (column < columns.size() && columns[column].caption != caption) ++column;
    // The map was cleared at the start, so one foreign caption leaves the sheet read by position.
    if (column == columns.size()) return;  // not the export's caption row
    sheetColumn[column] = static_cast<int>(sheet);
    any = true;
  }
  // For columns A, B, C and a sheet captioned B, A this is 1, 0, -1.
  if (any) m_sheetColumn = sheetColumn;
}

QStringList SheetColumns::inColumnOrder(const QStringList& cells, qsizetype columnCount) const {
  QStringList row(columnCount);
  for (qsizetype column = 0; column < columnCount; ++column) {
    const int sheet = m_sheetColumn.isEmpty() ? static_cast<int>(column) : m_sheetColumn.value(column, -1);
    if (sheet >= 0) row[column] = cells.value(sheet);
  }
  return row;
}
