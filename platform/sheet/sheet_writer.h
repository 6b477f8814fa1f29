#pragma once

#include "platform/sheet/cell_kind.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Writes rows of cell texts as the first sheet of an ".xlsx" workbook:
// rows[0] becomes spreadsheet row 1, rows[r][0] column A.
//
// A cell is written as text, so leading zeros, dates and codes stay
// exactly as given ("007", "2024-01-05", "=A1" are texts, never numbers or
// formulas), unless its column's kind is CellKind::Number and its text is,
// blanks around it aside, a plain number ("5500", "-20000", "5,500",
// "3.25"; see isPlainNumber()): then it is a number cell, shown with thousands
// separators and the text's fraction digits, which a sheet can sum and
// which reads back as the same amount. Any other text in a number column
// stays text. Columns beyond the kinds given are text.
//
// Line breaks in a text read back as written (CR LF, CR and LF alike), and
// a text with LF is shown on several lines. Control characters other than
// tab, LF and CR, which the format cannot carry, are left out; a text that
// looks like one of the format's escapes ("_x000D_") reads back as written. Cells get thin
// borders; columns are as wide as their widest text (capped). Empty texts
// leave the cell empty.
//
// The workbook is written under a temporary name in the target's folder and
// renamed to path only when complete; an existing file at path is replaced
// then, and not before. On any failure, or when progress throws, nothing is
// left behind and a file that stood at path stays as it was.
//
// progress, when given, is called after each row with the number of rows
// written so far; an exception it throws ends the writing and passes on.
//
// Throws Failure:
// - IoError naming the file when it cannot be written (folder missing or
//   read-only, disk full);
// - InvalidArgument for a cell longer than kMaxCellLength characters, or
//   more than kMaxWriteRows rows or kMaxWriteColumns columns.
//
// Stateless and thread-safe.
namespace sheet {

constexpr int kMaxCellLength = 32767;
constexpr int kMaxWriteRows = 1048576;
constexpr int kMaxWriteColumns = 16384;

using WriteProgress = std::function<void(int rowsWritten)>;

void writeXlsx(const QString& path, const QList<QStringList>& rows, const WriteProgress& progress = {},
               const ColumnKinds& kinds = {});

}  // namespace sheet
