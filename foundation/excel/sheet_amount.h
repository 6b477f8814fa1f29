#pragma once

#include <QStringView>

#include <optional>

// The whole amount of a spreadsheet cell as people write amounts: blanks
// around it, a leading "-", thousands separators (","), a currency sign
// before it ("₩", "￦", "\") or "원" after it, and a fraction of zeros only
// (what a number cell of a whole amount reads as). Nothing (an empty
// optional) for a blank cell, a fraction that is not zero ("1234.56"),
// anything else that is not such an amount ("5천원", "12a3") and an amount
// beyond 18 digits. Pure; thread-safe.
std::optional<qint64> readSheetAmount(QStringView cell);
