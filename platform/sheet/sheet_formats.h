#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

#include "platform/sheet/date_styles.h"
#include "platform/sheet/sheet_reader.h"

// The readers of the two spreadsheet formats behind readFirstSheet(), and
// what they share. Internal to the spreadsheet layer.
namespace sheet::detail {

// The binary workbook's first sheet, whole (it holds at most 65,536 rows):
// its rows and the 0-based numbers of those it hides.
struct XlsSheet {
  QList<QStringList> rows;
  QSet<int> hiddenRows;
};
XlsSheet readXls(const QString& path, int rowLimit, RowsBeyond beyond);
// The 0-based numbers of the rows the first sheet of the binary workbook
// held in file hides; none when its container or records are damaged.
std::optional<QSet<int>> xlsHiddenRows(QByteArrayView file);
// The ".xlsx" workbook's sheet-th sheet, row by row, as forEachMarkedRow()
// gives it; its sheets' names and first rows.
void streamXlsx(const QString& path, int rowLimit, RowsBeyond beyond, const MarkedRowVisitor& visit, int sheet);
QList<SheetHead> xlsxSheetHeads(const QString& path);

class XmlPull;

// The parts of a ".xlsx": the shared texts (escapes decoded), and the rows
// of a sheet, handed to visit in order, its texts from shared and its
// number cells of date styles as dates (date_styles.h).
QStringList readSharedStrings(XmlPull& xml, const QString& path);
struct SheetStyles {
  QStringList shared;
  QList<DateForm> dateForms;  // by cell style
};
void streamSheetRows(XmlPull& xml, const SheetStyles& styles, const QString& path, int rowLimit, RowsBeyond beyond,
                     const MarkedRowVisitor& visit);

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
