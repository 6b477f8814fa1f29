#pragma once

#include "platform/dbf/table_model.h"

#include <QList>

// The grid of a cash-book month, on the cash book and in the copy from the
// previous month: day, item, remark, expense, income, balance (always
// $FAEDDA), VAT amount, other, VAT mark; the amounts as "###,###,###" (VAT
// "##,###,##0") right-aligned. The day column is yellow always when asked,
// else as the current order's column.
QList<dbf::GridColumn> coinGridColumns(bool dayAlwaysYellow);
