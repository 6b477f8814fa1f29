#pragma once

#include "foundation/excel/caption_columns.h"
#include "foundation/excel/export_rows.h"

#include <QList>
#include <QStringList>

#include <optional>

// Reading a ledger's own export back by its caption row, whichever of its
// columns the user kept, added or moved (caption_columns.h).
class SheetColumns {
 public:
  // When captions (a sheet's caption row) holds a caption of columns, the
  // columns are read where those captions stand; otherwise in their own
  // order. Failure(InvalidArgument), naming them, when a sheet read by its
  // captions lacks one of the required columns (their indices in columns).
  void setCaptionRow(const QList<ExportField>& columns, const QStringList& captions, const QList<int>& required);
  // Whether captions would be read as the caption row of an export of
  // columns (SheetImport::ownCaptions).
  static bool isCaptionRow(const QList<ExportField>& columns, const QStringList& captions) {
    return CaptionColumns(fieldCaptions(columns), captions).byCaption();
  }

  // The cells of a sheet row in the columns' order; a column the sheet
  // lacks is blank. Of a sheet read by its captions, the export's own, each
  // cell loses the guard the export put before a formula-like text
  // (unguardedCells), so it is compared and stored as the table held it.
  QStringList inColumnOrder(const QStringList& cells, qsizetype columnCount) const;
  // Whether the sheet holds column (every column of a sheet read in order).
  bool brought(int column) const { return sheetColumn(column) >= 0; }
  // The sheet column (0 for A) that fills column, or -1: of a sheet read in
  // order, the column of its place.
  int sheetColumn(int column) const { return byCaption() ? m_captions->sheetColumn(column) : column; }
  // Whether the sheet is read by its captions: an export of the columns.
  bool byCaption() const { return m_captions && m_captions->byCaption(); }
  // The sheet's columns no column takes ("F열 '메모'").
  QStringList ignored() const { return m_captions ? m_captions->ignored() : QStringList(); }

 private:
  std::optional<CaptionColumns> m_captions;
};
