#pragma once

#include "platform/archive/zip_archive.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The question asked before an archive is restored over the data folder.

// The date of an archive's data: the newest modification time among its
// files; invalid when it holds none.
QDateTime archiveDataTime(const QList<archive::ZipEntry>& entries);

// "Restore archivePath, of dataTime ("YYYY.MM.DD HH:MM"), replacing the data
// of dataFolder?", for the Yes/No box.
QString restoreQuestion(const QString& archivePath, const QDateTime& dataTime, const QString& dataFolder);
