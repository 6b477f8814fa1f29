#pragma once

#include "platform/archive/zip_archive.h"
#include "office/backup/backup_restore.h"

#include <QString>

// What the restore dialog shows: its list of an archive's entries and the
// message that tells how a restore ended.

// The line of the restore dialog's list for entry: the file name padded
// or cut to 18 bytes, its date and time "YYYY.MM.DD  HH:MM", the compressed
// size through "999,999,999", two blanks and its folder ("COIN/", empty at
// the top) padded or cut to 10 bytes.
QString backupEntryLine(const archive::ZipEntry& entry);

// The message for the user about a restore: what was restored and what was
// left out, or why nothing was, or what could not be put back.
QString restoreResultText(const RestoreResult& result, const QString& archivePath, const QString& dataFolder);

// The message about an earlier restore cut short and settled (at a start or
// before a restore); empty when there was none.
QString settledRestoreText(const FileSwap::Settled& settled);

// The paragraphs naming what the services' step after a restore found
// (restored_documents.h): each finding's heading, its way out and the first
// few of its documents with the count of the rest, or why a step could not
// be done, each begun on a new paragraph; empty when nothing was found.
QString restoredDocumentsText(const QList<RestoredDocuments>& documents);
