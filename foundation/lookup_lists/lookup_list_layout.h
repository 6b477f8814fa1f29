#pragma once

#include "foundation/tables/table_layouts.h"

// The lookup lists table SLWITH.DBF: one character column per list, named
// after the code of the screen field it serves; the k-th row holds the k-th
// entry of every list. It has no index; rows are reached by number.
TableLayout lookupListLayout();
