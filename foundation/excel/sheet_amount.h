#pragma once

#include <QStringView>

#include <optional>

// The whole amount of a spreadsheet cell as people write amounts
// (readAmount in import_door.h, which also says why a cell is none).
// Nothing (an empty optional) for a blank cell and anything that is no
// such amount ("1234.56", "1,5", "5천원"). Pure; thread-safe.
std::optional<qint64> readSheetAmount(QStringView cell);
