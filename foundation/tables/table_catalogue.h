#pragma once

#include "platform/dbf/tag.h"

#include <QList>
#include <QString>

#include <initializer_list>
#include <optional>

// The table catalogue: for every shared table of the data folder, the index
// tags its opener builds and the order it selects. The foundation's rows
// (the shared tables and the audit log) are there from the start; the
// job-agency openers register theirs (registerCatalogueRows). The openers
// read their own rows; a new data folder reads the registry to build the
// index of each table it creates.
//
// User-interface thread only (the registry is process-wide and unlocked).

struct CatalogueRow {
  QString fileName;          // in the data folder: "SLC.DBF"
  QList<dbf::TagDef> tags;   // in creation order: the n-th tag is order n
  int defaultOrder = 1;      // selected by the opener
  bool honoursRebuild = false;  // the opener deletes the index first when asked
};

// Tags written as the catalogue writes them: "SLM01" (named after its key
// field), "SLC41=SLM64" (name = key expression), and a trailing
// " DESCENDING" for a descending tag. ASCII only.
QList<dbf::TagDef> tagList(std::initializer_list<const char*> tags);

// The rows of the shared catalogue, in catalogue order (the period tables
// and the postcode tables have openers of their own and are not among them).
const QList<CatalogueRow>& sharedCatalogue();

// The row of rows whose file name is fileName, as written. REQUIRES: rows
// hold one (an opener's own catalogue always holds its table's row).
const CatalogueRow& catalogueRow(const QList<CatalogueRow>& rows, QStringView fileName);

// Adds rows; a row for a file name already there (without regard to case)
// replaces it.
void registerCatalogueRows(const QList<CatalogueRow>& rows);

// The row registered for fileName (without regard to case), or none.
std::optional<CatalogueRow> findCatalogueRow(QStringView fileName);

// Every row: the shared catalogue's, then the registered ones.
QList<CatalogueRow> catalogueRows();
