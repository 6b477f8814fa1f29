#pragma once

#include <QString>

#include <optional>

// The one rule every number an SMS goes to passes, whatever it came from
// (a typed recipient, a ledger's group, a spreadsheet list), before it is
// counted or sent. Stateless and thread-safe.

// The mobile number text holds, as the lists show it ("010-1234-5678"), or
// none when text is not one Korean mobile number: only digits and the
// separators blank, "-", "." and parentheses, 10 or 11 digits beginning
// with 010, 011, 016, 017, 018 or 019. Letters, two numbers in one text
// ("010-1111-2222|010-3333-4444"), a landline and a blank are refused.
std::optional<QString> smsMobileNumber(const QString& text);

// A spreadsheet's phone cell as the sheet shows it: a number stored as a
// number has lost its leading 0 ("1012345678"), which comes back; any other
// cell is unchanged.
QString smsSheetPhoneCell(const QString& cell);
