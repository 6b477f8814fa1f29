#pragma once

#include <QString>

struct MemberEntry;

// The pictures of the member screen's fields and the check of a typed
// member before it is saved. Pure functions.

inline const QString kMemberDatePicture = QStringLiteral("9999.99.99");   // contract date
inline const QString kMemberMonthPicture = QStringLiteral("9999.99");     // billing months, card expiry
inline const QString kMemberCardPicture = QStringLiteral("####-####-####-####");

// typed laid into picture ("9" and "#" hold digits, other characters are
// written as they stand): digits alone fill the positions from the left
// ("202512" gives "2025.12"); groups of digits parted by ".", "-", "/" or
// blanks fill the picture's groups, each right-aligned with "0" ("2025.1"
// gives "2025.01"). A text the picture cannot take whole (more digits than
// positions, another character, more groups) is returned trimmed but
// otherwise unchanged, so that the save refuses it rather than cut it. A
// text of blanks and separators only ("    .  ") gives "".
QString appliedPicture(const QString& typed, const QString& picture);

// Whether text is a month in kMemberMonthPicture: "2025.12", its month 01
// to 12.
bool isPictureMonth(const QString& text);

// Why typed cannot be saved, naming the field and the picture or limit
// (the first fault only); empty when it can. A field left blank, or one
// that holds what stored holds (a member as it was read), is not checked:
// what is already stored is not refused. stored is null for a new member.
QString memberEntryRefusal(const MemberEntry& typed, const MemberEntry* stored);

// The places of the member table's monthly amount (SLCMS07) and of its
// other amounts (SLCMS15, SLCMS16).
constexpr int kMemberMonthlyPlaces = 10;
constexpr int kMemberAmountPlaces = 12;

// A typed amount the entry's check let through, in 64 bits ("1,234" is
// 1234); 0 for a blank box.
qint64 memberAmount(const QString& typed);
