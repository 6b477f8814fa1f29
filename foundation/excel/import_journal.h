#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

// An importer's journal of one batch (SheetImport::begin): lines of text,
// each on the disk before the rows it speaks for are written, read back
// whole when a stopped batch goes on. Failures throw Failure(IoError).
class ImportJournal {
 public:
  // Opens journalFile; for a batch going on, gives the lines it holds.
  QStringList open(const QString& journalFile, bool goingOn);
  void add(const QString& line);
  bool isOpen() const { return m_file.isOpen(); }

 private:
  QFile m_file;
};

// Opens journalFile (ImportJournal::open) and gives the number an importer
// keeps of its batch's start (the rows a table held then): for a batch going
// on, the number its first part wrote first; for a new batch (or one whose
// journal is lost), now, written first.
// rest, when given, takes the journal's further lines.
qint64 journalStartMark(ImportJournal& journal, const QString& journalFile, bool goingOn, qint64 now,
                        QStringList* rest = nullptr);
