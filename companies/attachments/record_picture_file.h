#pragma once

#include <QByteArray>
#include <QString>

// The picture of one record and how it is shown, as the picture window and
// the caller-ID companion's caller window share them, in the data folder's
// IMAGE folder:
//  - "M" + the trimmed picture key + ".OLE": the picture, a PNG image and
//    nothing else. A file that is no PNG (such as an embedded object saved
//    by an older installation) is reported as unreadable and is never
//    rewritten except by a save of another picture.
//  - SLIMAGE.INI, section STAT, one key per picture key as the host wrote
//    it: "S" fits the picture to the window, any other value shows it at
//    its actual size; a missing key fits.
//
// Picture keys: "C" + company number, "Y" + job-offer code, the job
// seeker's code alone; so three records of one number have three files.
// Files are found without regard to letter case, and read (at most 20 MiB)
// and written only as regular files (fs/record_file.h). I/O failures throw
// Failure(IoError) naming the file; a key that is not a plain file name
// throws Failure(InvalidArgument). User-interface thread only.
class RecordPictureFile {
 public:
  enum class Content {
    None,        // no picture file
    Png,         // a PNG image (bytes() holds it)
    Unreadable,  // a file that is no PNG image
  };

  // dataFolder as the openers take it; imageKey as the host set it.
  RecordPictureFile(const QString& dataFolder, const QString& imageKey);

  // The IMAGE folder, created when missing.
  QString imageFolder() const;
  // The picture file's path (it may not exist).
  QString path() const;
  // True when a regular file stands at path(); false for a key that is not
  // a plain file name. Never throws.
  bool exists() const;

  // Reads the picture file.
  Content load();
  const QByteArray& bytes() const { return m_bytes; }

  // Writes png (REQUIRES: a PNG image) as the record's picture, creating
  // the IMAGE folder when missing. The old file is replaced only once the
  // new one is complete.
  void save(const QByteArray& png) const;

  // The fit mode stored for the key.
  bool fitsWindow() const;
  void setFitsWindow(bool fit) const;

  static bool isPng(const QByteArray& bytes);

 private:
  QString settingsFile() const;

  QString m_dataFolder;
  QString m_imageKey;
  QByteArray m_bytes;
};
