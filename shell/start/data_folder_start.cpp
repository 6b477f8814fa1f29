#include "shell/start/data_folder_start.h"

#include "office/agency/shell_table_layouts.h"
#include "companies/ledger/company_table_layouts.h"
#include "placement/ledger/placement_table_layouts.h"
#include "messaging/messaging_tables.h"
#include "organiser/organiser_tables.h"
#include "tax/invoices/tax_invoice_tables.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/tables/data_folder_setup.h"
#include "foundation/widgets/message_boxes.h"

void prepareDataFolderAtStart() {
  registerShellTables();
  registerPlacementTables();
  registerCompanyTables();
  registerMessagingTables();
  registerTaxTables();
  registerOrganiserTables();
  runShowingFailure([] { prepareDataFolder(openerDataFolder(), xAsk); });
}
