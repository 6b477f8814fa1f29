#pragma once

// One dbf_worker process on a table, driven a line at a time, for the tests
// of several processes on one table.
#include "tests/support/line_worker.h"

class WorkerProcess : public LineWorker {
 public:
  explicit WorkerProcess(const QString& tablePath) : LineWorker(QStringLiteral(DBF_WORKER_PATH), {tablePath}) {}
};
