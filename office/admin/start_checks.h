#pragma once

#include <QStringList>

// What both programs do at start, before the login: the secret store's file
// is taken back to the user's own (mode 0600) if a copy left it readable by
// others, a restore of the data folder that was cut short is settled
// (restore_recovery.h), and the program (by its application name) is marked
// as using the data folder for the rest of its run (folder_users.h).
// Returns what to tell the user, one text per message; none when all was
// well. Never throws.
QStringList runStartChecks();

// The part of runStartChecks() that touches only this PC (the secret
// store's file): for a program that reaches the data folder later, off the
// thread of its windows.
QStringList runThisPcsStartChecks();
