/*
 * Closes and reopens a log on its index, through the table catalogue if the file is listed there.
 */
#include "callmark/calls/call_log_open.h"

#include "foundation/tables/catalogue_open.h"
#include "foundation/tables/table_catalogue.h"
#include "platform/dbf/table.h"

#include <QFileInfo>

void reopenCallLogIndexed(dbf::Table& log) {
  const QFileInfo path(log.path());
  // Read before the reopening, so that the level can be put back afterwards.
  const dbf::CommitLevel level = log.commitLevel();
  const std::optional<CatalogueRow> row = findCatalogueRow(path.fileName());
  if (row) {
    openIndexedTable(log, path.absolutePath(), path.fileName(), row->tags, row->defaultOrder, false, false);
  } else {
    log.close();
    log.open();
  }
  log.setCommitLevel(level);
}
