#pragma once

#include "platform/ini/ini_file.h"

#include <QList>
#include <QString>

// Writes the assignments to the INI file at path (ini_file.h) in one go,
// leaving out those whose key the file already holds with exactly that
// value, so that saving a window of many settings changes the file only for
// what changed and leaves it untouched when nothing did. All or nothing:
// throws as ini::writeValues, and then writes none of them.
void writeChangedValues(const QString& path, const QList<ini::Assignment>& assignments);
