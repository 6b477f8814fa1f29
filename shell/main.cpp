#include "application.h"
#include "main_window.h"
#include "program_start.h"

int main(int argc, char* argv[]) {
  Application app(argc, argv);
  const std::unique_ptr<TFormMainIK> mainWindow = startPlaceon();
  return mainWindow ? QApplication::exec() : 0;
}
