#pragma once

#include "foundation/tables/table_layouts.h"

#include <QList>

// The CMS member tables, created with a new data folder: the members
// (SLCMS.DBF, opened through xOpenSLCMS), their event history (SLCMSP.DBF,
// xOpenSLCMSP) and the account requests of each request date (SLCMSH.DBF,
// xOpenSLCMSH), and the notice log SLTRANS.DBF (xOpenSLTRANS; its member
// key SLTR02 as wide as SLCMS91, so the collection screens' seek keys line
// up). The bank table SLCMSBK.DBF belongs to the billing side and
// is only read here.
//
// Widths the monthly billing and the exchanges rely on: the member name
// SLCMS03 takes 30 bytes (as the day's request rows), the customer
// description SLCMS04 40, the note SLCMS79 40 (a state note of 34
// characters, or a 4-character error code with a 30-byte text), the event
// remark SLCMSP06 40, the deposit sequence SLCMSP08 10, a bank as "code
// name" SLCMSP11 24. Amounts (SLCMS07, SLCMSP05) take 10 digits with the
// sign, totals and carried arrears (SLCMS13, SLCMS15, SLCMS16) 12; the
// request counts of a day (SLCMSH04, 05, 07) 8.

// Their layouts, for the layout registry.
QList<TableLayout> cmsMemberTableLayouts();

// Registers those layouts. Harmless when called again. User-interface
// thread only.
void registerCmsMemberTables();
