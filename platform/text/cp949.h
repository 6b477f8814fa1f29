#pragma once

#include <QByteArray>
#include <QString>

// The CP949 codec: the one place where the system converts between its
// QString texts and the CP949 bytes of every file it shares with the world
// (tables, settings, templates, exchange files, wire messages).
//
// CP949 is ASCII in 0x00..0x7F; a byte 0x81..0xFE starts a two-byte
// character and takes the next byte with it. Widths, positions and cuts that
// the system counts in bytes are counted here, on that lead-byte rule, so a
// two-byte character is never split.
//
// Every function is thread-safe.
namespace cp949 {

constexpr bool isLeadByte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }

// Index in text of the first character CP949 cannot hold, or -1 when it can
// hold them all.
qsizetype firstUnencodable(QStringView text);

// The CP949 bytes of text. Throws Failure(InvalidArgument) naming the first
// character that CP949 cannot hold; nothing is ever turned into '?'.
QByteArray encode(QStringView text);

// The text of CP949 bytes. Never fails: a byte or pair that is not CP949
// becomes U+FFFD, so a damaged file still reads. A lead byte whose next byte
// does not complete a character gives U+FFFD alone when that next byte is
// ASCII or 0xFF, which is then read on its own (a stray lead byte before a
// CR keeps the CR), as the EUC-KR decoder of the encoding standard does.
QString decode(QByteArrayView bytes);

// The text of bytes as decode() gives it, with every character CP949 cannot
// hold (what stands for bytes that are not CP949) turned into '?', so that it
// can be written again. For bytes a peer sent that must not be lost for a
// bad character (an account a bank issued); replaced, when given, is set
// when a character was turned.
QString decodeReplacing(QByteArrayView bytes, bool* replaced = nullptr);

// The number of UTF-16 units of the character that starts at index at of
// text: 2 for a surrogate pair (a character outside the Basic Multilingual
// Plane, such as an emoji), else 1. REQUIRES: 0 <= at < text.size().
qsizetype unitsAt(QStringView text, qsizetype at);

// text with each character CP949 cannot hold made '?' (a surrogate pair
// one '?'), so that it can be written whole.
QString markUnencodable(QString text);

// The width of text in CP949 bytes: 1 for ASCII, 2 for every other
// character (characters CP949 cannot hold count 2 as well, a surrogate pair
// being one character).
qsizetype byteWidth(QStringView text);

// The length of the longest prefix of bytes that is at most width bytes
// long and does not end in the middle of a two-byte character.
qsizetype cutPoint(QByteArrayView bytes, qsizetype width);

// The longest prefix of text whose CP949 width is at most width; it never
// ends between the two halves of a surrogate pair.
QString cutToWidth(QStringView text, qsizetype width);

}  // namespace cp949
