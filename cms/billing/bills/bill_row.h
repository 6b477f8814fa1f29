#pragma once

#include "platform/dbf/table.h"

#include <QString>

// One row of a monthly bill file (BILL/M<yyyymm>.DBF) as the month build
// reads and writes it: the fields it looks at, texts without their
// trailing blanks, amounts as whole won.
struct BillRow {
  qint64 recNo = 0;
  QString BCMS01, BCMS02, BCMS06, BCMS20, BCMS21, BCMS31, BCMS32, BCMS51, BCMS52, BCMS79, BCMS91;
  qint64 BCMS07 = 0, BCMS13 = 0, BCMS96 = 0, BCMS97 = 0, BCMS98 = 0;
  // The amounts whose field was blank when read (bit 0 BCMS07, 1 BCMS13,
  // 2 BCMS96, 3 BCMS97, 4 BCMS98): they are written, as numbers, with the
  // row's next change.
  int blankAmounts = 0;

  bool operator==(const BillRow&) const = default;
};

// The current row of bills.
BillRow readBillRow(const dbf::Table& bills);

// Writes into the row before.recNo of bills the fields whose values differ
// between before and after, as the file would hold them (texts cut to their
// field's width), and the amounts that read blank, under the row's record
// lock; writes nothing, and takes no lock, when there is none of either.
// Returns whether it wrote. The cursor stays on the row. Failures of the
// engine pass on.
bool writeBillChanges(dbf::Table& bills, const BillRow& before, const BillRow& after);
