#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "foundation/print/line_printer.h"

#include <optional>

// Print templates: the plain-text forms of the printed reports, kept in the
// data folder's "sys" folder as CP949 files. A line carries fixed text and
// dot tokens (".TITLE", ".DATE", ".PG", a dot and a field name ...). A report
// loads its template once (xLoadPrintForm, print_templates.h, which tells the
// user what went wrong; readTemplateLines where no one is there to tell) and,
// for each line it prints, fills a copy with xFillTemplate.
//
// Widths count CP949 bytes (a Hangul letter is two); no routine splits a
// two-byte character. Shows nothing; thread-safe.

// The token list of a template line: (token, value, caption) entries. The
// same list goes to TxPrtOn::ExcelRow when the line goes to a spreadsheet.
using TemplateEntries = QList<ExcelRowEntry>;

// Longest template line kept, in bytes.
inline constexpr int kTemplateLineWidth = 254;

// The first highest + 1 lines of fileName (found without regard to the
// letter case of its path), exactly highest + 1 entries, those beyond the
// end of the file empty; a line wider than kTemplateLineWidth bytes keeps its
// first bytes (never half a character) and its 1-based number goes to
// cutLines when given. Cut markers stay as they are. std::nullopt when the
// file does not exist. Throws Failure(IoError) naming the file when it
// exists but cannot be read.
std::optional<QStringList> readTemplateLines(const QString& fileName, int highest,
                                             QList<int>* cutLines = nullptr);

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
