#include "foundation/excel/loaded_sheet.h"

#include "foundation/excel/caption_columns.h"
#include "foundation/excel/import_batch.h"
#include "platform/failure.h"
#include "platform/sheet/sheet_reader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstring>

namespace {

using namespace Qt::StringLiterals;

// The spool holds each row as its number and its count of cells, then each
// cell as its length in UTF-16 units and those units, every number a
// native qint32: written and read back on the same PC by the same program.
constexpr qsizetype kSpoolChunk = 1 << 20;

[[noreturn]] void throwSpoolFailure(const QString& path) {
  throw Failure(Failure::Kind::IoError, u"엑셀 자료를 임시 파일에 담을 수 없습니다: "_s + path);
}

class SpoolWriter {
 public:
  explicit SpoolWriter(QFile& file) : m_file(file) { m_buffer.reserve(kSpoolChunk + 4096); }

  void add(int row, const QStringList& cells) {
    addNumber(row);
    addNumber(qint32(cells.size()));
    for (const QString& cell : cells) {
      addNumber(qint32(cell.size()));
      m_buffer.append(reinterpret_cast<const char*>(cell.utf16()), cell.size() * qsizetype(sizeof(char16_t)));
    }
    if (m_buffer.size() >= kSpoolChunk) flush();
  }
  void flush() {
    if (m_file.write(m_buffer) != m_buffer.size()) throwSpoolFailure(m_file.fileName());
    m_buffer.clear();
  }

 private:
  void addNumber(qint32 number) { m_buffer.append(reinterpret_cast<const char*>(&number), sizeof number); }

  QFile& m_file;
  QByteArray m_buffer;
};

// Reads the spool back in chunks.
class SpoolReader {
 public:
  explicit SpoolReader(const QString& path) : m_file(path) {
    if (!m_file.open(QIODevice::ReadOnly)) throwSpoolFailure(path);
  }

  // The next row; false at the end of the spool.
  bool next(int& row, QStringList& cells) {
    if (!has(sizeof(qint32))) return false;
    row = number();
    const qint32 count = number();
    cells.clear();
    cells.reserve(count);
    for (qint32 i = 0; i < count; ++i) {
      const qint32 length = number();
      const qsizetype bytes = qsizetype(length) * qsizetype(sizeof(char16_t));
      if (length < 0 || !has(bytes)) throwSpoolFailure(m_file.fileName());
      cells.append(QString(reinterpret_cast<const QChar*>(m_buffer.constData() + m_pos), length));
      m_pos += bytes;
    }
    return true;
  }

 private:
  // Whether bytes more are there to read, reading on as needed.
  bool has(qsizetype bytes) {
    if (m_buffer.size() - m_pos >= bytes) return true;
    m_buffer.remove(0, m_pos);
    m_pos = 0;
    while (m_buffer.size() < bytes) {
      const qsizetype kept = m_buffer.size();
      m_buffer.resize(kept + qMax(kSpoolChunk, bytes - kept));
      const qint64 got = m_file.read(m_buffer.data() + kept, m_buffer.size() - kept);
      if (got < 0) throwSpoolFailure(m_file.fileName());
      m_buffer.resize(kept + qsizetype(got));
      if (got == 0) return false;
    }
    return true;
  }
  qint32 number() {
    if (!has(sizeof(qint32))) throwSpoolFailure(m_file.fileName());
    qint32 value;
    std::memcpy(&value, m_buffer.constData() + m_pos, sizeof value);
    m_pos += sizeof value;
    return value;
  }

  QFile m_file;
  QByteArray m_buffer;
  qsizetype m_pos = 0;
};

}  // namespace

namespace {

// The sheet of the workbook at path to load (0: the first): see the
// constructor.
int sheetToLoad(const QString& path, const std::function<bool(const QStringList& row)>& ownCaptions) {
  if (!ownCaptions) return 0;
  const QList<sheet::SheetHead> heads = sheet::sheetHeads(path, kCaptionSearchRows);
  QList<int> own;
  QStringList names;
  for (qsizetype i = 0; i < heads.size(); ++i)
    if (firstCaptionRow(heads[i].rows, ownCaptions) >= 0) {
      own.append(int(i));
      names.append(u'\'' + heads[i].name + u'\'');
    }
  // Rows of a second sheet left unread would count, in mode "init", as
  // rows the sheet lacks.
  if (own.size() > 1)
    throw Failure(Failure::Kind::InvalidArgument,
                  u"엑셀 파일에 이 자료의 제목 줄로 시작하는 시트가 %1개(%2) 있어서 가져올 수 없습니다. "
                  "자료를 시트 하나에 모아 다시 저장하십시오: %3"_s
                      .arg(own.size())
                      .arg(names.join(u", "_s), QFileInfo(path).fileName()));
  return own.value(0, 0);
}

}  // namespace

LoadedSheet::LoadedSheet(const QString& path, int shownRows,
                         const std::function<bool(const QStringList& row)>& ownCaptions)
    : m_spool(std::make_unique<QTemporaryFile>(QDir::tempPath() + u"/placeon_sheet_XXXXXX"_s)) {
  // Named now (not when first read back): every reading opens it by name.
  if (!m_spool->open() || m_spool->fileName().isEmpty()) throwSpoolFailure(m_spool->fileTemplate());
  SpoolWriter spool(*m_spool);
  SheetDigest digest;
  sheet::forEachMarkedRow(
      path,
      [&](int row, const QStringList& cells, bool hidden) {
        // The spool keeps the numbers marked, for the run to read phone
        // numbers by; the rest is the sheet as it shows.
        const QStringList shown = shownCells(cells);
        if (row < kCaptionSearchRows) m_summary.headRows.append(shown);
        if (row < shownRows) m_shown.append(shown);
        digest.addRow(row, shown);
        if (hidden && holdsSomething(cells)) m_summary.hiddenRows.append(row + 1);
        m_summary.rows = row + 1;
        spool.add(row, cells);
        return true;
      },
      sheet::kDefaultRowLimit, sheet::RowsBeyond::Refuse, sheetToLoad(path, ownCaptions), sheet::NumberCells::Marked);
  spool.flush();
  if (!m_spool->flush()) throwSpoolFailure(m_spool->fileName());
  m_summary.digest = digest.result();
}

LoadedSheet::~LoadedSheet() = default;

SheetRows LoadedSheet::rows() const {
  return [path = m_spool->fileName()](const sheet::RowVisitor& visit) {
    SpoolReader spool(path);
    int row = 0;
    QStringList cells;
    while (spool.next(row, cells))
      if (!visit(row, cells)) return;
  };
}
