#pragma once

#include <QString>
#include <QStringView>

// Helpers the form memory files share.
namespace form_memory {

// The path of fileName in the per-PC settings folder, which is created when
// missing. When that fails, reads give their defaults and the first write
// reports the failure with the file's name.
QString settingsFile(const QString& fileName);

// The integer of a stored text, read as xToInt reads it; fallback when the
// number lies beyond the integer range, so a damaged file cannot keep a
// screen from opening.
int storedInt(QStringView text, int fallback);

}  // namespace form_memory
