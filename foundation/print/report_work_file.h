#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <array>

// The report work file: the file through which a report run hands its output
// to the screen preview (TFormPrtBoard) and to the spreadsheet export
// (TFormDBF2Excel). It is a file of fixed 2259-byte records, not a text file.
// Each record holds nine slots of 251 bytes: a length byte (0 to 250)
// followed by 250 bytes of CP949 text, of which only the first `length` count;
// the bytes after the text are written as zeros.
//
// Preview form: ".TopPage", one record per printed line (text in slot 1),
// ".NewPage" between pages, ".EndPage" last.
// Spreadsheet form: no markers; the first record is the caption row, every
// further record a data row; a row's text is its non-empty slots joined in
// slot order, each cell followed by "||".
//
// Not thread-safe; one writer or reader per object.

constexpr int kWorkSlotCount = 9;
constexpr int kWorkSlotSize = 251;
constexpr int kWorkSlotTextMax = 250;
constexpr int kWorkRecordSize = kWorkSlotCount * kWorkSlotSize;  // 2259

// The preview's page markers, as stored in slot 1.
inline QString workTopPage() { return QStringLiteral(".TopPage"); }
inline QString workNewPage() { return QStringLiteral(".NewPage"); }
inline QString workEndPage() { return QStringLiteral(".EndPage"); }

// The work file of this process: <program folder>/DOC/PELNOR-<process id>.TXT.
// Each process has its own, so two programs, or two PCs sharing a program
// folder, never overwrite each other's report. Creates the DOC folder when
// missing; throws Failure(IoError) when it cannot.
QString reportWorkFilePath();

// The nine slot texts of one record, slot 1 first.
using WorkRecord = std::array<QString, kWorkSlotCount>;

// Writes a work file from its start (the file is rewritten when opened).
class ReportWorkFileWriter {
 public:
  ReportWorkFileWriter() = default;
  ReportWorkFileWriter(const ReportWorkFileWriter&) = delete;
  ReportWorkFileWriter& operator=(const ReportWorkFileWriter&) = delete;

  // Creates or empties path and keeps it open for writing.
  // Throws Failure(IoError) naming the file when it cannot be opened.
  void open(const QString& path);
  bool isOpen() const { return m_file.isOpen(); }
  // Closes the file (nothing when it is not open).
  // Throws Failure(IoError) when the data cannot be flushed.
  void close();

  // Writes one record whose slot 1 is text (cut to 250 bytes at a character
  // boundary) and whose other slots are empty.
  void writeLine(const QString& text);
  // Writes one record of up to nine slots; each is cut to 250 bytes.
  void writeRecord(const WorkRecord& texts);
  // Records written since open.
  qint64 recordCount() const { return m_records; }

  // All writes throw Failure(IoError) naming the file when the write fails,
  // and Failure(InvalidArgument) for a text that CP949 cannot hold.

 private:
  QFile m_file;
  qint64 m_records = 0;
};

// Reads a work file record by record.
class ReportWorkFileReader {
 public:
  ReportWorkFileReader() = default;
  ReportWorkFileReader(const ReportWorkFileReader&) = delete;
  ReportWorkFileReader& operator=(const ReportWorkFileReader&) = delete;

  // Opens path for reading. Throws Failure(IoError) naming the file when it
  // cannot be opened.
  void open(const QString& path);
  bool isOpen() const { return m_file.isOpen(); }
  void close();

  // Whole records in the file (a cut-off last record is not counted).
  qint64 recordCount() const;
  // Record number i (0-based). Throws Failure(IoError) when it cannot be read.
  WorkRecord record(qint64 i);

  // The lines of preview page n (1-based): every record counts markers in
  // slot 1 (trimmed ".TopPage", ".NewPage" or ".EndPage" raise the page
  // counter); other records belong to the page the counter stands on.
  // Slot 1 is given untrimmed. An n beyond the last page gives no lines.
  QStringList pageLines(int n);

  // The spreadsheet-form text of record i: its non-empty slots joined.
  QString rowText(qint64 i);

 private:
  QFile m_file;
};
