#pragma once

#include "platform/dbf/data_file.h"

#include <QString>
#include <QStringList>

#include <vector>

// Tables of the data folder held exclusively, the way the table engine's
// exclusive open holds them (its open lock on the table file, which other
// PCs on a network share see too), without reading them: while held, no
// cursor in any process opens the table, and none had it open when the hold
// was taken. Released when the object goes.
class TableHolds {
 public:
  TableHolds() = default;
  TableHolds(const TableHolds&) = delete;
  TableHolds& operator=(const TableHolds&) = delete;

  // Takes a hold on each of tablePaths (existing table files) not held yet;
  // returns those another cursor has open now, in the order given (empty:
  // all are held). Throws Failure(IoError) naming the file when one cannot
  // be opened for writing or its file system refuses locks.
  QStringList tryHold(const QStringList& tablePaths);

 private:
  std::vector<dbf::DataFile> m_held;
  QStringList m_heldPaths;
};
