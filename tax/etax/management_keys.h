#pragma once

#include <QDateTime>
#include <QString>

// Management keys: the name an invoice has at the e-tax service, stored in
// SLTAX28. "pn" and the local time as yymmddhhnnsszzz, seventeen
// characters.

// The key of the moment at (two keys of one millisecond are equal).
QString managementKeyAt(const QDateTime& at);

// A key of the current time that this process has not handed out before:
// when the clock still shows the millisecond of the last key, waits for the
// next one. Thread-safe.
QString nextManagementKey();
