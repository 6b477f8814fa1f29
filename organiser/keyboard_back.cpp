/*
 * Activates a widget's window and makes it Qt's active window.
 */
#include "organiser/keyboard_back.h"

#include <QApplication>
#include <QWidget>

void takeKeyboardBack(QWidget* screen) {
  QWidget* window = screen->window();
  window->activateWindow();
  QApplication::setActiveWindow(window);
}
