#pragma once

#include "platform/archive/zip_archive.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// What a backup archive holds and how archives are named.

// One list says what a backup holds, and a restore takes nothing else:
// - the data folder's own tables ("*.DBF" with their ".SMT" memo files,
//   except POSTCODE and tables whose name starts with "SLSONG");
// - the tables with memo files of COIN, TIME and DATA;
// - every file of MONTH and of IMAGE;
// - the tables of BILL, DocPay and DocMem without memo files;
// - the "*.TXT" files of SYS and MEMO;
// - the "*.INI" files of LOG (the office's shared settings), except the
//   settings each PC keeps for itself;
// never an index file (".NSX", nor one of another xBase engine, in MONTH
// and IMAGE too: indexes are rebuilt from the tables), never the secret
// store's file, nothing in a deeper folder. Folder and file names match
// without regard to letter case.
//
// A backup carries the request journal of money requests
// (kRequestJournalTable) with the other tables, but a restore never takes
// it: it is the office's own record of what it asked the money services,
// and one from an archive would hide requests in flight or claim ones never
// sent.
//
// A backup carries the folder's list of the identities its money requests
// went out under (kFolderListFile, foundation/journal/folder_identity.h),
// and a restore merges the archive's list into the folder's, never taking
// the file: the list only grows, and the office's own archive restored into
// a folder begun anew knows whom its documents went out as.
//
// A backup carries the print forms of SYS too, and a restore never takes
// one: a form is text, and any of them (the invoice lists, the statements,
// the receipts, the collection and account lists, any other) can name a
// supplier or an account as fixed text, which an archive's form would print
// on the office's documents as the office's own. What a print says of the
// office comes from its identity alone; the office keeps its own forms, and
// prints from the program's where it has none.

inline const QString kRequestJournalTable = QStringLiteral("SLREQ.DBF");
inline const QString kFolderListFile = QStringLiteral("SLFOLDER.ID");

// What the list makes of a name in an archive.
enum class BackupEntryKind {
  Taken,           // a file a backup writes
  SecretStore,     // the secret store's file (LOG/SECRETS.DAT)
  PerPcSetting,    // a settings file of one PC (LOG/SLSTRING.INI ...)
  RequestJournal,  // the request journal (SLREQ.DBF, its memo file, LOG/SLSENT.INI of an earlier version)
  OfficeForm,      // a print form of SYS: the office's own
  FolderList,      // the folder's list of identities (SLFOLDER.ID): merged, never taken as a file
  Other,           // not a file of a backup (a folder entry among them)
};

// The kind of entryName, a relative path with '/' or '\' separators, for a
// restore.
BackupEntryKind backupEntryKind(const QString& entryName);

// The files of dataFolder that a backup takes, in the order of the list
// above (the IMAGE folder only with includeImages), the folder's list of
// identities after its own tables; inside a folder by name.
// Entry names are the paths relative to dataFolder as spelled on disk.
// listed, when given, is called once per file looked at, with the number
// looked at so far and the total. Only files that exist are returned.
QList<archive::ZipSource> backupSources(const QString& dataFolder, bool includeImages,
                                        const std::function<void(int done, int total)>& listed = {});

// "pelnor-YYYY-MM-DD-HHMM.zip"
QString localArchiveName(const QDateTime& time);

// The trimmed site code + "-YY-MM-DD-HHMM-" + the job-seeker count in six
// digits + ".zip".
QString webArchiveName(const QString& siteCode, const QDateTime& time, qint64 jobSeekerCount);

// The record count of ILM.DBF in dataFolder; 0 when the table is missing.
// Throws Failure when it exists but cannot be opened.
qint64 jobSeekerCount(const QString& dataFolder);

// Megabytes of size as text with at most one digit after the point, cut,
// not rounded: 1572864 bytes give "1.5", 3145728 give "3".
QString megabyteText(qint64 size);
