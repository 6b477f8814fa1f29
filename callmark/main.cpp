#include "callmark_window.h"
#include "screens/application.h"
#include "users/login.h"

int main(int argc, char* argv[]) {
  Application app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("발신자표시(CID)"));
  if (!logIn(nullptr)) return 0;  // rights are enforced and no one logged in
  TFormMainCallmark window;
  window.show();
  return QApplication::exec();
}
