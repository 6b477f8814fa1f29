#include "ledger/company_table_layouts.h"

QList<TableLayout> companyTableLayouts() { return {}; }

void registerCompanyTables() { registerTableLayouts(companyTableLayouts()); }
