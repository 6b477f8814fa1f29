/*
 * Keeps only the amount of what readAmount returns, without the reason.
 */
#include "foundation/excel/sheet_amount.h"

#include "foundation/excel/import_door.h"

std::optional<qint64> readSheetAmount(QStringView cell) { return readAmount(cell).amount; }
