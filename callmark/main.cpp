#include "application.h"
#include "callmark_window.h"

int main(int argc, char* argv[]) {
  Application app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("발신자표시(CID)"));
  TFormMainCallmark window;
  window.show();
  return QApplication::exec();
}
