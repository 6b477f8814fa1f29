#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class RequestJournal;

// The data folder's own identity: a random name made once with the folder
// (or by the first money run of a folder that has none) and kept in a file
// of the folder itself (SLFOLDER.ID). Every PC reads the same name through
// any path or share it reaches the folder by, a whole-folder copy carries
// it, and nothing rewrites it: the journal's seal names the folder by it,
// never by a file number on disk, a path or a mount, which differ between
// PCs on one share and change when an office moves its folder. No backup
// carries the file and no restore takes it: a folder made apart has
// another name, so another office's journal and seal are not this one's.
//
// Below the name the file lists what the folder's requests went out under
// (a fingerprint of each service and identity: requestIdentity), one a
// line, added when a request first goes out under it. A journal is this
// office's only while its rows went out under identities the list holds:
// a branch begun from a copy of the folder carries the name, but its rows
// go out under its own business, merchant and user numbers. Lines are only
// ever added, under the folder's lock.
//
// File errors throw Failure(IoError).

inline constexpr char kFolderIdentityFile[] = "SLFOLDER.ID";

struct FolderIdentity {
  QString name;                 // "F" and 24 letters or digits
  QStringList wentOutUnder;     // fingerprints (wentOutFingerprint), in the order added
};

// The folder's identity as its file holds it; none when there is no file
// or its first line is no name.
std::optional<FolderIdentity> readFolderIdentity(const QString& dataFolder);

// The folder's name, made now when it has none; wentOutUnder is written
// below a name made now (the identities of the rows a seal of an earlier
// version vouched for). Two PCs making it at once keep one name.
QString makeFolderIdentity(const QString& dataFolder, const QStringList& wentOutUnder = {});

// The fingerprint the list keeps of identity under of service.
QString wentOutFingerprint(const QString& service, const QString& under);

// Adds the fingerprint of under of service to the list unless it holds it.
// REQUIRES: the folder has a name.
void noteWentOutUnder(const QString& dataFolder, const QString& service, const QString& under);

// What journal's rows went out under that wentOutUnder (a folder's list)
// lacks, one line per identity naming it: the rows are another office's,
// or a branch's begun from a copy of this folder. Empty when it lacks none.
QStringList wentOutElsewhere(RequestJournal& journal, const QStringList& wentOutUnder);
