#pragma once

#include <QString>

// Writes value to key of section of the INI file at path (ini_file.h) only
// when the file does not already hold exactly that value, so that saving a
// window of many settings rewrites the file only for what changed. Throws
// as ini::writeValue.
void writeChangedValue(const QString& path, const QString& section, const QString& key, const QString& value);
