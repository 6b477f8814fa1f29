#pragma once

#include <QList>
#include <QStringView>

// What a column of an exported sheet holds: texts (codes, names, phone
// numbers, dates: every cell exactly as given) or amounts (number cells a
// sheet can sum). See sheet_writer.h.
namespace sheet {

enum class CellKind { Text, Number };
// The kind of each column, from column A on.
using ColumnKinds = QList<CellKind>;

// Whether text is a plain number that a number cell holds and reads back
// as the same amount ("5500", "-20000", "5,500", "3.25"; no leading zeros,
// no trailing fraction zeros, at most 15 digits). grouped, when given,
// tells whether it is written with thousands separators.
bool isPlainNumber(QStringView text, bool* grouped = nullptr);

}  // namespace sheet
