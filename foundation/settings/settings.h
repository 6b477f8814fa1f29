#pragma once

#include <QString>

// Where the system keeps its tables and settings, and the per-PC string and
// integer stores.
//
// Folders: the program folder (programFolder(), trailing '/') holds the
// per-PC settings folder "LOG"; the data folder (xDataPath()) holds the
// tables and the shared settings folder "LOG". Callers append "/" and a
// name to xDataPath() ("/SLEVENT.DBF", "/LOG") and to the settings folders;
// a doubled separator that results is harmless.
//
// Nothing is cached: every call opens, reads or writes, and closes its INI
// file (ini_file.h), so a value written anywhere, by hand or by another
// program, is seen by the next read. I/O failures throw Failure(IoError);
// a missing folder, file, section or key gives the default.

// The per-PC settings folder: the program folder + "LOG", in the spelling it
// has on disk when it exists in another letter case.
QString perPcSettingsFolder();

// The path of fileName in the per-PC settings folder, which is created when
// missing (one level). When that fails (no program folder, no rights), a
// read of the file gives its default and the write that follows reports the
// failure with the file's name.
QString perPcSettingsFile(const QString& fileName);

// The shared settings folder: xDataPath() + "/LOG", in its spelling on disk.
QString sharedSettingsFolder();

// The value of key in section of the INI file fileName in folder, or
// defaultValue when the folder does not exist. Never creates the folder.
QString readSettingInFolder(const QString& folder, const QString& fileName, const QString& section,
                            const QString& key, const QString& defaultValue);

// The data folder: key ServerName of section SERVER of the per-PC
// SLUSER.INI, or the program folder (with its trailing separator) when the
// per-PC settings folder, the key or a non-blank value is missing;
// upper-cased in ASCII letters, then spelled as it stands on disk
// (fs::resolveCase), so a folder named in any letter case is found. A folder
// that exists as named, and not in capitals, is returned as named; one that
// does not exist is returned upper-cased. Never creates a folder.
QString xDataPath();

// Real-time saving: false only when key AutoSaveMode of section SERVER of
// the per-PC SLUSER.INI is exactly "0".
bool xAutoSaveMode();

// Key of section of the per-PC SLSTRING.INI, upper-cased in ASCII letters.
// A blank default becomes "_"; a value "0" of the key "SORT" (exactly that
// spelling) becomes "1". Creates the per-PC settings folder when missing.
QString xIniRead(const QString& section, const QString& key, const QString& defaultValue);

// Writes value, unchanged, to key of section of the per-PC SLSTRING.INI,
// creating the settings folder and the file when missing. Returns true;
// failures throw Failure (a value with a line break or a character CP949
// cannot hold: InvalidArgument; I/O: IoError).
bool xIniWrite(const QString& section, const QString& key, const QString& value);

// Key of section SET of the per-PC SLFOUND.INI as an integer; 0 when it is
// missing or not an integer. Creates the settings folder when missing.
int xFoundRead(const QString& key);

// Writes value to key of section SET of the per-PC SLFOUND.INI, creating the
// settings folder and the file when missing. Returns true; failures throw
// Failure(IoError).
bool xFoundWrite(const QString& key, int value);
