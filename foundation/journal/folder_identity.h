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
// PCs on one share and change when an office moves its folder. No restore
// takes the name from an archive: a folder made apart has another name, so
// another office's journal and seal are not this one's.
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
// Every backup carries the file, and a restore merges the archive's list
// into the folder's (mergeArchivedFolderList): the office's own archive
// restored into a folder begun anew knows whom its documents went out as.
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
// The most the file may hold.
inline constexpr qint64 kFolderIdentityCeiling = 64 * 1024;

// A service and the identity its requests went out under there.
using WentOut = std::pair<QString, QString>;

// The whole of a part an identity of service keeps as a fingerprint.
struct WholePart {
  QString service;
  QString part;        // as the identity keeps it: "C=1K9ZQ2"
  QStringList fields;  // joined by '|', the value part fingerprints
};

// An administrator's record that a host the office set anew is the same
// service as the one the folder's documents went out to (a name written for
// its address, an address for its name, a name the service took anew).
struct SameService {
  QString service;
  QString from;  // the "H" part the documents went out under
  QString to;    // the "H" part of the host set now
};

inline bool operator==(const SameService& a, const SameService& b) {
  return a.service == b.service && a.from == b.from && a.to == b.to;
}

struct FolderIdentity {
  QString name;                     // "F" and 24 letters or digits
  QList<WentOut> wentOutUnder;      // in the order added
  QStringList earlierFingerprints;  // what an earlier version listed of them
  QList<WholePart> wholeParts;      // in the order added
  // The folders whose archives began this folder's list (restored into a
  // folder begun anew): their archives' lists are this folder's too.
  QStringList cameFrom;
  QList<SameService> sameServices;  // in the order recorded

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
// The identity bytes of such a file hold; none when its first line is no
// name.
std::optional<FolderIdentity> folderIdentityOf(const QByteArray& bytes);

// The folder's name, made now when it has none; wentOutUnder is written
// below a name made now (what a vouch finds the folder's documents went
// out under). Two PCs making it at once keep one name.
QString makeFolderIdentity(const QString& dataFolder, const QList<WentOut>& wentOutUnder = {});

// Adds under of service to the list unless it holds it whole (one held by
// an earlier version's fingerprint only is written whole).
// REQUIRES: the folder has a name (Failure(NotFound) otherwise).
void noteWentOutUnder(const QString& dataFolder, const QString& service, const QString& under);

// Notes in the list that host to of service is the same service as the
// host from named (both "H" parts), unless it says so already.
// REQUIRES: the folder has a name (Failure(NotFound) otherwise).
void noteSameService(const QString& dataFolder, const SameService& same);

// Keeps, beside the list, the whole of part name (its value fields joined
// by '|', as requestIdentity takes it) for the identities of service that
// keep it as a fingerprint, unless the list keeps it already. A folder
// without its name keeps none: its documents print what the office holds
// now. Failure(IoError) when the file would pass its ceiling.
void keepWholePart(const QString& dataFolder, const QString& service, const QString& name, const QStringList& fields);

// What a restore did with the list an archive carries (its SLFOLDER.ID):
// the list is the office's record of whom its documents went out as, and
// an archive of the office's own holds identities the folder may lack
// (restored into a folder begun anew, the folder knows none).
struct ArchivedListMerge {
  enum class Kind {
    None,         // the archive carries no list: nothing to take
    Merged,       // this folder's line (by name): every identity it lacked added, none taken away
    Begun,        // a folder without name, journal or seal: named now, its list the archive's
    PutBack,      // the folder lost its file while its seal names the archive's folder: the file put back
    OtherFolder,  // another folder's list: nothing taken (another office's documents go nowhere)
    Unnamed,      // the folder lost its name while a journal or seal stands: nothing taken
  };
  Kind kind = Kind::None;
  int added = 0;  // identities the folder's list lacked
};

// Merges archived, the bytes of an archive's SLFOLDER.ID, into the folder's
// list: the union of the two, never a replacement. A list of another folder
// (neither names the other, nor the folder whose archive began the other's)
// is not taken; a whole counts only where its fields make its fingerprint.
// A folder begun anew gets a name of its own, never the archive's: the
// archive's folder is kept as the one its list came from, so that later
// archives of it merge too. Failure(IoError) when the union would pass the
// file's ceiling (nothing is written then), Failure(Busy) when another PC
// holds the file.
ArchivedListMerge mergeArchivedFolderList(const QString& dataFolder, const QByteArray& archived);

// What journal's rows after row after went out under that folder's list
// (none: a folder without its list) lacks, one line per identity naming it:
// the rows are another office's, or a branch's begun from a copy of this
// folder. Empty when it lacks none.
QStringList wentOutElsewhere(RequestJournal& journal, const std::optional<FolderIdentity>& folder, qint64 after = 0);
