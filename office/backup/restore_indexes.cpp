#include "office/backup/restore_indexes.h"

#include "foundation/tables/catalogue_open.h"
#include "foundation/tables/table_catalogue.h"
#include "platform/failure.h"

#include <QFileInfo>

void indexRestoredTables(const QList<FileSwap::Move>& moves) {
  for (const FileSwap::Move& move : moves) {
    if (move.staged.isEmpty() || !move.target.endsWith(QLatin1String(".DBF"), Qt::CaseInsensitive)) continue;
    const QFileInfo table(move.target);
    const std::optional<CatalogueRow> row = findCatalogueRow(table.fileName());
    if (!row) continue;
    dbf::Table dataset;
    try {
      openCatalogued(*row, table.absolutePath(), dataset, false, false);
    } catch (const Failure&) {
      // The restore itself is done; the opener builds the index at the
      // table's next open, as it does for any table without one.
    }
  }
}
