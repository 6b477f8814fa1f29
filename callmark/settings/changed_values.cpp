#include "settings/changed_values.h"

#include "ini/ini_file.h"

void writeChangedValue(const QString& path, const QString& section, const QString& key, const QString& value) {
  // A value no file holds: a key that is missing is always written.
  static const QString kMissing = QStringLiteral("\x01");
  if (ini::readValue(path, section, key, kMissing) != value) ini::writeValue(path, section, key, value);
}
