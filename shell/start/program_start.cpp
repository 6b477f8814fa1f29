#include "shell/start/program_start.h"

#include "cms/billing/restored_money_documents.h"
#include "shell/start/data_folder_start.h"
#include "shell/start/startup_settings.h"
#include "office/admin/start_checks.h"
#include "office/users/login.h"
#include "foundation/widgets/message_boxes.h"
#include "shell/window/main_window.h"

#include <QApplication>

std::unique_ptr<TFormMainIK> startPlaceon() {
  QCoreApplication::setApplicationName(kProgramTitle);
  // A restore cut short is settled before the data folder is looked at: the
  // folder may lack its tables only until the swap is rolled back. One
  // finished here ends with the money services' step.
  registerRestoredMoneyDocuments();
  for (const QString& message : runStartChecks()) xShowMsg(message);
  prepareDataFolderAtStart();
  if (!logIn(nullptr)) return nullptr;
  auto mainWindow = std::make_unique<TFormMainIK>();
  mainWindow->show();
  return mainWindow;
}
