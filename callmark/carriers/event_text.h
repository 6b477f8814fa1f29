#pragma once

#include <QString>
#include <QStringList>

// The LG U+ lines' event texts: "KEY:value" items separated by "|".

// Every item of text, in order: each runs to the next "|" or the end; the
// split stops when what is left is blank.
QStringList splitEventText(const QString& text);

// The item's text from the 1-based position on ("ISDIAL:0" from 8: "0").
inline QString itemFrom(const QString& item, int position) { return item.mid(position - 1); }
