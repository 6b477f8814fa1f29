#pragma once

#include <QFile>
#include <QString>

// The failure lists of the member imports and of the register's duplicate
// check: "PNERR.TXT" and "PNMISS.TXT" in the program folder's DOC folder,
// rewritten from empty at every run, CP949, one line per reported row
// followed by an empty line (Add) or one line each (AddLine). Each line
// reaches the file at once, so a run that breaks off keeps what it listed.
class ImportFailureList {
 public:
  // The path of the list named name ("PNERR.TXT") in the DOC folder.
  static QString pathOf(const QString& name);

  // Creates the list empty (and the DOC folder when missing).
  // Failure(IoError) when it cannot be written.
  void Open(const QString& name);
  void Close();
  // The line and an empty line.
  void Add(const QString& line);
  // The line alone.
  void AddLine(const QString& line);
  QString path() const { return m_file.fileName(); }

 private:
  void write(const QString& text);

  QFile m_file;
};
