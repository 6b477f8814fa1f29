#pragma once

#include <QString>

// Where the large memo editor lets the user write, and how it is laid out
// on this PC.

// The memo text the editor starts with and the caret position in it. With
// atTop, new text goes above: an empty line is put before a first line
// that is not blank, and the caret stands at the very start. Otherwise new
// text goes below: an empty line is put after a last line that is not
// blank, and the caret stands at the start of the last line. text holds
// lines separated by '\n'; blank means nothing but blanks.
struct MemoEntry {
  QString text;
  int caret = 0;
};
MemoEntry memoEntry(const QString& text, bool atTop);

// Whether the editor shows the memo as the app page does (key SYNC of
// section SET of the per-PC SLMemo.INI, "Y" by default): lines break only
// where the text breaks them. Creates the per-PC settings folder when
// missing; I/O failures throw Failure(IoError).
bool memoShownAsAppPage();
void setMemoShownAsAppPage(bool shown);
