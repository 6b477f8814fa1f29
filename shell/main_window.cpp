/*
 * Gives the main window its title and starting size.
 */
#include "main_window.h"

TFormMainIK::TFormMainIK(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(QStringLiteral("구인구직관리"));
  resize(1024, 720);
}
