#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Reads the first sheet of a spreadsheet file into rows of cell texts, the
// way the import grid shows them: spreadsheet row 1 is rows[0] and column A
// is rows[r][0]. Rows are as long as their last filled cell (shorter rows
// are not padded); rows without any filled cell inside the sheet are empty
// lists, so row numbers stay those of the sheet.
//
// Formats, told apart by their content, not by their file name ending:
// - ".xls" (the binary workbook): texts as stored, numbers as the shortest
//   text that reads back the same (integers without ".0"), dates and times
//   as "YYYY-MM-DD", "YYYY-MM-DD hh:mm:ss" and "hh:mm:ss".
// - ".xlsx": shared and inline texts, numbers exactly as the file writes
//   them (a date stored as a serial number stays that number), booleans as
//   "TRUE"/"FALSE", the cached value of a formula.
//
// Cells beyond kMaxColumns columns are left out.
//
// Failures throw Failure with a message for the user naming the file:
// - NotFound: there is no such file;
// - IoError: it cannot be read;
// - Corruption: it is not a spreadsheet, or it is damaged;
// - InvalidArgument: it is protected by a password, or its first sheet has
//   more than rowLimit rows.
//
// Stateless and thread-safe.
namespace sheet {

constexpr int kDefaultRowLimit = 65536;
constexpr int kMaxColumns = 256;

QList<QStringList> readFirstSheet(const QString& path, int rowLimit = kDefaultRowLimit);

}  // namespace sheet
