#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// CashBillBatchList without a grid: the rows of the withdrawal batch form's
// grid, one per batch of SLCMSB.DBF in its default order (newest first), at
// most kBatchListLimit; each of eight columns: the running number
// right-aligned in 4, " " + SLCMSB01, " " + SLCMSB03, the amount SLCMSB12
// masked "999,999,999" + " ( " + the count SLCMSB11 masked "9,999" + " )",
// the same of SLCMSB22/SLCMSB21 and of SLCMSB42/SLCMSB41, " " + SLCMSB08,
// " " + SLCMSB09. Failures of the engine pass on.
inline constexpr int kBatchListLimit = 2000;

QList<QStringList> CashBillBatchList(const QString& dataFolder);
