#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

// The rows of a loaded sheet in a temporary file (loaded_sheet.h), written
// once as they are read and read back as often as a run needs them. Only
// cells holding something are kept, each with its column: a sheet whose
// rows run to its last column with a cell or two each costs what those
// cells hold, never its empty cells. Read back, a row has the cells it was
// written with, the empty ones too.
//
// Written and read back on the same PC by the same program: every number
// is a native qint32. IoError (naming the file) when the file cannot be
// written or read back whole. Not thread-safe; a reader and a writer each
// serve one thread.

// The failure of a spool at path, for the user.
[[noreturn]] void throwSheetSpoolFailure(const QString& path);

class SheetSpoolWriter {
 public:
  // file is open for writing and outlives the writer.
  explicit SheetSpoolWriter(QFile& file);

  void add(int row, const QStringList& cells);
  // Writes what is buffered and flushes the file.
  void finish();

 private:
  void addNumber(qint32 number);
  void write();

  QFile& m_file;
  QByteArray m_buffer;
};

class SheetSpoolReader {
 public:
  explicit SheetSpoolReader(const QString& path);

  // The next row; false at the end of the spool.
  bool next(int& row, QStringList& cells);

 private:
  bool has(qsizetype bytes);
  qint32 number();

  QFile m_file;
  QByteArray m_buffer;
  qsizetype m_pos = 0;
};
