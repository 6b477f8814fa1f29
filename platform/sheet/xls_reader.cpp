#include "platform/failure.h"
#include "platform/sheet/sheet_formats.h"
#include "platform/sheet/sheet_reader.h"

#include <QFile>

#include <freexl.h>

namespace sheet::detail {
namespace {

// Closes the workbook however the reading ends; freexl wants a close even
// after a failed open.
struct XlsHandle {
  const void* handle = nullptr;
  ~XlsHandle() { freexl_close(handle); }
};

// A compound file whose directory names an encrypted package is a
// password-protected ".xlsx", not a binary workbook.
bool holdsEncryptedPackage(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  static const QByteArray kName = QByteArray::fromRawData(reinterpret_cast<const char*>(u"EncryptedPackage"),
                                                          sizeof(u"EncryptedPackage") - 2);
  constexpr qint64 kChunk = 1 << 20;
  QByteArray tail;
  while (!file.atEnd()) {
    const QByteArray chunk = tail + file.read(kChunk);
    if (chunk.contains(kName)) return true;
    tail = chunk.right(kName.size());
    if (chunk.size() <= tail.size()) break;
  }
  return false;
}

QString cellText(const FreeXL_CellValue& cell) {
  switch (cell.type) {
    case FREEXL_CELL_INT:
      return QString::number(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
      return numberText(cell.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
      return cell.value.text_value ? QString::fromUtf8(cell.value.text_value) : QString();
    default:
      return QString();
  }
}

}  // namespace

QList<QStringList> readXls(const QString& path, int rowLimit) {
  XlsHandle xls;
  const int opened = freexl_open(QFile::encodeName(path).constData(), &xls.handle);
  if (opened != FREEXL_OK) {
    if (holdsEncryptedPackage(path)) throwEncrypted(path);
    if (opened == FREEXL_FILE_NOT_FOUND || opened == FREEXL_INSUFFICIENT_MEMORY)
      throw Failure(Failure::Kind::IoError, QStringLiteral("엑셀 파일을 읽을 수 없습니다: %1").arg(path));
    throwDamaged(path);
  }
  unsigned int password = FREEXL_UNKNOWN;
  if (freexl_get_info(xls.handle, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK &&
      password == FREEXL_BIFF_OBFUSCATED)
    throwEncrypted(path);
  unsigned int sheets = 0;
  if (freexl_get_info(xls.handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0 ||
      freexl_select_active_worksheet(xls.handle, 0) != FREEXL_OK)
    throwDamaged(path);
  unsigned int rowCount = 0;
  unsigned short columnCount = 0;
  if (freexl_worksheet_dimensions(xls.handle, &rowCount, &columnCount) != FREEXL_OK) throwDamaged(path);
  if (rowCount > static_cast<unsigned int>(rowLimit)) throwTooManyRows(path, rowLimit);

  QList<QStringList> rows(rowCount);
  const unsigned short columns = qMin<unsigned short>(columnCount, kMaxColumns);
  for (unsigned int row = 0; row < rowCount; ++row) {
    for (unsigned short column = 0; column < columns; ++column) {
      FreeXL_CellValue cell;
      if (freexl_get_cell_value(xls.handle, row, column, &cell) != FREEXL_OK) throwDamaged(path);
      placeCell(rows, row, column, cellText(cell), path, rowLimit);
    }
  }
  return rows;
}

}  // namespace sheet::detail
