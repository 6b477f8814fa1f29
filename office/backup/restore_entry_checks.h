#pragma once

#include "platform/archive/zip_archive.h"

#include <QList>
#include <QString>

// Checks a restore makes of an archive before anything of the data folder
// is replaced, each naming the archive's entry it refuses.

// The most entries an archive may hold: far more than a data folder's
// tables, memos and pictures, far fewer than an archive made to keep the
// restore busy.
inline constexpr qsizetype kRestoreEntryCeiling = 100000;

// The first entry whose name holds a control character (a line break, a
// TAB, an escape ...), which no file of a backup has; empty when none does.
QString firstEntryWithControlCharacter(const QList<archive::ZipEntry>& entries);

// name with each control character shown as "\x" and two hexadecimal
// digits ("\x0a"), for a message.
QString printableEntryName(const QString& name);

// A file the table engine would refuse to open.
struct TableFileRefusal {
  QString entryName;  // the archive's entry; empty when every file passed
  QString reason;
};

// Checks each taken entry that is a table (".DBF") or a memo file (".SMT"),
// as unpacked under stagedFolder, with the engine's own header checks: a
// table's header and field descriptors, a memo file's header block. The
// first that fails, or an empty entryName.
TableFileRefusal firstFailingTableFile(const QList<archive::ZipEntry>& taken, const QString& stagedFolder);
