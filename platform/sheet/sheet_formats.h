#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

#include "platform/sheet/date_styles.h"
#include "platform/sheet/merged_cells.h"
#include "platform/sheet/sheet_reader.h"

// The readers of the two spreadsheet formats behind readFirstSheet(), and
// what they share. Internal to the spreadsheet layer.
namespace sheet::detail {

// The binary workbook's first sheet, whole (it holds at most 65,536 rows):
// its rows and the 0-based numbers of those it hides.
struct XlsSheet {
  QList<QStringList> rows;
  QSet<int> hiddenRows;
  QMap<int, QString> names;  // of xlsSheetHeads(): each sheet's name by its place
};
XlsSheet readXls(const QString& path, int rowLimit, RowsBeyond beyond, NumberCells numbers);
// The binary workbook's sheets, each with its first rows as typed.
QList<SheetHead> xlsSheetHeads(const QString& path, int rows);
// What the first sheet of the binary workbook held in file shows that its
// cells alone do not tell; none when its container or records are damaged.
// Cells are named by cellKey().
struct XlsMarks {
  QSet<int> hiddenRows;                // 0-based rows it hides
  QList<CellRange> merged;             // its merged ranges
  QHash<quint64, QString> noValue;     // error cells: the error ("#N/A")
  QSet<quint64> clockCells;            // times it shows without seconds
};
inline quint64 cellKey(qint64 row, qint64 column) { return (quint64(row) << 16) | quint64(column); }
std::optional<XlsMarks> xlsSheetMarks(QByteArrayView file);
// The ".xlsx" workbook's sheet-th sheet, row by row, as forEachMarkedRow()
// gives it; its sheets' names and first rows.
void streamXlsx(const QString& path, int rowLimit, RowsBeyond beyond, const MarkedRowVisitor& visit, int sheet,
                NumberCells numbers);
QList<SheetHead> xlsxSheetHeads(const QString& path, int rows);

class XmlPull;

// The parts of a ".xlsx": the shared texts (escapes decoded), and the rows
// of a sheet, handed to visit in order, its texts from shared and its
// number cells of date styles as dates (date_styles.h).
QStringList readSharedStrings(XmlPull& xml, const QString& path);
struct SheetStyles {
  QStringList shared;
  QList<DateForm> dateForms;  // by cell style
  // How number cells are read: Marked puts kNumberMark before each.
  NumberCells numbers = NumberCells::AsShown;
};
// merged: the sheet's merged ranges (merged_cells.h), which the reading
// fills as the sheet shows them.
void streamSheetRows(XmlPull& xml, const SheetStyles& styles, const QString& path, int rowLimit, RowsBeyond beyond,
                     const MarkedRowVisitor& visit, const QList<CellRange>& merged = {});

// Puts text at column of a row's cells, growing them as needed; an empty
// text and columns beyond kMaxColumns are left out.
void placeCell(QStringList& cells, qint64 column, const QString& text);

// The texts of the failures, naming the file.
[[noreturn]] void throwNotSpreadsheet(const QString& path);
[[noreturn]] void throwDamaged(const QString& path);
[[noreturn]] void throwEncrypted(const QString& path);
[[noreturn]] void throwTooManyRows(const QString& path, int rowLimit);
// ceiling names what the file went beyond, such as "한 칸 32,767자".
[[noreturn]] void throwTooLarge(const QString& path, const QString& ceiling);
// A count with thousands separators, as the messages show it.
QString countText(qint64 count);

// A number as the shortest text that reads back the same; whole numbers
// without a fraction.
QString numberText(double value);

}  // namespace sheet::detail
