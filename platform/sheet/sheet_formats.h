#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/sheet/sheet_reader.h"

// The readers of the two spreadsheet formats behind readFirstSheet(), and
// what they share. Internal to the spreadsheet layer.
namespace sheet::detail {

// The binary workbook's first sheet, whole (it holds at most 65,536 rows).
QList<QStringList> readXls(const QString& path, int rowLimit, RowsBeyond beyond);
// The ".xlsx" workbook's first sheet, row by row, as forEachRow() gives it.
void streamXlsx(const QString& path, int rowLimit, RowsBeyond beyond, const RowVisitor& visit);

class XmlPull;

// The parts of a ".xlsx": the shared texts (escapes decoded), and the rows
// of a sheet, handed to visit in order.
QStringList readSharedStrings(XmlPull& xml, const QString& path);
void streamSheetRows(XmlPull& xml, const QStringList& shared, const QString& path, int rowLimit, RowsBeyond beyond,
                     const RowVisitor& visit);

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
