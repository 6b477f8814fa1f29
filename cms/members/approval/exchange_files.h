#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

class QFile;

// The exchange files of a request date in the data folder's DOCMEM folder:
// <yyyymmdd>SM.TXT (the request), RM.TXT (the replies to it), CM.TXT (the
// receipt list) and EM.TXT (the results). They are text in CP949, lines
// ended by CR LF, and regular files only: anything else in a file's place is
// refused. File errors throw Failure(IoError) naming the file.
//
// No shared state; a writer belongs to one thread at a time.

enum class ExchangeFile { Request, RequestReplies, Receipt, Results };

// The path of the file of date "yyyy.mm.dd" (dots dropped in the name);
// DOCMEM is created when missing.
QString exchangeFilePath(const QString& dataFolder, const QString& date, ExchangeFile file);

// What a reader takes at most of an exchange file.
inline constexpr qint64 kExchangeFileCeiling = 32 << 20;

// Replaces the file at path with lines, each ended by CR LF.
void writeExchangeLines(const QString& path, const QList<QByteArray>& lines);

// The non-empty lines of the file at path, without their line ends.
// Failure(IoError) when the file is missing or larger than the ceiling.
QList<QByteArray> readExchangeLines(const QString& path);

// A non-empty line of an exchange file and its number in the file (from 1).
struct ExchangeLine {
  int number = 0;
  QByteArray bytes;
};
// The lines of readExchangeLines() with their numbers.
QList<ExchangeLine> readNumberedExchangeLines(const QString& path);
// The same lines of a file's bytes.
QList<ExchangeLine> exchangeLinesOf(const QByteArray& bytes);

// A reply file written as the replies come: rewritten when opened, each
// write reaching the file at once, so what came before a failure stays.
class ExchangeFileWriter {
 public:
  explicit ExchangeFileWriter(const QString& path);
  ~ExchangeFileWriter();
  ExchangeFileWriter(const ExchangeFileWriter&) = delete;
  ExchangeFileWriter& operator=(const ExchangeFileWriter&) = delete;

  // bytes as they are.
  void write(const QByteArray& bytes);
  // bytes without a line end of their own, then CR LF.
  void writeLine(const QByteArray& bytes);

 private:
  std::unique_ptr<QFile> m_file;
};
