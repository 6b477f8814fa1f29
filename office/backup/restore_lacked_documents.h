#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// What a service holds, by the request journal, that the data folder lacks
// once an archive's tables are in. The journal stays the office's own
// through a restore, so it still holds what went out after the archive was
// made; a document the service took then may have no row in the archive,
// and nothing else would name it. Each ledger whose documents a service
// holds registers how it finds them (the program does it at its start).

struct LackedDocuments {
  QString what;       // what they are, as the restore names them
  QStringList names;  // each as the journal keeps it
  QString failure;    // why the folder could not be checked; empty when it was
};

using LackedDocumentsCheck = std::function<QStringList(const QString& dataFolder)>;

// Registers check under what (a second registration of what replaces the
// first). check throws Failure when the folder cannot be read.
void registerLackedDocumentsCheck(const QString& what, LackedDocumentsCheck check);

// What every registered check finds lacking in dataFolder, those lacking
// nothing left out; a check that fails is kept with its failure. Never
// throws Failure: the restore is done by then.
QList<LackedDocuments> lackedDocuments(const QString& dataFolder);
