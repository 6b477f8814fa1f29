#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/sheet/sheet_reader.h"

// The readers of the two spreadsheet formats behind readFirstSheet(), and
// what they share. Internal to the spreadsheet layer.
namespace sheet::detail {

QList<QStringList> readXls(const QString& path, int rowLimit, RowsBeyond beyond);
QList<QStringList> readXlsx(const QString& path, int rowLimit, RowsBeyond beyond);

class XmlPull;

// The parts of a ".xlsx": the shared texts, and the rows of a sheet.
QStringList readSharedStrings(XmlPull& xml, const QString& path);
QList<QStringList> readSheetRows(XmlPull& xml, const QStringList& shared, const QString& path, int rowLimit,
                                 RowsBeyond beyond);

// Puts text at (row, column) of rows, growing them as needed; cells beyond
// kMaxColumns are left out. Throws the row-limit failure for a row at or
// beyond rowLimit.
void placeCell(QList<QStringList>& rows, qint64 row, qint64 column, const QString& text, const QString& path,
               int rowLimit);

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
