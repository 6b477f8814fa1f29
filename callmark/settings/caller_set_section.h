#pragma once

#include <QHash>
#include <QList>
#include <QString>

// Section SET of SLCALLER.INI in this PC's settings folder: the caller-ID
// options, declared once here with the default a key the file lacks takes.
// The settings window shows and the call window uses the same value, so a
// PC whose settings were never saved shows what its call window does (no
// device chosen, COM1 in use), and leaving the window unsaved changes
// nothing of it.
//
// Values are text as stored; flags are "Y" or "N", and a reader takes
// exactly "Y" as on. Keys are named in the writer's spelling; the file's
// own spelling may differ in letter case (ini_file.h).
struct CallerSetKey {
  QString name;
  QString defaultValue;
};

using CallerSetValues = QHash<QString, QString>;  // by key name

// The keys the settings window shows and saves, in the order it saves them.
const QList<CallerSetKey>& settingsWindowKeys();
// The names of lines 6 to 20 of the multi-line devices (CIDx06 to CIDx20,
// "회선06" to "회선20"), which their own small window saves.
const QList<CallerSetKey>& extraLineNameKeys();

// The values of keys, each the stored one or its default. A missing
// settings folder or file gives the defaults. Throws Failure(IoError) when
// the file exists but cannot be read.
CallerSetValues readCallerSet(const QList<CallerSetKey>& keys);

// Writes the value of every key of keys that values holds (those the file
// already holds as they are stay untouched), creating the
// settings folder and the file when missing; other keys and sections stay.
// Throws Failure: IoError when the file cannot be written, InvalidArgument
// for a value CP949 cannot hold or one with a line break; the file then
// stays as it was.
void writeCallerSet(const QList<CallerSetKey>& keys, const CallerSetValues& values);

// The value of one key of section SET, or defaultValue.
QString readCallerSetKey(const QString& name, const QString& defaultValue);
