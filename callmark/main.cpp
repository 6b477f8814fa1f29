#include "callmark_window.h"

#include <QApplication>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("발신자표시(CID)"));
  TFormMainCallmark window;
  window.show();
  return QApplication::exec();
}
