#pragma once

#include "foundation/tables/table_layouts.h"

#include <QList>

// The two call logs of the caller-ID companion: SLCIDT.DBF, the recent
// calls it appends to, and SLCID.DBF, the older calls. Both carry the same
// fields; the recent log keeps its multi-line memo CIDMEMO in a memo file,
// the older one as a character field of 254 bytes, without a memo file.
// Their openers and tags are xOpenSLCIDT and xOpenSLCID (table_openers.h).
QList<TableLayout> callLogLayouts();
