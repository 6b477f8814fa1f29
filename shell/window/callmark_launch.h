#pragma once

#include <QString>

// Starting the caller-ID companion. It is a program of its own beside this
// one; it gets the parameter "1", runs as a process of its own and keeps
// running when this program ends.

// The message shown when the companion is not installed.
QString callmarkMissingMessage();

// The companion's program file in programDir ("callmark", or "Callmark.exe"
// on Windows, found without regard to letter case), or an empty text when
// there is none.
QString callmarkProgram(const QString& programDir);

enum class CallmarkStart { Started, Missing, Failed };

// Starts the companion of programDir, detached, with the parameter "1".
// Missing when there is no program file, Failed when it could not be run.
CallmarkStart startCallmark(const QString& programDir);
