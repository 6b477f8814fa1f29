#include "organiser/exchange/sheet_cells.h"

#include "foundation/excel/import_door.h"
#include "foundation/excel/sheet_amount.h"
#include "foundation/routines/text_routines.h"

#include <algorithm>

namespace {

// Whether text holds nothing but blanks and the given separators.
bool onlySeparators(const QString& text, QStringView separators) {
  return std::all_of(text.cbegin(), text.cend(), [separators](QChar c) { return c.isSpace() || separators.contains(c); });
}

}  // namespace

QString sheetMemo(const QString& cell, bool ownExport) {
  return ownExport ? cell : xCrLfLines(cell);
}

std::optional<QString> sheetDate(const QString& cell) {
  const DoorValue date = throughDoor({DoorKind::Date}, cell);
  if (!date.ok()) return std::nullopt;
  return date.value;
}

QString sheetTime(const QString& cell) {
  const QString time = cell.startsWith(u'"') ? cell.mid(1, 5) : cell.trimmed();
  return onlySeparators(time, u":") ? QString() : time;
}

std::optional<qint64> sheetAmount(const QString& cell) {
  if (cell.trimmed().isEmpty()) return 0;
  return readSheetAmount(cell);
}
