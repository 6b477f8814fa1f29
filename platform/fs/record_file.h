#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class QFile;
class QIODevice;

// The files that stand beside records in the data folder (pictures, memos,
// documents, business registrations, received-call files, spool and export
// files) are read and written here only, and only as regular files: a
// symbolic link (dangling or not), a FIFO, a device or a folder in a record
// file's place is refused with a message that says so, never followed,
// never written through and never read without end. The file itself is
// opened without following a link and the opened descriptor is checked, so
// a file swapped for a link between a look and the open is refused as well.
// Folders on the way may be links (a linked IMAGE folder is an
// installation's choice).
//
// A name built from a record's code or name goes through pathInFolder, so
// that it never leaves its folder.
//
// Failures throw Failure: IoError naming the file and the reason, and
// InvalidArgument for a name refused by pathInFolder. No shared state.
namespace fs {

// What a record file may hold at most when it is read whole.
inline constexpr qint64 kPictureCeiling = 20 << 20;  // a record's picture
inline constexpr qint64 kMemoCeiling = 1 << 20;      // a memo, list or kept text

// folder + "/" + name, when name is a plain file name that stays in the
// folder: not empty, not "." or "..", without '/', '\', ':' or any control
// character (NUL included), at most 255 characters. Otherwise throws
// Failure(InvalidArgument) "<what>에 파일 이름으로 쓸 수 없는 글자가 있습니다".
// what names the source of the name in the message ("코드", "파일명").
QString pathInFolder(const QString& folder, const QString& name, const QString& what);

// True when nothing stands at path or a regular file does (a link is not
// followed to find out).
bool isRegularOrMissing(const QString& path);

// True when a regular file stands at path itself (not through a link).
bool isRegularFile(const QString& path);

// The whole content of the regular file at path; nullopt when nothing is
// there. Throws Failure(IoError) for anything else at path, for a file
// larger than maxBytes (naming the ceiling) and for a failed read.
std::optional<QByteArray> readRecordFile(const QString& path, qint64 maxBytes);

// The regular file at path opened for reading, to be streamed (a document's
// copy reads what its size says). Throws Failure(NotFound) when nothing is
// there, Failure(IoError) as readRecordFile does.
std::unique_ptr<QFile> openRecordFile(const QString& path);

// Replaces the file at path with bytes: written beside it under a temporary
// name, synced and renamed over it, so a failure leaves the old file whole
// and a rename never writes through a link. Refuses, writing nothing, when
// anything but a regular file stands at path. A replaced file keeps its
// permissions; a new one is readable by all and writable by its owner.
void writeRecordFile(const QString& path, const QByteArray& bytes);

// The same, streaming the bytes from source to its end (a document copied
// in); source is read in pieces, never held whole.
void writeRecordFile(const QString& path, QIODevice& source);

}  // namespace fs
