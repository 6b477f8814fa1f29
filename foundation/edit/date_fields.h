#pragma once

#include <QString>

class QWidget;
class TxEdit;

// The date and time edits of a panel: masked edits (TxEdit) whose mask is
// a date's or a month's (EditMask::isDate) or a time of day's ("99:99").
// What they hold is checked where it is saved, so an impossible date
// ("2026.02.30") or time ("25:99") never reaches a table; the empty date and
// time may always be saved. The data-screen frame checks its record panel
// before every save; other dialogs call checkDateFields themselves.
// User-interface thread only.

// Whether text, the text of a time edit, may be stored: blanks and the
// separator only, or "HH:MM" with every digit typed, 00:00 to 23:59.
bool isStorableTime(QStringView text);

// The first date or time edit of container, in focus order, whose text may
// not be stored (xIsStorableDate, isStorableTime); nullptr when there is
// none.
TxEdit* firstImpossibleDate(const QWidget* container);

// The message for field, named by its caption, holding text.
QString impossibleDateMessage(const QString& caption, const QString& text);
QString impossibleTimeMessage(const QString& caption, const QString& text);

// True when every date and time edit of container may be stored.
// Otherwise the first one that may not gets the focus, with its text
// selected, the user gets impossibleDateMessage or impossibleTimeMessage
// (xShowMsg), and the result is false.
bool checkDateFields(QWidget* container);
