#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The one step at the end of every restore (and of the start that finishes
// a restore cut short, restore_recovery.h) where each money service brings
// the documents the request journal knows to the journal's last state. The
// journal stays the office's own through a restore, so it still holds what
// went out after the archive was made: a document put back to before a
// request the service took is booked from the journal (registered,
// withdrawn, cancelled, approved, and whom it went out as), and what cannot
// be booked is named with the way out: a document the restored tables lack,
// one that is no longer what its row sent, one that went out under an
// identity this folder never used. Each service registers its step (the
// program does it at its start); a step writes only what is missing, so the
// step run again (a restore finished by the next start, a second restore)
// books nothing twice.

// How many of a finding's documents the restore's box names; the rest are
// counted, and every one of them goes into a sheet (restored_names_sheet.h).
inline constexpr qsizetype kRestoredNamesShown = 10;

// What one step found of one kind, as the restore's box names it.
struct RestoredFinding {
  QString heading;    // what the documents are and what became of them
  QStringList names;  // each as the office knows it
  QString wayOut;     // what the office does about them; empty: nothing
  QString sheet;      // the sheet naming every one, when the box names only the first; empty: none
};

// What a service's step did.
struct RestoredDocuments {
  QString what;                     // the service's documents, as the box names them
  QList<RestoredFinding> findings;  // those with names only
  QString failure;                  // why the step could not be done; empty when it was
};

using RestoredDocumentsStep = std::function<QList<RestoredFinding>(const QString& dataFolder)>;

// Registers step under what (a second registration of what replaces the
// first). step throws Failure when the folder or the journal cannot be read
// or written; what it wrote stands, and the step done again completes it.
void registerRestoredDocumentsStep(const QString& what, RestoredDocumentsStep step);

// Runs every registered step on dataFolder, in the order of their names;
// those that found nothing are left out, a step that fails is kept with its
// failure. A finding with more documents than the box names gets a sheet of
// them all. Never throws Failure: the restore is done by then.
QList<RestoredDocuments> bringRestoredDocuments(const QString& dataFolder);

// The findings of the services' own words for a step: what the journal
// holds that the restored folder lacks (what: the documents, "은행에
// 자동이체로 등록된 회원(납부자번호 이름)"), and the documents put back that
// went out under an identity this folder never used (codes: "<service
// word> <code>", sent_under.h). None when names is empty.
QList<RestoredFinding> lackedFinding(const QString& what, const QStringList& names);
QList<RestoredFinding> neverUsedFinding(const QStringList& codes);
