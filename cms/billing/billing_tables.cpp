/*
 * Describes the billing tables as data and hands them to the table registries: the field layouts,
 * and the rows a bank table starts with, derived from the list of banks the member imports use.
 */
#include "cms/billing/billing_tables.h"

#include "cms/members/imports/bank_aliases.h"
#include "foundation/tables/initial_rows.h"

// Each entry is a field name, a type letter and a width: "SLCMSB11 N9" is a number of nine digits.
QList<TableLayout> cmsBillingTableLayouts() {
  return {
      {QStringLiteral("SLCMSB.DBF"),
       fieldList({"SLCMSB01 C16", "SLCMSB03 C20", "SLCMSB08 C20", "SLCMSB09 C20", "SLCMSB11 N9", "SLCMSB12 N12",
                  "SLCMSB21 N9", "SLCMSB22 N12", "SLCMSB41 N9", "SLCMSB42 N12"})},
      {QStringLiteral("SLCMSBK.DBF"), fieldList({"CMSBK01 C2", "CMSBK02 C20", "CMSBK11 C1", "CMSBK12 C1"})},
  };
}

QList<InitialRow> cmsBankTableRows() {
  QList<InitialRow> rows;
  // The ending of the name alone decides the virtual-account flag: "증권" gives "0", any other
  // ending "1".
  for (const auto& [code, name] : memberImportBanks()) {
    // Securities firms take auto-transfers only; the office corrects the
    // flags in the bank table screen where its contract differs.
    const QString virtualAccounts = name.endsWith(u"증권") ? QStringLiteral("0") : QStringLiteral("1");
    rows.append({{QStringLiteral("CMSBK01"), code},
                 {QStringLiteral("CMSBK02"), name},
                 {QStringLiteral("CMSBK11"), QStringLiteral("1")},
                 {QStringLiteral("CMSBK12"), virtualAccounts}});
  }
  return rows;
}

void registerCmsBillingTables() {
  registerTableLayouts(cmsBillingTableLayouts());
  registerInitialRows(QStringLiteral("SLCMSBK.DBF"), cmsBankTableRows());
}
