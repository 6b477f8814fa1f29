/*
 * Finds open record editors by object name among the application's top-level windows, so that
 * callers can bring one forward instead of creating a second for the same record.
 */
#include "history/editor_windows.h"

#include <QApplication>
#include <QWidget>

QWidget* findOpenEditor(const QString& name) {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->objectName() == name && window->isVisible() && !window->isModal()) return window;
  return nullptr;
}

bool focusOpenEditor(const QString& name) {
  QWidget* editor = findOpenEditor(name);
  if (!editor) return false;
  if (editor->isMinimized()) editor->showNormal();
  editor->raise();
  editor->activateWindow();
  return true;
}
