/*
 * Starts the program and runs its event loop, or ends with 0 when the start yields no window.
 */
#include "foundation/screens/application.h"
#include "shell/start/program_start.h"
#include "shell/window/main_window.h"

int main(int argc, char* argv[]) {
  Application app(argc, argv);
  // Declared after app, so the window is destroyed before the application.
  const std::unique_ptr<TFormMainIK> mainWindow = startPlaceon();
  return mainWindow ? QApplication::exec() : 0;
}
