#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The readers of the two spreadsheet formats behind readFirstSheet(), and
// what they share. Internal to the spreadsheet layer.
namespace sheet::detail {

QList<QStringList> readXls(const QString& path, int rowLimit);
QList<QStringList> readXlsx(const QString& path, int rowLimit);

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

// A number as the shortest text that reads back the same; whole numbers
// without a fraction.
QString numberText(double value);

}  // namespace sheet::detail
