#pragma once

#include "tests/support/line_worker.h"

// A child process (catalogue_worker) that holds a table or writes audit
// rows; see catalogue_worker.cpp.
class CatalogueWorker : public LineWorker {
 public:
  explicit CatalogueWorker(const QStringList& arguments)
      : LineWorker(QStringLiteral(CATALOGUE_WORKER_PATH), arguments) {}
};
