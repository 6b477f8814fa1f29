#include "data_folder_start.h"

#include "catalogue_open.h"
#include "data_folder_setup.h"
#include "message_boxes.h"
#include "placement_table_layouts.h"
#include "shell_table_layouts.h"

void prepareDataFolderAtStart() {
  registerShellTables();
  registerPlacementTables();
  runShowingFailure([] { prepareDataFolder(openerDataFolder(), xAsk); });
}
