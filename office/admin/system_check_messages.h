#pragma once

#include <QString>
#include <QStringList>

// The messages of the system check, as shown in the program's message
// boxes ("\r" breaks a line).

// The refusal on a PC that reaches dataFolder over the network.
QString systemCheckServerOnlyMessage(const QString& dataFolder);
// After a general check without problems.
QString systemCheckDoneMessage(const QString& dataFolder);
// After a general check that stopped, with its problem lines.
QString systemCheckStoppedMessage(const QString& dataFolder, const QStringList& problems);
// The refusal of the delete-all on a PC that does not hold the data.
QString deleteAllServerOnlyMessage(const QString& dataFolder);
// The refusal of the delete-all to a user without the administrator right.
QString deleteAllNoRightMessage();
// After a delete-all without problems.
QString deleteAllDoneMessage();
// After a delete-all that could not empty some tables.
QString deleteAllStoppedMessage(const QStringList& problems);
