#pragma once

#include "platform/dbf/table.h"
#include "foundation/tables/table_catalogue.h"

#include <QString>

// How every table opener binds and opens its table: the index tags are
// built when the index file is missing, the table is opened shared with the
// commit level of the real-time-save setting, and a default order is
// selected. The dataset belongs to the caller; nothing here keeps a
// reference to it.

// The data folder as the openers take it: xDataPath() without a trailing '/'.
QString openerDataFolder();

// The commit level of every opener: Full when the caller asks for real-time
// saving (commitFlag) and xAutoSaveMode() is on, Normal otherwise.
dbf::CommitLevel openerCommitLevel(bool commitFlag);

// Binds dataset to tableName in folder and opens it:
//  1. closes the dataset and sets its folder and table name;
//  2. with deleteIndexFirst, when the index file (tableName with the
//     extension .NSX; file names are found without regard to case) exists:
//     opens the table exclusively and deletes the index while holding it.
//     When another process has the table open, the index may be in use
//     there: it is kept, without a message, and the table opens as usual;
//  3. when the index file is missing: opens the table exclusively and
//     creates tags in their order (tag n becomes order n);
//  4. opens the table shared at openerCommitLevel(commitFlag) and selects
//     order.
// An index the engine finds damaged or out of step with its table when
// opening shared is rebuilt once, with the table held exclusively.
//
// Steps 3 and 4 yield to another PC that holds the table for a moment: two
// PCs started together find the same index missing, and while one builds
// it the other can neither build it nor open the table. They are tried
// again for a few seconds (the other PC has then built the index, and it is
// used as it is); a hold that outlasts that fails as below.
//
// Failures of the engine pass to the caller: NotFound (no table file),
// Busy (another process holds the table alone, or has it open while its
// index must be built), InvalidArgument (a key names a field the table
// lacks), Corruption (also when the index must be mended and another
// process has the table open), IoError. The dataset is never left open
// exclusively, and an index whose building failed half-way is deleted, so
// the next open builds it whole.
void openIndexedTable(dbf::Table& dataset, const QString& folder, const QString& tableName,
                      const QList<dbf::TagDef>& tags, int order, bool commitFlag, bool deleteIndexFirst);

// openIndexedTable for a catalogue row in dataFolder; rebuild is honoured
// only when the row says so.
void openCatalogued(const CatalogueRow& row, const QString& dataFolder, dbf::Table& dataset, bool commitFlag,
                    bool rebuild);

// Defines the opener xOpenT of table T (a bare name: SLC) over the row of
// "T.DBF" in rows, an expression giving the opener's catalogue, with the
// openers' contract (table_openers.h). Made for lists of tables written as
// X-macros: #define X(T) PLACEON_CATALOGUE_OPENER(T, myCatalogue()).
#define PLACEON_CATALOGUE_OPENER(T, rows)                                                      \
  void xOpen##T(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild) { \
    openCatalogued(catalogueRow(rows, u"" #T ".DBF"), dataFolder, dataset, commitFlag, rebuild); \
  }
