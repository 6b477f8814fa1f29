#pragma once

#include <QString>
#include <QStringList>

// Texts taken from edit controls, and texts wrapped into lines of a byte
// width for printing. Widths count CP949 bytes and no line splits a two-byte
// character or a surrogate pair (text_routines.h). No routine keeps state;
// all are thread-safe.

// The text of a message edit: text without its trailing blanks, with a first
// character that is a blank made "." (so the line keeps its indent).
QString xMessageText(QStringView text);

// The lines of a memo as one text. Width 0: each line trimmed and the
// non-empty ones joined with ",". Width n > 0: each non-empty line padded
// with blanks to the next multiple of n bytes and followed by LF, all
// joined. Either way the trailing blanks and control characters of the
// whole result are removed.
QString xMemoToText(const QStringList& lines, int width);

// The lines of a memo, each trimmed and joined without separator, wrapped
// with xWrapText.
QString xMemoWrap(const QStringList& lines, int width);

// xWrapBreaks when s contains "<br>" or "<BR>", else xWrapBytes.
QString xWrapText(QStringView s, int width);

// s cut into lines of width bytes joined by CR LF. A line backs off by a
// byte rather than split a two-byte character; a character wider than the
// whole width makes a line of its own. A rest that is only blanks is
// dropped; a text of exactly k lines of width bytes ends with CR LF. A width
// of 0 or less gives "".
QString xWrapBytes(QStringView s, int width);

// s cut into lines at its "<br>" markers (in any letter case), joined by CR
// LF; each line before a marker is cut to width bytes with xSplitAt and the
// part cut off is dropped. The text after the last marker is appended as it
// stands, uncut. A width of 0 or less gives s with its markers made "<BR>".
QString xWrapBreaks(QStringView s, int width);
