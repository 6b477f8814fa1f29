#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "foundation/print/line_printer.h"

// Print templates: the plain-text forms of the printed reports, kept in the
// data folder's "sys" folder as CP949 files. A line carries fixed text and
// dot tokens (".TITLE", ".DATE", ".PG", a dot and a field name ...). A report
// loads its template once with xLoadPrintForm and, for each line it prints,
// fills a copy with xFillTemplate.
//
// Widths count CP949 bytes (a Hangul letter is two); no routine splits a
// two-byte character. User-interface thread only (messages are shown).

// The token list of a template line: (token, value, caption) entries. The
// same list goes to TxPrtOn::ExcelRow when the line goes to a spreadsheet.
using TemplateEntries = QList<ExcelRowEntry>;

// Longest template line kept, in bytes.
inline constexpr int kTemplateLineWidth = 254;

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

// line with every token of entries replaced, in list order; tokens are found
// as plain substrings without regard to ASCII letter case, each occurrence
// once, left to right (a value that holds its own token is not expanded
// again). A value wider than its token takes the blanks after the token when
// there are enough of them, so the text to the right keeps its column;
// otherwise it pushes the rest of the line right. A narrower value is padded
// with blanks to the token's width. With blank set every replaced span
// becomes as many blanks. Entries with an empty token change nothing. List a
// token that begins another (".SUM1", ".SUM10") after the longer one.
QString xFillTemplate(const QString& line, const TemplateEntries& entries, bool blank);
