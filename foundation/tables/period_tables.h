#pragma once

#include "platform/dbf/table.h"
#include "foundation/tables/table_layouts.h"

#include <QList>
#include <QString>

// Tables kept once per period, each period in a file of its own inside a
// sub-folder of the data folder, created from built-in layouts the first
// time the period is opened:
//
//   opener        sub-folder  file                 period as callers build it
//   xOpenCoinDB   COIN        "DB" + period .DBF   YYYYMM     (cash book of a month)
//   xOpenTimeSL   TIME        "SL" + year .DBF     the year   (planner of a year)
//   xOpenBillM    BILL        "M" + period .DBF    YYYYMM     (CMS bills of a month)
//   xOpenDocPay   DOCPAY      "p" + period .DBF    YYYYMMDD   (withdrawal results of a day)
//   xOpenDocMem   DOCMEM      "m" + period .DBF    YYYYMMDD   (account approvals of a day)
//   xOpenDocAut   DOCAUT      "a" + period .DBF    as the system check finds it
//
// Each opener creates the sub-folder when missing, then the table file from
// its layout when missing (an existing file is never altered), then opens
// it as every table opener does (table_openers.h): tags built when the index
// is missing, shared, commit level by the openers' rule, order 1. All but
// xOpenTimeSL honour rebuild. Failures throw Failure: IoError when the
// sub-folder or the table cannot be created (a read-only or unreachable data
// folder), InvalidArgument for a period that is empty or holds a path
// separator, and the engine's failures of table_openers.h.
//
// User-interface thread only.

void xOpenCoinDB(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild, const QString& period);
void xOpenTimeSL(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild, int year);
void xOpenBillM(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild, const QString& period);
void xOpenDocPay(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild, const QString& period);
void xOpenDocMem(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild, const QString& period);
void xOpenDocAut(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild, const QString& period);

// The six built-in layouts, named by sub-folder and file pattern
// ("COIN/DB<yyyymm>.DBF"), for the layout registry.
QList<TableLayout> periodTableLayouts();
