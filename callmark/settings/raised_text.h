#pragma once

#include <QString>

// The stored form of the carriers' account ids and line numbers in
// SLUSER.INI: every CP949 byte of the text raised by one, as PCs set up
// before keep them.

// The stored form of text. Throws Failure(InvalidArgument) when the raised
// bytes are no CP949 text a settings file can hold (a byte raised into a
// lead byte, a line break), or text has a character CP949 cannot hold.
QString raisedText(const QString& text);

// The text of a stored form: every byte lowered by one. A character of the
// stored form that the file held as no CP949 text stays as it was read.
QString loweredText(const QString& stored);
