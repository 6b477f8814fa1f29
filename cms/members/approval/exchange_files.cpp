/*
 * Names, writes and reads the text files of a request date. Whole lists go through
 * writeExchangeLines and come back through exchangeLinesOf, while ExchangeFileWriter adds to an
 * open file piece by piece. Problems found here go through fail, which throws with the path in the
 * message.
 */
#include "cms/members/approval/exchange_files.h"

#include "platform/failure.h"
#include "platform/fs/path_case.h"
#include "platform/fs/record_file.h"

#include <QDir>
#include <QFile>

namespace {

// Indexed by the value of ExchangeFile, so the order must match the enum.
const char* const kSuffixes[] = {"SM.TXT", "RM.TXT", "CM.TXT", "EM.TXT"};

[[noreturn]] void fail(const QString& path, const QString& why) {
  throw Failure(Failure::Kind::IoError, QStringLiteral("파일을 %1: %2").arg(why, QDir::toNativeSeparators(path)));
}

}  // namespace

QString exchangeFilePath(const QString& dataFolder, const QString& date, ExchangeFile file) {
  const QString folder = fs::resolveCase(dataFolder + QStringLiteral("/DOCMEM"));
  if (!QDir().mkpath(folder)) fail(folder, QStringLiteral("둘 폴더를 만들 수 없습니다"));
  QString yyyymmdd = date;
  yyyymmdd.remove(u'.');
  // Date "2024.03.05" with Request gives 20240305SM.TXT.
  return fs::resolveCase(folder + u'/' + yyyymmdd.trimmed() + QString::fromLatin1(kSuffixes[int(file)]));
}

void writeExchangeLines(const QString& path, const QList<QByteArray>& lines) {
  QByteArray bytes;
  for (const QByteArray& line : lines) bytes += line + "\r\n";
  fs::writeRecordFile(path, bytes);
}

QList<ExchangeLine> exchangeLinesOf(const QByteArray& bytes) {
  QList<ExchangeLine> lines;
  int number = 0;
  for (QByteArray line : bytes.split('\n')) {
    // Counted before empty lines are dropped, so numbers match the file: "A\r\n\r\nB\r\n" gives A
    // as 1 and B as 3.
    ++number;
    while (line.endsWith('\r')) line.chop(1);
    if (!line.isEmpty()) lines.append({number, line});
  }
  return lines;
}

QList<ExchangeLine> readNumberedExchangeLines(const QString& path) {
  const std::optional<QByteArray> bytes = fs::readRecordFile(path, kExchangeFileCeiling);
  if (!bytes) fail(path, QStringLiteral("찾을 수 없습니다"));
  return exchangeLinesOf(*bytes);
}

QList<QByteArray> readExchangeLines(const QString& path) {
  QList<QByteArray> lines;
  for (const ExchangeLine& line : readNumberedExchangeLines(path)) lines.append(line.bytes);
  return lines;
}

ExchangeFileWriter::ExchangeFileWriter(const QString& path) : m_file(std::make_unique<QFile>(path)) {
  // Must precede the open, which truncates whatever stands at the path.
  if (!fs::isRegularOrMissing(path)) fail(path, QStringLiteral("쓸 수 없습니다(일반 파일이 아님)"));
  if (!m_file->open(QIODevice::WriteOnly | QIODevice::Truncate)) fail(path, QStringLiteral("쓸 수 없습니다"));
}

ExchangeFileWriter::~ExchangeFileWriter() = default;

void ExchangeFileWriter::write(const QByteArray& bytes) {
  // A short write counts as a failure, and so does a failed flush.
  if (m_file->write(bytes) != bytes.size() || !m_file->flush()) fail(m_file->fileName(), QStringLiteral("쓸 수 없습니다"));
}

void ExchangeFileWriter::writeLine(const QByteArray& bytes) {
  // "AB" and "AB\r\n" both become one line, and empty bytes become a bare CR LF.
  QByteArray line = bytes;
  while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
  write(line + "\r\n");
}
