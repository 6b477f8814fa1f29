#pragma once

#include <QString>

struct PostcodeRow;

// The address block a host takes from a chosen postcode row: the address
// part for its address edit and the text for its detail edit.
struct AddressChoice {
  QString address;
  QString detail;
};

// The widest address part a host's address edit holds, in CP949 bytes.
constexpr int kAddressBytes = 40;

// Parcel-number row: trimmed SIDO, GUGUN and DONG, each followed by a
// blank, GUGUN and DONG left out when blank. An address of more than
// kAddressBytes is cut there without splitting a character; the rest goes
// in front of hostDetail, from which a copy of the rest that leads it (as
// an earlier choice of the same row left it, blanks at either end aside)
// is taken first, so choosing the row again does not repeat it. A shorter
// address leaves hostDetail as it is.
AddressChoice parcelChoice(const PostcodeRow& row, const QString& hostDetail);

// Road-name row: trimmed SIDO, GUGUN, DONG unless blank and DNAME, joined
// by blanks and followed by one. The detail is "  (" + the legal town and
// the bulk-delivery recipient joined by "," + ")", either alone when the
// other is blank, and empty when both are; the host's detail is not used.
AddressChoice roadNameChoice(const PostcodeRow& row);
