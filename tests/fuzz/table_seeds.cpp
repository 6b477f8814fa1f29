// Seeds of the table fuzz target: damaged tables and memo files.
#include "tests/fuzz/damaged_tables.h"
#include "tests/fuzz/replay_seeds.h"

#include <QTemporaryDir>

QList<QByteArray> replaySeeds() {
  QTemporaryDir folder;
  if (!folder.isValid()) qFatal("cannot make a temporary folder");
  return fuzz::damagedTables(folder.path());
}
