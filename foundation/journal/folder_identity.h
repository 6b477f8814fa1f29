#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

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
// Below the name the file lists, whole, every identity the folder's
// requests went out under ("<service> <identity>", requestIdentity), one a
// line, added when a request first goes out under it. It is the folder's
// one list of them: the short code a document keeps of what it went out
// under (sent_under.h) is found here. A journal is this office's only while
// its rows went out under identities the list holds: a branch begun from a
// copy of the folder carries the name, but its rows go out under its own
// business, merchant and user numbers. Lines are only ever added, under the
// folder's lock. A line of an earlier version keeps a fingerprint of the
// identity ("U " and seven letters or digits) and still counts for it.
//
// Beside an identity the list keeps, whole, a part the identity keeps
// only as its fingerprint (the supplier an invoice named, "C"), so that a
// document found from its code names what it went out as, whole, long after
// the office's settings moved on. Such a line reads "= <service> <part>
// <fields>": the part as the identity keeps it ("C=1K9ZQ2") and the fields
// its value is made of, joined by '|'. Within a field '%', '|', blanks,
// control characters and characters CP949 cannot hold are written as '%'
// and the hex of their UTF-8 bytes, so a field reads back exactly, and no
// text kept can end its line or split into another field. A line counts
// only where its fields make the fingerprint its part names; the first one
// that does counts.
//
// The file is read and written only as a plain file: a link, a FIFO, a
// folder or a file past its ceiling in its place is refused at once, and
// nothing is added that would take it past its ceiling. File errors throw
// Failure(IoError).

inline constexpr char kFolderIdentityFile[] = "SLFOLDER.ID";

// A service and the identity its requests went out under there.
using WentOut = std::pair<QString, QString>;

// The whole of a part an identity of service keeps as a fingerprint.
struct WholePart {
  QString service;
  QString part;        // as the identity keeps it: "C=1K9ZQ2"
  QStringList fields;  // joined by '|', the value part fingerprints
};

struct FolderIdentity {
  QString name;                     // "F" and 24 letters or digits
  QList<WentOut> wentOutUnder;      // in the order added
  QStringList earlierFingerprints;  // what an earlier version listed of them
  QList<WholePart> wholeParts;      // in the order added

  // Whether the folder's requests went out under under of service.
  bool holds(const QString& service, const QString& under) const;
  // The fields of the whole of part name of identity (an identity of
  // service); none when identity keeps no such part or the list keeps no
  // whole that makes its fingerprint.
  std::optional<QStringList> wholeOf(const QString& service, const QString& identity, const QString& name) const;
};

// The folder's identity as its file holds it; none when there is no file
// or its first line is no name.
std::optional<FolderIdentity> readFolderIdentity(const QString& dataFolder);

// The folder's name, made now when it has none; wentOutUnder is written
// below a name made now (what a vouch finds the folder's documents went
// out under). Two PCs making it at once keep one name.
QString makeFolderIdentity(const QString& dataFolder, const QList<WentOut>& wentOutUnder = {});

// Adds under of service to the list unless it holds it.
// REQUIRES: the folder has a name (Failure(NotFound) otherwise).
void noteWentOutUnder(const QString& dataFolder, const QString& service, const QString& under);

// Keeps, beside the list, the whole of part name (its value fields joined
// by '|', as requestIdentity takes it) for the identities of service that
// keep it as a fingerprint, unless the list keeps it already. A folder
// without its name keeps none: its documents print what the office holds
// now. Failure(IoError) when the file would pass its ceiling.
void keepWholePart(const QString& dataFolder, const QString& service, const QString& name, const QStringList& fields);

// What journal's rows went out under that folder's list (none: a folder
// without its list) lacks, one line per identity naming it: the rows are
// another office's, or a branch's begun from a copy of this folder. Empty
// when it lacks none.
QStringList wentOutElsewhere(RequestJournal& journal, const std::optional<FolderIdentity>& folder);
