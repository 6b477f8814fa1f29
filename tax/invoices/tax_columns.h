#pragma once

#include "platform/dbf/table_model.h"

// An amount column of the tax-invoice grids (the book, the per-company
// history, the e-tax link screen): right-aligned, in "###,###,##0" with
// every digit; an empty field shows nothing.
dbf::GridColumn taxAmountColumn(const char* field, const char* title);
