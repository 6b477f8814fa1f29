#include "program_start.h"

#include "data_folder_start.h"
#include "login.h"
#include "main_window.h"
#include "startup_settings.h"

#include <QApplication>

std::unique_ptr<TFormMainIK> startPlaceon() {
  QCoreApplication::setApplicationName(kProgramTitle);
  prepareDataFolderAtStart();
  if (!logIn(nullptr)) return nullptr;
  auto mainWindow = std::make_unique<TFormMainIK>();
  mainWindow->show();
  return mainWindow;
}
