#include "callmark/settings/changed_values.h"

void writeChangedValues(const QString& path, const QList<ini::Assignment>& assignments) {
  // A value no file holds: a key that is missing is always written.
  static const QString kMissing = QStringLiteral("\x01");
  QList<ini::Assignment> asRead = assignments;
  for (ini::Assignment& assignment : asRead) assignment.value = kMissing;
  const QStringList stored = ini::readValues(path, asRead);
  QList<ini::Assignment> changed;
  for (qsizetype i = 0; i < assignments.size(); ++i)
    if (stored[i] != assignments[i].value) changed.append(assignments[i]);
  if (!changed.isEmpty()) ini::writeValues(path, changed);
}
