#pragma once

#include "platform/archive/zip_archive.h"

#include <QList>
#include <QString>

// Checks a restore makes of an archive's entry names before anything of the
// data folder is replaced, each naming the archive's entry it refuses.

// The most entries an archive may hold: far more than a data folder's
// tables, memos and pictures, far fewer than an archive made to keep the
// restore busy.
inline constexpr qsizetype kRestoreEntryCeiling = 100000;

// The first entry whose name holds a control character (a line break, a
// TAB, an escape ...) or a format character, which no file of a backup has
// and which would make a name read as another (a right-to-left override, a
// zero-width space, a byte order mark); empty when none does.
QString firstEntryWithControlCharacter(const QList<archive::ZipEntry>& entries);

// name with each such character shown as "\x" and two hexadecimal digits
// ("\x0a"), or "\u" and four ("\u202e"), for a message.
QString printableEntryName(const QString& name);
