#pragma once

#include "foundation/tables/table_layouts.h"

#include <QList>

// The tables of the shell and the job-agency reference data: counsellors
// (ILN.DBF), the seventeen lookup tables (ILTABLEnn.DBF), the user registry
// (SLPASS21.DBF) and the backup history (SLBACK.DBF).

// Their layouts, for the layout registry.
QList<TableLayout> shellTableLayouts();

// Registers those layouts and the job-agency catalogue rows
// (job_agency_openers.h), so that a new data folder holds these tables with
// their indexes. Harmless when called again. User-interface thread only.
void registerShellTables();
