#pragma once

#include <QString>
#include <QStringList>

// The marks of numbers the office handed out (the payer numbers' marks,
// LOG/SLNUMBER.INI) are its record of what went out to the bank, like the
// request journal: a restore never lowers them. The archive's copy of the
// file takes, for each kind, the higher of the office's mark and its own,
// and every number the office kept by itself besides its own; a mark of
// the archive is taken only where its kind has room after it (the next
// number fits the field, a day's counter its four digits), written as
// digits alone: one past the field's width, no number, or one that would
// make its kind full (0=99999999999, a day's 9999) is refused, named, and
// the office's stands.

// Whether fileName (a settings file of the LOG folder) is one of marks.
bool isNumberMarksFile(const QString& fileName);

// Makes staged, the archive's copy of the marks file, keep the higher mark
// of each kind of it and of live (the office's file; missing: none), and
// every number live keeps by itself. Returns the archive's marks refused,
// each as "[SECTION] Key". Throws Failure as ini_file.h does.
QStringList keepHigherMarks(const QString& staged, const QString& live);
