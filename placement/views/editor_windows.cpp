/*
 * Finds windows by object name, among the application's top-level widgets or an owner's direct
 * children, so no list of open windows is kept here. Focusing an editor uses the strict search,
 * which skips hidden and modal windows; the jump checks take the first top-level window of the
 * name and test its visibility afterwards.
 */
#include "placement/views/editor_windows.h"

#include "foundation/widgets/message_boxes.h"

#include <QApplication>
#include <QWidget>

namespace {

bool isOpenEditor(const QWidget* window, const QString& name) {
  return window->isWindow() && window->objectName() == name && window->isVisible() && !window->isModal();
}

QWidget* findTopLevel(const QString& name) {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->objectName() == name) return window;
  return nullptr;
}

}  // namespace

QWidget* findOpenEditor(const QString& name, const QWidget* owner) {
  if (owner) {
    for (QWidget* window : owner->findChildren<QWidget*>(name, Qt::FindDirectChildrenOnly))
      if (isOpenEditor(window, name)) return window;
    return nullptr;
  }
  for (QWidget* window : QApplication::topLevelWidgets())
    if (isOpenEditor(window, name)) return window;
  return nullptr;
}

bool focusOpenEditor(const QString& name, const QWidget* owner) {
  QWidget* editor = findOpenEditor(name, owner);
  if (!editor) return false;
  // Raising alone would leave a minimized window minimized.
  if (editor->isMinimized()) editor->showNormal();
  editor->raise();
  editor->activateWindow();
  return true;
}

bool recordScreenInUse(const QString& screenName) {
  const QWidget* screen = findTopLevel(screenName);
  if (!screen || !screen->isVisible()) return false;
  // A cross-cast: QWidget and JumpableScreen are unrelated, so it succeeds only for a screen class
  // that derives from both.
  const auto* jumpable = dynamic_cast<const JumpableScreen*>(screen);
  return !jumpable || !jumpable->JumpOpened();
}

bool mayJumpTo(const QString& screenName, const QString& inUseMessage) {
  if (!recordScreenInUse(screenName)) return true;
  xShowMsg(inUseMessage);
  return false;
}
