#pragma once

#include <QString>

#include <optional>

// Reading the cells of an imported sheet as the values the ledgers store.

// The date of a cell as "YYYY.MM.DD": a date cell of a ".xlsx" (its serial
// day number, 1 being 1900-01-01) or of a ".xls" ("YYYY-MM-DD", a time
// after it ignored), or a date text as xNormalizeDate reads it. An empty
// date (blank, or only separators such as ".  .") gives "". Anything that
// is not a day of the calendar ("2025.13.45", "abc") gives nothing.
std::optional<QString> sheetDate(const QString& cell);

// The time of a cell as stored, "HH:MM", as the import door reads a time
// (DoorKind::Time in import_door.h): "" for an empty time, nothing for
// what is no time of a day ("25:61", "9시").
std::optional<QString> sheetTime(const QString& cell);

// The memo of a cell as the book stores it. A sheet of the book's own
// export (ownExport) brings it back as it was stored, line breaks of every
// kind (CR LF, CR, LF) as they were; in any other sheet a line break (LF,
// as a spreadsheet program breaks a cell's lines, or CR LF) becomes CR LF,
// as the memo edits store one.
QString sheetMemo(const QString& cell, bool ownExport);

// The whole amount of a cell as readSheetAmount reads it ("-1,200원",
// "₩5,000", "300.0"); a blank cell is 0. Anything else ("abc", "1.5",
// "12a3") gives nothing.
std::optional<qint64> sheetAmount(const QString& cell);
