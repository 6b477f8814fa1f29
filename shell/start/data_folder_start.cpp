#include "start/data_folder_start.h"

#include "agency/shell_table_layouts.h"
#include "ledger/company_table_layouts.h"
#include "ledger/placement_table_layouts.h"
#include "messaging_tables.h"
#include "organiser_tables.h"
#include "tables/catalogue_open.h"
#include "tables/data_folder_setup.h"
#include "widgets/message_boxes.h"

void prepareDataFolderAtStart() {
  registerShellTables();
  registerPlacementTables();
  registerCompanyTables();
  registerMessagingTables();
  registerOrganiserTables();
  runShowingFailure([] { prepareDataFolder(openerDataFolder(), xAsk); });
}
