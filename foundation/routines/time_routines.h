#pragma once

#include <QString>

// Times of day as texts "HH:MM" or "HH:MM:SS". No routine keeps state; all
// are thread-safe.

// "HH:MM:SS" from start to end, across midnight when end is earlier
// ("23:30" to "00:15" gives "00:45:00"). When trimmed start or end has fewer
// than 4 characters, the result is "12:00:00".
QString xTimeDiff(QStringView start, QStringView end);

// "HH:MM:SS" of a minus b, without wrapping. Callers pass an a that is not
// earlier than b; an earlier a gives negative parts ("10:00" minus "10:30"
// gives "00:-30:00").
QString xTimeSubtract(QStringView a, QStringView b);
