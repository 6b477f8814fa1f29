#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The Korean telephone numbering, as far as it tells what a spreadsheet
// made of a telephone number typed into a number cell: every number but a
// service number begins with "0", and a number cell keeps no leading zero
// ("01099998888" typed into a General cell is the number 1099998888).
// Pure; thread-safe.
//
// Of a number cell's number:
// - "0" and its digits are the number typed when they spell a whole number
//   of the numbering: a mobile number (010 and 8 digits; 011, 016 to 019
//   and 7 or 8), a Seoul number (02 and 7 or 8), an area's (031 to 033,
//   041 to 044, 051 to 055, 061 to 064, and 7 or 8), an internet telephone's
//   (070 and 8), a personal number's (0502 to 0508, and 7 or 8) or a free
//   call's (080 and 7 or 8);
// - its digits are the number typed when they spell a number that lost
//   nothing: a service number (15xx, 16xx or 18xx, and 4 digits) or a local
//   number without its area code (7 or 8 digits, the first 2 to 9);
// - a number that is both (21234567: 02-123-4567 or 2123-4567), neither, or
//   no whole number at all cannot be told.

// The number typed into the cell whose number (as the sheet reads it,
// "1099998888") is number: its digits, with the zero it lost where it lost
// one ("01099998888"); nothing when it cannot be told.
std::optional<QString> phoneNumberOfNumberCell(QStringView number);
