#pragma once

#include <QString>
#include <QStringList>

#include "platform/sheet/merged_cells.h"
#include "platform/sheet/sheet_reader.h"

// What a sheet's rows hold as they are read, against the ceilings on what
// a small file may claim to show (sheet_reader.h: kMaxSheetCells,
// kMaxSheetChars, kMaxMergedChars). A merged range is judged by all it will
// place as soon as its first row passes, so a range over the whole sheet is
// refused before one covered row is handed on. Internal to the spreadsheet
// layer; used by both readers. Not thread-safe.
namespace sheet::detail {

// The ceilings a sheet's rows are read under: sheet_reader.h's, unless the
// reader is given others.
struct SheetCeilings {
  qint64 cells = kMaxSheetCells;
  qint64 characters = kMaxSheetChars;
  qint64 mergedCharacters = kMaxMergedChars;
};

class ShownSize {
 public:
  explicit ShownSize(const SheetCeilings& ceilings = {}) : m_ceilings(ceilings) {}

  // Counts a cell the file writes, empty or beyond the columns read; false
  // once they pass the ceiling on cells.
  bool addCell() { return ++m_cells <= m_ceilings.cells; }
  // Counts a row as read, its merged cells filled by merges; false once the
  // rows counted so far, or what merges' ranges place, pass a ceiling.
  bool add(const QStringList& cells, const MergedCells& merges);

  // The ceilings, as a refusal names them: those on characters, and the
  // one on cells.
  QString charactersCeiling() const;
  QString cellsCeiling() const;

 private:
  SheetCeilings m_ceilings;
  qint64 m_cells = 0;
  qint64 m_characters = 0;
};

}  // namespace sheet::detail
