#include "application.h"
#include "data_folder_start.h"
#include "main_window.h"

int main(int argc, char* argv[]) {
  Application app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("구인구직관리"));
  prepareDataFolderAtStart();
  TFormMainIK mainWindow;
  mainWindow.show();
  return QApplication::exec();
}
