#include "shell/start/data_folder_start.h"

#include "office/agency/shell_table_layouts.h"
#include "companies/ledger/company_table_layouts.h"
#include "placement/ledger/placement_table_layouts.h"
#include "messaging/messaging_tables.h"
#include "organiser/organiser_tables.h"
#include "organiser/family/owner_purge.h"
#include "tax/cash_receipts/cash_receipt_tables.h"
#include "tax/invoices/tax_invoice_tables.h"
#include "cms/members/records/cms_member_tables.h"
#include "cms/billing/billing_tables.h"
#include "cms/billing/manual_bookings.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/tables/data_folder_setup.h"
#include "foundation/settings/program_folder.h"
#include "foundation/widgets/message_boxes.h"

#include <QDir>

void prepareDataFolderAtStart() {
  registerShellTables();
  registerPlacementTables();
  registerCompanyTables();
  registerMessagingTables();
  registerTaxTables();
  registerCmsMemberTables();
  registerCmsBillingTables();
  registerCashReceiptTables();
  registerOrganiserTables();
  installOrganiserFamilyPurge();
  registerManualBookings();
  runShowingFailure([] {
    // The program folder named in the environment may not be there yet at
    // the first start: it is made, so that the data folder, which is the
    // program folder unless the settings name another, can be offered.
    // Where it cannot be made, the data folder is reported missing below.
    QDir().mkpath(programFolder());
    prepareDataFolder(openerDataFolder(), xAsk);
  });
}
