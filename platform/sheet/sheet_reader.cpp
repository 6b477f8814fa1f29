/*
 * Tells the two spreadsheet formats apart by their first bytes and hands the rows of a sheet to a
 * visitor. readFirstSheet() collects through forEachRow(), which wraps forEachMarkedRow(), where
 * the format decides which reader runs. The helpers in detail place cells, word the failures and
 * turn numbers into text for the readers behind it.
 */
#include "platform/sheet/sheet_reader.h"

#include "platform/failure.h"
#include "platform/sheet/sheet_formats.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cmath>

namespace sheet {

// A cell holding the mark alone gives an empty text too, the same answer as a cell without it.
QString noValueCell(QStringView cell) {
  return cell.startsWith(QChar(kNoValueMark)) ? cell.sliced(1).toString() : QString();
}

QString numberCell(QStringView cell) {
  return cell.startsWith(QChar(kNumberMark)) ? cell.sliced(1).toString() : QString();
}

// Only the number mark is taken off; a cell that starts with kNoValueMark keeps it.
QString withoutNumberMark(const QString& cell) {
  return cell.startsWith(QChar(kNumberMark)) ? cell.sliced(1) : cell;
}

namespace detail {

void placeCell(QStringList& cells, qint64 column, const QString& text) {
  // Leaving before the growth below keeps a row only as long as its last filled cell: an empty
  // text at column 9 must not lengthen a row of 3 cells.
  if (column >= kMaxColumns || text.isEmpty()) return;
  while (cells.size() <= column) cells.append(QString());
  cells[column] = text;
}

void throwNotSpreadsheet(const QString& path) {
  throw Failure(Failure::Kind::Corruption,
                QStringLiteral("엑셀 파일이 아니어서 읽을 수 없습니다: %1").arg(QFileInfo(path).fileName()));
}

void throwDamaged(const QString& path) {
  throw Failure(Failure::Kind::Corruption,
                QStringLiteral("엑셀 파일이 손상되어 읽을 수 없습니다: %1").arg(QFileInfo(path).fileName()));
}

void throwEncrypted(const QString& path) {
  throw Failure(Failure::Kind::InvalidArgument,
                QStringLiteral("암호가 걸린 엑셀 파일은 읽을 수 없습니다. 암호를 풀고 다시 저장하십시오: %1")
                    .arg(QFileInfo(path).fileName()));
}

void throwTooManyRows(const QString& path, int rowLimit) {
  throw Failure(Failure::Kind::InvalidArgument, QStringLiteral("엑셀 파일의 행이 %1개를 넘어서 읽을 수 없습니다: %2")
                                                    .arg(countText(rowLimit), QFileInfo(path).fileName()));
}

void throwTooLarge(const QString& path, const QString& ceiling) {
  throw Failure(Failure::Kind::InvalidArgument,
                QStringLiteral("엑셀 파일이 너무 커서 읽을 수 없습니다 (한도: %1): %2")
                    .arg(ceiling, QFileInfo(path).fileName()));
}

QString countText(qint64 count) { return QLocale(QLocale::Korean, QLocale::SouthKorea).toString(count); }

// 5.0 becomes "5" and 3.25 stays "3.25". Below 1e15 a whole double fits qint64 exactly; the bound
// also keeps the cast defined, since converting a double outside the range of qint64 is undefined
// behavior. Larger values, infinities and NaN take the general form.
QString numberText(double value) {
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
    return QString::number(static_cast<qint64>(value));
  return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

}  // namespace detail

namespace {

enum class Format { Xls, Xlsx };

// The format of the file at path, told by its content.
Format formatOf(const QString& path) {
  QFile file(path);
  if (!file.exists())
    throw Failure(Failure::Kind::NotFound,
                  QStringLiteral("엑셀 파일이 없습니다: %1").arg(QFileInfo(path).fileName()));
  if (!file.open(QIODevice::ReadOnly))
    throw Failure(Failure::Kind::IoError,
                  QStringLiteral("엑셀 파일을 열 수 없습니다: %1").arg(QFileInfo(path).fileName()));
  // A file shorter than 8 bytes gives a shorter array, and an empty one matches neither signature
  // and is refused as no spreadsheet.
  const QByteArray magic = file.read(8);
  // The binary workbook (and a password-protected ".xlsx", which is stored in
  // the same compound container) starts with the compound-file signature.
  static const QByteArray kCompound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  if (magic == kCompound) return Format::Xls;
  if (magic.startsWith("PK\x03\x04")) return Format::Xlsx;
  // Does not return, so the function needs no value here.
  detail::throwNotSpreadsheet(path);
}

}  // namespace

void forEachMarkedRow(const QString& path, const MarkedRowVisitor& visit, int rowLimit, RowsBeyond beyond, int sheet,
                      NumberCells numbers) {
  if (formatOf(path) == Format::Xlsx) return detail::streamXlsx(path, rowLimit, beyond, visit, sheet, numbers);
  // Checked before readXls(), so a later sheet is refused without reading the workbook.
  if (sheet != 0)
    throw Failure(Failure::Kind::InvalidArgument,
                  QStringLiteral("엑셀 97-2003 파일(.xls)은 첫 시트만 읽을 수 있습니다. 자료가 든 시트를 첫 시트로 "
                                 "옮기거나 .xlsx 파일로 저장하십시오: %1")
                      .arg(QFileInfo(path).fileName()));
  // The whole sheet is in memory before the first visit, so a failure of this reader comes before
  // any row is handed on, unlike with the streamed format above.
  const detail::XlsSheet xls = detail::readXls(path, rowLimit, beyond, numbers);
  for (int row = 0; row < xls.rows.size(); ++row)
    if (!visit(row, xls.rows[row], xls.hiddenRows.contains(row))) return;
}

QList<SheetHead> sheetHeads(const QString& path, int rows) {
  return formatOf(path) == Format::Xlsx ? detail::xlsxSheetHeads(path, rows) : detail::xlsSheetHeads(path, rows);
}

void forEachRow(const QString& path, const RowVisitor& visit, int rowLimit, RowsBeyond beyond) {
  // The lambda holds visit by reference, which is enough because the rows are visited before this
  // call returns.
  forEachMarkedRow(
      path, [&visit](int row, const QStringList& cells, bool) { return visit(row, cells); }, rowLimit, beyond);
}

// A failure midway leaves by exception and the rows gathered so far are lost, so a caller never
// gets a partial list in place of an error.
QList<QStringList> readFirstSheet(const QString& path, int rowLimit, RowsBeyond beyond) {
  QList<QStringList> rows;
  forEachRow(
      path,
      [&rows](int, const QStringList& cells) {
        rows.append(cells);
        return true;
      },
      rowLimit, beyond);
  return rows;
}

}  // namespace sheet
