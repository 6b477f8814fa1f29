/*
 * Stores report text as fixed-size binary records, so a record is reached by a seek to its number
 * times the record size, with no index or scan. Writing runs from open through the write calls to
 * close, which flushes buffered data and is where a late disk error surfaces. On the reading side,
 * the page and row views are both built on the single-record read.
 */
#include "foundation/print/report_work_file.h"

#include "foundation/settings/program_folder.h"

#include "platform/failure.h"
#include "platform/text/cp949.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// what is a Korean verb form that the message completes, so it has to fit in front of " 수 없습니다".
[[noreturn]] void fail(const QFile& file, const char* what) {
  throw Failure(Failure::Kind::IoError, QStringLiteral("보고서 작업파일을 %1 수 없습니다: %2 (%3)")
                                            .arg(QString::fromUtf8(what), file.fileName(),
                                                 file.errorString()));
}

QByteArray slotBytes(const QString& text) {
  const QByteArray bytes = cp949::encode(text);
  QByteArray slot(kWorkSlotSize, '\0');
  // The length must fit one unsigned byte and leave the text inside its slot: 300 single-byte
  // characters are stored as 250.
  const qsizetype length = cp949::cutPoint(bytes, kWorkSlotTextMax);
  slot[0] = char(length);
  std::copy_n(bytes.constData(), length, slot.data() + 1);
  return slot;
}

bool isPageMarker(const QString& text) {
  const QString trimmed = text.trimmed();
  return trimmed == workTopPage() || trimmed == workNewPage() || trimmed == workEndPage();
}

}  // namespace

QString reportWorkFilePath() {
  const QString folder = programFolder() + QStringLiteral("DOC");
  if (!QDir().mkpath(folder))
    throw Failure(Failure::Kind::IoError,
                  QStringLiteral("작업 폴더를 만들 수 없습니다: ") + folder);
  return folder + QStringLiteral("/PELNOR-%1.TXT").arg(QCoreApplication::applicationPid());
}

void ReportWorkFileWriter::open(const QString& path) {
  close();
  m_file.setFileName(path);
  m_records = 0;
  if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    fail(m_file, "만들");
}

void ReportWorkFileWriter::close() {
  if (!m_file.isOpen())
    return;
  const bool flushed = m_file.flush();
  m_file.close();
  if (!flushed)
    fail(m_file, "저장할");
}

void ReportWorkFileWriter::writeLine(const QString& text) {
  WorkRecord texts;
  texts[0] = text;
  writeRecord(texts);
}

void ReportWorkFileWriter::writeRecord(const WorkRecord& texts) {
  QByteArray record;
  record.reserve(kWorkRecordSize);
  // The record is assembled in memory first, so a text that cannot be encoded throws before any of
  // its bytes reach the file.
  for (const QString& slot : texts)
    record += slotBytes(slot);
  if (m_file.write(record) != record.size())
    fail(m_file, "쓸");
  ++m_records;
}

void ReportWorkFileReader::open(const QString& path) {
  close();
  m_file.setFileName(path);
  if (!m_file.open(QIODevice::ReadOnly))
    fail(m_file, "열");
}

void ReportWorkFileReader::close() { m_file.close(); }

// Integer division drops a partial tail: 5000 bytes count as 2 records.
qint64 ReportWorkFileReader::recordCount() const { return m_file.size() / kWorkRecordSize; }

WorkRecord ReportWorkFileReader::record(qint64 i) {
  if (!m_file.seek(i * kWorkRecordSize))
    fail(m_file, "읽을");
  const QByteArray bytes = m_file.read(kWorkRecordSize);
  if (bytes.size() != kWorkRecordSize)
    fail(m_file, "읽을");
  WorkRecord texts;
  for (int s = 0; s < kWorkSlotCount; ++s) {
    const char* slot = bytes.constData() + s * kWorkSlotSize;
    // The cast keeps lengths above 127 positive where char is signed (200 would read as -56), and
    // the cap keeps a damaged byte such as 255 inside the slot.
    const int length = std::min<int>(static_cast<unsigned char>(slot[0]), kWorkSlotTextMax);
    texts[s] = cp949::decode(QByteArrayView(slot + 1, length));
  }
  return texts;
}

QStringList ReportWorkFileReader::pageLines(int n) {
  QStringList lines;
  int page = 0;
  const qint64 count = recordCount();
  // For n = 1 and the records .TopPage, A, B, .NewPage, C, the first marker raises page to 1, A
  // and B are taken, and .NewPage raises it to 2, which ends the loop before C is read.
  for (qint64 i = 0; i < count && page <= n; ++i) {
    const QString text = record(i)[0];
    if (isPageMarker(text))
      ++page;
    else if (page == n)
      lines << text;
  }
  return lines;
}

QString ReportWorkFileReader::rowText(qint64 i) {
  QString text;
  for (const QString& slot : record(i))
    text += slot;
  return text;
}
