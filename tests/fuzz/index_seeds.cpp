// Seeds of the index fuzz target: damaged index files of one sound table.
#include "tests/fuzz/damaged_indexes.h"
#include "tests/fuzz/replay_seeds.h"

#include <QTemporaryDir>

QList<QByteArray> replaySeeds() {
  QTemporaryDir folder;
  if (!folder.isValid()) qFatal("cannot make a temporary folder");
  return fuzz::damagedIndexes(folder.path());
}
