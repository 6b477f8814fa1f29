#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The files that stand beside the records of the tables: memo texts, list
// files, the picture files of a record, and folder listings.
//
// Memo and list files are CP949 text, written with CRLF line ends and read
// with CRLF or LF. Every routine throws Failure(IoError) naming the file or
// folder when it cannot be read, written or removed; a file that is being
// replaced is written under a temporary name and renamed when complete, so a
// failed save leaves the old file as it was. Memo and list files are read and
// written only as regular files of at most 1 MiB (fs/record_file.h): a link,
// FIFO, device or folder in their place is refused with the reason.

// Saves the memo's text (lines separated by '\n') to fileName, creating the
// file's folder when missing (one level, not a whole path). Returns true
// when the text was written. An empty memo writes nothing and returns false,
// and removes an existing file, so text the user cleared never comes back.
bool xSaveMemo(const QString& memoText, const QString& fileName);

// Loads the lines of fileName into memoText, joined with '\n'; a missing
// file clears memoText. Always returns true.
bool xLoadMemo(QString& memoText, const QString& fileName);

// Loads the lines of fileName into list. True when the file has at least
// one line; a missing file clears the list and gives false.
bool xLoadList(QStringList& list, const QString& fileName);

// Removes every blank and every '*' from key, then deletes each picture of
// that key in the data folder's "Image" folder: key + ".jpg", ".jpeg",
// ".bmp", ".ico", ".emf", ".wmf" (found without regard to letter case).
// Missing files are passed over. Always returns true. A key that is not a
// plain file name (a separator, "..", a control character) throws
// Failure(InvalidArgument) before any file is touched.
bool xDeleteImages(const QString& key);

// One entry of a folder listing.
struct DirectoryEntry {
  QString Name;     // the name, padded with blanks or cut to 32 CP949 bytes
  qint32 Size = 0;  // bytes; 0 for folders (files above 2 GiB give the largest value)
  QString Date;     // last write "YYYY.MM.DD"
  QString Time;     // last write "HH:MM"
  QString Kind;     // "D" for a folder, "F" for a file
};
using aDirectory = QList<DirectoryEntry>;

// Replaces list with the entries that match mask (a folder path ending in a
// wildcard name such as "*.*" or "*.TXT", matched without regard to letter
// case), hidden and system entries included, in name order. Folders are
// always taken, "." and ".." among them; files of size 0 are left out. A
// folder that does not exist gives an empty list.
void xListDirectory(const QString& mask, aDirectory& list);
