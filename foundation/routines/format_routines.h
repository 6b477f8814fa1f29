#pragma once

#include <QString>

// Telephone numbers, business registration numbers and CMS member states.
// No routine keeps state; all are thread-safe.

// A telephone number with separators, from the digits of s. Area codes of
// two and three digits are aligned in lists by blanks before the first "-":
// "02  -123-4567", "031 -123-4567", "010-2345-6789". A number of 8 digits or
// fewer is returned unchanged; mobile numbers ("01...") keep at most 11
// digits and Seoul numbers ("02...") at most 10.
QString xFormatPhone(QStringView s);

// A telephone of the edit mask "####-#########" after an address lookup
// found its area code: the area code (trimmed) in the four places before the
// dash, then the number as typed after them (from the 6th place).
QString phoneWithAreaCode(QStringView areaCode, QStringView phone);

// True when s is a valid Korean business registration number (the published
// check digit, "-" ignored, a non-digit counting as 0), is empty after
// removing "-" and trimming, or is exactly "000-00-00000".
bool xCheckBizNo(QStringView s);

// The CMS member state for s: with direction 1 the text of a state code
// ("N1" gives "신규예정"), with any other direction the code of a state text
// ("해지회원" gives "12"). "" for anything that is not a state.
QString xCmsStatus(QStringView s, int direction);
