#pragma once

#include "foundation/tables/initial_rows.h"
#include "foundation/tables/table_layouts.h"

#include <QList>

// The tables of the CMS billing in the data folder, created with a new data
// folder: the withdrawal batches (SLCMSB.DBF, opened through xOpenSLCMSB)
// and the bank codes (SLCMSBK.DBF, xOpenSLCMSBK). The monthly bill files
// are period tables of the foundation (xOpenBillM).
//
// SLCMSB.DBF: SLCMSB01 the batch key, beginning with the withdrawal date
// "yyyy.mm.dd" (16 bytes); SLCMSB03, SLCMSB08 and SLCMSB09 texts of the
// batch (20 bytes each); counts SLCMSB11, SLCMSB21, SLCMSB41 (9 digits) and
// amounts SLCMSB12, SLCMSB22, SLCMSB42 (12 digits) of all, successful and
// failed results.
// SLCMSBK.DBF: CMSBK01 the two-digit bank code, CMSBK02 its name (20
// bytes), CMSBK11 and CMSBK12 "1" when the bank offers auto-transfer and
// virtual accounts, else "0".

// Their layouts, for the layout registry.
QList<TableLayout> cmsBillingTableLayouts();
// The rows SLCMSBK.DBF starts with.
QList<InitialRow> cmsBankTableRows();

// Registers those layouts, and the banks a new bank table starts with:
// those the member imports know (memberImportBanks), all for
// auto-transfer, the banks also for virtual accounts. Harmless when called
// again. User-interface thread only.
void registerCmsBillingTables();
