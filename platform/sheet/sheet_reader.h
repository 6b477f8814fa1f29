#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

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
// - ".xlsx": shared and inline texts with the format's escapes decoded
//   ("_x000D_" is CR), numbers exactly as the file writes them, but those
//   of a date or time style read as the ".xls" dates and times are,
//   booleans as "TRUE"/"FALSE", the cached value of a formula.
//
// Cells beyond kMaxColumns columns are left out.
//
// Both read a cell as the sheet shows it: a merged range's value (that of
// its first cell) in every cell it covers; a time of a style without
// seconds as "hh:mm". A cell that shows no value the file holds, an error
// ("#N/A", "#DIV/0!") or a formula whose value the file does not hold (as
// report generators write them, never calculated), is read as
// kNoValueMark followed by what the file holds instead ("#N/A",
// "=SUM(A1:A3)"): whoever stores cells refuses it by name (noValueCell()).
// A number cell reads as its number; asked to (NumberCells::Marked), the
// reading puts kNumberMark before it, so that a reader can tell a number a
// spreadsheet made of what was typed ("01099998888" typed into a General
// cell is the number 1099998888) from a text of the same digits.
// Rows after the last one holding something are not rows of the sheet,
// whatever its used range says: a sheet formatted down to its last row
// has only the rows holding something and those between them.
//
// A ".xlsx" is read in pieces, never inflated whole, and is refused as too
// large (InvalidArgument, naming the ceiling) when it holds more than
// kMaxSharedStrings shared texts or kMaxSharedChars characters in them, a
// row of more than kMaxCellsPerRow cells, a cell of more than kMaxCellChars
// characters, or a part that inflates beyond kMaxPartBytes.
//
// Either format is refused as too large (InvalidArgument, naming the
// ceilings) when its cells as read hold more than kMaxSheetChars characters
// (a merged range's value counted in every cell it covers, one text as
// often as cells show it), or when its merged ranges would place more than
// kMaxMergedChars (rows x columns x the value's characters, summed over
// the ranges): a range is judged as its first row passes, before a cell it
// covers is handed on, so a small file that claims a sheet of copies is
// refused at once, whoever keeps what it reads.
//
// A ".xls" is read in a child process under a memory and time limit, so a
// damaged file that upsets the reader costs that process only: whatever
// ends it early is a damaged file.
//
// Failures throw Failure with a message for the user naming the file:
// - NotFound: there is no such file;
// - IoError: it cannot be read;
// - Corruption: it is not a spreadsheet, or it is damaged;
// - InvalidArgument: it is protected by a password, or its first sheet has
//   more than rowLimit rows (with RowsBeyond::Refuse), or it is too large.
//
// With RowsBeyond::Stop the reading ends at rowLimit rows instead, and the
// first rowLimit rows are returned.
//
// The default row limit is the rows of the largest sheet an ".xlsx" holds,
// so every sheet this program writes is read whole.
//
// Stateless and thread-safe.
namespace sheet {

// The first character of a cell that shows no value: a noncharacter, which
// no text of a sheet holds.
inline constexpr char16_t kNoValueMark = u'\uFDD0';
// What a cell that shows no value holds instead ("#N/A", "=SUM(A1:A3)");
// empty for any other cell.
QString noValueCell(QStringView cell);

// The first character of a number cell read with NumberCells::Marked: a
// noncharacter, which no text of a sheet holds, then the number as read
// ("1099998888"). Cells of a date or time style are dates and times, not
// numbers, and are never marked.
inline constexpr char16_t kNumberMark = u'\uFDD1';
enum class NumberCells { AsShown, Marked };
// The number a cell read with its mark holds ("1099998888"); empty for any
// other cell.
QString numberCell(QStringView cell);
// The cell as the sheet shows it: a number without its mark, any other
// cell as it is.
QString withoutNumberMark(const QString& cell);

constexpr int kDefaultRowLimit = 1048576;
constexpr int kMaxColumns = 256;
constexpr int kMaxCellsPerRow = 16384;
constexpr int kMaxCellChars = 32767;
constexpr int kMaxSharedStrings = 2097152;
constexpr qint64 kMaxSharedChars = 33554432;
constexpr qint64 kMaxPartBytes = qint64(512) << 20;
constexpr qint64 kMaxSheetChars = qint64(1) << 27;
constexpr qint64 kMaxMergedChars = qint64(1) << 24;

enum class RowsBeyond { Refuse, Stop };

QList<QStringList> readFirstSheet(const QString& path, int rowLimit = kDefaultRowLimit,
                                  RowsBeyond beyond = RowsBeyond::Refuse);

// Takes one row of a sheet: its 0-based number and its cells (as
// readFirstSheet() gives them); false stops the reading.
using RowVisitor = std::function<bool(int row, const QStringList& cells)>;

// The rows of the first sheet as readFirstSheet() reads them, handed to
// visit one at a time in order (rows the sheet leaves out as empty rows),
// so a large sheet is never held whole: an ".xlsx" is read as it is
// inflated. The failures are readFirstSheet()'s; one met in the middle of
// the sheet comes after the rows before it were visited.
void forEachRow(const QString& path, const RowVisitor& visit, int rowLimit = kDefaultRowLimit,
                RowsBeyond beyond = RowsBeyond::Refuse);

// Takes one row as RowVisitor does, and whether the sheet hides it: a row
// the user or a filter hid (".xlsx": hidden="1" or a height of zero; ".xls":
// the row's height-zero flag). Rows the sheet leaves out are not hidden.
using MarkedRowVisitor = std::function<bool(int row, const QStringList& cells, bool hidden)>;

// forEachRow(), telling each row's visit whether the sheet hides it; of an
// ".xlsx", the sheet-th sheet in the workbook's order (0: the first, as
// sheetHeads() lists them). Of an ".xls" only the first sheet is read: a
// later one is refused (InvalidArgument, naming the file). With
// NumberCells::Marked, number cells come marked (kNumberMark).
void forEachMarkedRow(const QString& path, const MarkedRowVisitor& visit, int rowLimit = kDefaultRowLimit,
                      RowsBeyond beyond = RowsBeyond::Refuse, int sheet = 0,
                      NumberCells numbers = NumberCells::AsShown);

// A sheet of a workbook: its name and its first rows, as forEachRow() reads
// them.
struct SheetHead {
  QString name;
  QList<QStringList> rows;
};

// The sheets of the file at path in the workbook's order, each with its
// first rows (at most rows of them, a row the sheet leaves out empty) as
// typed (a merged range is not looked for). The failures are forEachRow()'s.
QList<SheetHead> sheetHeads(const QString& path, int rows = 1);

}  // namespace sheet
