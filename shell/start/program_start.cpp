#include "start/program_start.h"

#include "start/data_folder_start.h"
#include "start/startup_settings.h"
#include "users/login.h"
#include "window/main_window.h"

#include <QApplication>

std::unique_ptr<TFormMainIK> startPlaceon() {
  QCoreApplication::setApplicationName(kProgramTitle);
  prepareDataFolderAtStart();
  if (!logIn(nullptr)) return nullptr;
  auto mainWindow = std::make_unique<TFormMainIK>();
  mainWindow->show();
  return mainWindow;
}
