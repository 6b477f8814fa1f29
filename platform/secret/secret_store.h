#pragma once

#include <QString>

// The one store of the system's secrets: passwords, service keys, archive
// passwords and approval codes. Values are kept in the desktop keyring (the
// Secret Service on the session bus) when one answers, else in one file that
// only the user can read (mode 0600) in the folder given to the store, the
// per-PC settings folder. Never in an INI file in clear; values are never
// logged and never appear in a Failure's text. A file that a copy or another
// tool left readable by others is taken back to mode 0600 at the store's
// next use, before anything is read from it.
//
// Keys are plain names ("BackupPassword"); a key never stored reads as the
// caller's default, so a built-in secret becomes a setting with the same
// default value. Not thread-safe; use from the user-interface thread.
class SecretStore {
 public:
  // fileFolder: the folder of the fallback file (the per-PC settings folder);
  // it is created when a value is written to the file and it is missing.
  explicit SecretStore(const QString& fileFolder);

  // The value stored for key, or defaultValue when none is stored.
  // Throws Failure(IoError) when the fallback file exists but cannot be read
  // or be made readable by the user only, Failure(Corruption) when it is not
  // a file of this store.
  QString value(const QString& key, const QString& defaultValue) const;

  // Stores value for key, replacing any earlier value. The fallback file is
  // replaced only when complete and is never readable by other users.
  // Throws Failure(IoError) when neither the keyring nor the file can hold it,
  // Failure(InvalidArgument) for an empty key or one holding a tab or a line
  // break.
  void setValue(const QString& key, const QString& value);

  // Takes the fallback file back to mode 0600 when a copy or another tool
  // left it readable by others (both programs do at start, before any use).
  // A missing file is left missing. Throws Failure(IoError) when it cannot.
  void keepFilePrivate() const;

  // The name of the fallback file inside fileFolder.
  static QString fileName();

 private:
  QString m_fileFolder;
};
