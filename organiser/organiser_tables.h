#pragma once

#include "foundation/tables/table_layouts.h"

#include <QList>

// The tables of the organiser: the anniversaries (SLMS.DBF), one row per
// anniversary of a job seeker or job offer with a copy of its owner's
// mailing data, and the owners' family members (SLFAM.DBF), whose
// birthdays are mirrored among the anniversaries; and the front desk's
// consultation log (SLFRONT.DBF); the bank, loan and card books
// (SLBANK.DBF, SLLENT.DBF, SLCARD.DBF) and their lists (SLG.DBF, SLL.DBF,
// SLD.DBF).

// Their layouts, for the layout registry.
QList<TableLayout> organiserTableLayouts();

// Registers those layouts. Harmless when called again. User-interface
// thread only.
void registerOrganiserTables();
