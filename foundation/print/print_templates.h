#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "foundation/print/template_lines.h"

// Print templates as the reports load them, telling the user of a missing
// template or of cut lines. User-interface thread only (messages are
// shown). The message-free reading and filling: template_lines.h.

// Loads lines 0 to highest of lines from the first highest + 1 lines of
// fileName; lines is resized to exactly highest + 1 entries, lines beyond the
// end of the file are empty.
// - A line wider than kTemplateLineWidth bytes keeps its first bytes (never
//   half a character); the user is told which lines were cut, the file is
//   left as it is.
// - Cut markers: a line containing ".FCUT" (capitals) loses every ".FCUT"
//   (any letter case) and "#FCUT" is appended to the line 6 below it when
//   xOSVersion() is "XP", 5 below otherwise; else a line containing ".WCUT"
//   loses every ".WCUT" and "#WCUT" goes to the line 4 below. Lines 0 to
//   highest - 4 are examined in order; a marker whose target lies beyond
//   highest is dropped.
// Returns false, after a message naming the file, when the file does not
// exist (lines are then left as they were). Throws Failure(IoError) naming
// the file when it exists but cannot be read.
bool xLoadPrintForm(const QString& fileName, QStringList& lines, int highest);
