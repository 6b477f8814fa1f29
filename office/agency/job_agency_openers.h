#pragma once

#include "platform/dbf/table.h"
#include "foundation/tables/table_catalogue.h"
#include "foundation/tables/table_openers.h"

#include <QList>

// The openers of the job-agency tables: job seekers, job offers,
// placements, counsellors, consultation history and the seventeen lookup
// tables, all directly in the data folder. Each opener has the contract of
// the shared openers (table_openers.h): (dataFolder, dataset, commitFlag,
// rebuild), the index tags built when the index file is missing, the table
// opened shared with the commit level of the openers' rule and order 1
// selected. None honours rebuild: re-indexing means deleting the .NSX file
// first. None creates its table: a missing .DBF throws Failure(NotFound).
//
// User-interface thread only.

void xOpenILM(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);  // job seekers
void xOpenILY(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);  // job offers
void xOpenILS(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);  // placements
void xOpenILN(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);  // counsellors
void xOpenILH(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);  // consultation history
// The lookup tables ILTABLEnn.DBF (there are no tables 04 and 11).
void xOpenILTABLE01(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);
void xOpenILTABLE02(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);
void xOpenILTABLE03(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);
void xOpenILTABLE05(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);
void xOpenILTABLE06(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);
void xOpenILTABLE07(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);
void xOpenILTABLE08(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);
void xOpenILTABLE09(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);
void xOpenILTABLE10(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);
void xOpenILTABLE12(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);
void xOpenILTABLE13(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);
void xOpenILTABLE14(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);
void xOpenILTABLE15(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);
void xOpenILTABLE16(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);
void xOpenILTABLE17(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);
void xOpenILTABLE18(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);
void xOpenILTABLE19(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild);

// The 22 catalogue rows of these tables, in the order above.
const QList<CatalogueRow>& jobAgencyCatalogue();

// The 22 openers above with their table files, in the same order.
const QList<NamedOpener>& jobAgencyOpeners();
