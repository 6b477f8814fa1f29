#include "cms/billing/billing_tables.h"

QList<TableLayout> cmsBillingTableLayouts() {
  return {
      {QStringLiteral("SLCMSB.DBF"),
       fieldList({"SLCMSB01 C16", "SLCMSB03 C20", "SLCMSB08 C20", "SLCMSB09 C20", "SLCMSB11 N9", "SLCMSB12 N12",
                  "SLCMSB21 N9", "SLCMSB22 N12", "SLCMSB41 N9", "SLCMSB42 N12"})},
      {QStringLiteral("SLCMSBK.DBF"), fieldList({"CMSBK01 C2", "CMSBK02 C20", "CMSBK11 C1", "CMSBK12 C1"})},
  };
}

void registerCmsBillingTables() { registerTableLayouts(cmsBillingTableLayouts()); }
