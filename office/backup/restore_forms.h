#pragma once

#include "office/backup/backup_restore.h"

#include <QList>
#include <QString>

// The print forms of an archive, which a restore never takes (they are the
// office's own: its name, numbers and account), and which of them the
// office need hear of. A form of the archive that is byte for byte the one
// the data folder prints with now (its own, else the program's:
// printFormFile) changes nothing by being passed over; one that differs, or
// that could not be read to tell, is named.

// leftOut without the print forms the same as those the data folder prints
// with now, the program's own forms being those of shippedFolder. The forms
// are unpacked from the archive (password as the restore's) into
// unpackFolder, within a small ceiling of their own: forms past it, or an
// archive whose forms cannot be unpacked, keep every form named. Stops
// where stopped says, every form then kept. Throws Failure(IoError) as
// archive::extractZip does.
QList<LeftOutEntry> withoutFormsInUse(const QList<LeftOutEntry>& leftOut, const QString& archivePath,
                                      const QString& password, const QString& unpackFolder, const QString& dataFolder,
                                      const QString& shippedFolder, const std::function<bool()>& stopped);
