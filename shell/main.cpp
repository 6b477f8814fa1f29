#include "main_window.h"

#include <QApplication>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("구인구직관리"));
  TFormMainIK mainWindow;
  mainWindow.show();
  return QApplication::exec();
}
