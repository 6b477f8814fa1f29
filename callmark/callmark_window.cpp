/*
 * Gives the main window its title and its starting size.
 */
#include "callmark_window.h"

TFormMainCallmark::TFormMainCallmark(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(QStringLiteral("발신자표시(CID)"));
  resize(480, 360);
}
