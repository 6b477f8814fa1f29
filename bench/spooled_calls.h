#pragma once

#include "callmark/calls/call_spool.h"

#include <QString>

// Puts count calls of one caller into spool, the keys keyPrefix0,
// keyPrefix1, ... so that each is a call of its own.
inline void spoolCalls(CallSpool& spool, const QString& keyPrefix, int count) {
  for (int n = 0; n < count; ++n) {
    CallRow row;
    row.dateTimeText = QStringLiteral("2024.03.04 09:15");
    row.displayedNumber = QStringLiteral("031 -777-0000");
    row.received = QStringLiteral("0317770000");
    row.status = QStringLiteral("T");
    row.callKey = keyPrefix + QString::number(n);
    spool.add(row);
  }
}
