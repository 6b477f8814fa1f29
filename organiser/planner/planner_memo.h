#pragma once

#include <QString>

// The day memo of the year planner (MEMO1 of TIME/SL<yyyy>.DBF): lines
// separated by CR LF, each event or anniversary one line of its own. Lines
// are matched whole (trimmed, without regard to letter case), so posting or
// removing a line never touches another customer's longer line that merely
// contains it. Pure functions, thread-safe.

// The summary of a memo kept in STR1: its lines trimmed, the empty ones
// dropped, joined with ",".
QString plannerMemoSummary(const QString& memo);

// The memo without the lines equal to line; the other lines stay as they
// are. A blank line removes nothing.
QString plannerMemoWithout(const QString& memo, const QString& line);

// The memo with line once, at its end: the lines equal to it are removed,
// the rest trimmed at both ends, then line follows on a line of its own (or
// stands alone when nothing is left). A blank line adds nothing.
QString plannerMemoWith(const QString& memo, const QString& line);

// The line of a customer's anniversary: "(" text, "/" note when the note is
// not blank (empty after trimming, or the empty date mask), ")" name; each
// part trimmed.
QString anniversaryPlannerLine(const QString& text, const QString& note, const QString& name);

// The line of a yearly or monthly event: the text alone when the name is
// blank; else "(" text ")" name, or "(" text "/" note ")" name when the
// note is not blank. Each part trimmed.
QString eventPlannerLine(const QString& text, const QString& note, const QString& name);
