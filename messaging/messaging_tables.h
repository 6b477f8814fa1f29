#pragma once

#include "foundation/tables/table_layouts.h"

#include <QList>

// The tables of messaging: the SMS phrase book (SLSMS.DBF) and the mail
// templates (SLMAIL.DBF).

// Their layouts, for the layout registry.
QList<TableLayout> messagingTableLayouts();

// Registers those layouts. Harmless when called again. User-interface
// thread only.
void registerMessagingTables();
