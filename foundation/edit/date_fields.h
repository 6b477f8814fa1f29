#pragma once

#include <QString>

class QWidget;
class TxEdit;

// The date edits of a panel: masked edits (TxEdit) whose mask is a date's
// or a month's (EditMask::isDate). What they hold is checked where it is
// saved, so an impossible date never reaches a table; the empty date may
// always be saved. The data-screen frame checks its record panel before
// every save; other dialogs call checkDateFields themselves.
// User-interface thread only.

// The first date edit of container, in focus order, whose text may not be
// stored (xIsStorableDate); nullptr when there is none.
TxEdit* firstImpossibleDate(const QWidget* container);

// The message for field, named by its caption, holding text.
QString impossibleDateMessage(const QString& caption, const QString& text);

// True when every date edit of container may be stored. Otherwise the first
// one that may not gets the focus, with its text selected, the user gets
// impossibleDateMessage (xShowMsg), and the result is false.
bool checkDateFields(QWidget* container);
