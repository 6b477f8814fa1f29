#pragma once

#include "foundation/tables/table_layouts.h"

#include <QList>

// The tables of the job-placement ledgers: job seekers (ILM.DBF), job offers
// (ILY.DBF), placements (ILS.DBF) and the consultation history (ILH.DBF).
// Every field is a character field; the openers are xOpenILM, xOpenILY,
// xOpenILS and xOpenILH (job_agency_openers.h).

// Their layouts, for the layout registry.
QList<TableLayout> placementTableLayouts();

// Registers those layouts. Harmless when called again. User-interface
// thread only.
void registerPlacementTables();
