/*
 * Turns the text cells of an imported sheet into the stored form of a memo, date, time or amount,
 * leaving the reading to shared import routines and passing on a refusal as no value.
 */
#include "organiser/exchange/sheet_cells.h"

#include "foundation/excel/import_door.h"
#include "foundation/excel/sheet_amount.h"
#include "foundation/routines/text_routines.h"

QString sheetMemo(const QString& cell, bool ownExport) {
  return ownExport ? cell : xCrLfLines(cell);
}

std::optional<QString> sheetDate(const QString& cell) {
  const DoorValue date = throughDoor({DoorKind::Date}, cell);
  if (!date.ok()) return std::nullopt;
  return date.value;
}

std::optional<QString> sheetTime(const QString& cell) {
  const DoorValue time = throughDoor({DoorKind::Time}, cell);
  if (!time.ok()) return std::nullopt;
  return time.value;
}

std::optional<qint64> sheetAmount(const QString& cell) {
  // The trim makes a cell of mere spaces count as 0 too.
  if (cell.trimmed().isEmpty()) return 0;
  return readSheetAmount(cell);
}
