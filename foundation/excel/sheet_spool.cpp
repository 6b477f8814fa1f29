/*
 * Packs sheet rows into a compact byte stream and unpacks them again. The writer gathers rows in
 * memory and passes them to the file in chunks; the reader refills its own buffer from the file
 * and rebuilds one row per call. Both sides must agree on the order of the numbers, since nothing
 * in the stream labels them. finish() has to run before a reader opens the file, or the rows still
 * buffered are absent from it.
 */
#include "foundation/excel/sheet_spool.h"

#include "platform/failure.h"

#include <cstring>

namespace {

using namespace Qt::StringLiterals;

// A row is its number, its count of cells and its count of filled cells,
// then each filled cell as its column, its length in UTF-16 units and those
// units.
constexpr qsizetype kSpoolChunk = 1 << 20;

}  // namespace

void throwSheetSpoolFailure(const QString& path) {
  throw Failure(Failure::Kind::IoError, u"엑셀 자료를 임시 파일에 담을 수 없습니다: "_s + path);
}

SheetSpoolWriter::SheetSpoolWriter(QFile& file) : m_file(file) { m_buffer.reserve(kSpoolChunk + 4096); }

// Row 5 with the cells "", "AB", "" becomes the numbers 5, 3, 1, 1, 2 and then four bytes of text:
// 24 bytes in all.
void SheetSpoolWriter::add(int row, const QStringList& cells) {
  qint32 filled = 0;
  for (const QString& cell : cells) filled += !cell.isEmpty();
  addNumber(row);
  addNumber(qint32(cells.size()));
  addNumber(filled);
  for (qsizetype column = 0; column < cells.size(); ++column) {
    const QString& cell = cells[column];
    if (cell.isEmpty()) continue;
    addNumber(qint32(column));
    addNumber(qint32(cell.size()));
    m_buffer.append(reinterpret_cast<const char*>(cell.utf16()), cell.size() * qsizetype(sizeof(char16_t)));
  }
  if (m_buffer.size() >= kSpoolChunk) write();
}

void SheetSpoolWriter::finish() {
  write();
  if (!m_file.flush()) throwSheetSpoolFailure(m_file.fileName());
}

void SheetSpoolWriter::addNumber(qint32 number) {
  m_buffer.append(reinterpret_cast<const char*>(&number), sizeof number);
}

void SheetSpoolWriter::write() {
  if (m_file.write(m_buffer) != m_buffer.size()) throwSheetSpoolFailure(m_file.fileName());
  m_buffer.clear();
}

SheetSpoolReader::SheetSpoolReader(const QString& path) : m_file(path) {
  if (!m_file.open(QIODevice::ReadOnly)) throwSheetSpoolFailure(path);
}

bool SheetSpoolReader::next(int& row, QStringList& cells) {
  // Running out of bytes here, where a row would begin, is the normal end; running out further
  // into a row throws.
  if (!has(sizeof(qint32))) return false;
  row = number();
  const qint32 count = number();
  const qint32 filled = number();
  if (count < 0 || filled < 0 || filled > count) throwSheetSpoolFailure(m_file.fileName());
  cells.clear();
  // Columns the spool does not mention stay empty strings from this resize.
  cells.resize(count);
  for (qint32 i = 0; i < filled; ++i) {
    const qint32 column = number();
    const qint32 length = number();
    const qsizetype bytes = qsizetype(length) * qsizetype(sizeof(char16_t));
    // The bounds are tested before has(), so it never gets a negative size and no cell outside the
    // row is written.
    if (column < 0 || column >= count || length < 0 || !has(bytes)) throwSheetSpoolFailure(m_file.fileName());
    cells[column] = QString(reinterpret_cast<const QChar*>(m_buffer.constData() + m_pos), length);
    m_pos += bytes;
  }
  return true;
}

// Whether bytes more are there to read, reading on as needed.
bool SheetSpoolReader::has(qsizetype bytes) {
  if (m_buffer.size() - m_pos >= bytes) return true;
  // Bytes already consumed are dropped and the unread tail moves to the front, so offsets into the
  // buffer from before this call no longer hold.
  m_buffer.remove(0, m_pos);
  m_pos = 0;
  while (m_buffer.size() < bytes) {
    const qsizetype kept = m_buffer.size();
    m_buffer.resize(kept + qMax(kSpoolChunk, bytes - kept));
    const qint64 got = m_file.read(m_buffer.data() + kept, m_buffer.size() - kept);
    if (got < 0) throwSheetSpoolFailure(m_file.fileName());
    m_buffer.resize(kept + qsizetype(got));
    if (got == 0) return false;
  }
  return true;
}

qint32 SheetSpoolReader::number() {
  if (!has(sizeof(qint32))) throwSheetSpoolFailure(m_file.fileName());
  qint32 value;
  // Copied rather than cast, because text of odd length leaves the next number off a four-byte
  // boundary.
  std::memcpy(&value, m_buffer.constData() + m_pos, sizeof value);
  m_pos += sizeof value;
  return value;
}
