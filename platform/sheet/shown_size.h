#pragma once

#include <QString>
#include <QStringList>

#include "platform/sheet/merged_cells.h"

// What a sheet's rows hold as they are read, against the ceilings on what
// a small file may claim to show (sheet_reader.h: kMaxSheetChars,
// kMaxMergedChars). A merged range is judged by all it will place as soon
// as its first row passes, so a range over the whole sheet is refused
// before one covered row is handed on. Internal to the spreadsheet layer;
// used by both readers. Not thread-safe.
namespace sheet::detail {

class ShownSize {
 public:
  // Counts a row as read, its merged cells filled by merges; false once the
  // rows counted so far, or what merges' ranges place, pass a ceiling.
  bool add(const QStringList& cells, const MergedCells& merges);

 private:
  qint64 m_characters = 0;
};

// The ceilings ShownSize keeps, as a refusal names them.
QString shownSizeCeiling();

}  // namespace sheet::detail
