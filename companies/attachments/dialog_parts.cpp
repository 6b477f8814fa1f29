/*
 * Builds push buttons and window-wide key bindings, leaving layout and click handling to the
 * calling dialog.
 */
#include "companies/attachments/dialog_parts.h"
#include "foundation/widgets/command_button.h"

#include <QPushButton>
#include <QShortcut>

QPushButton* commandButton(const char* name, const QString& caption, const QString& hint) {
  auto* button = new QPushButton(caption);
  button->setObjectName(QString::fromLatin1(name));
  button->setToolTip(hint);
  // Qt makes push buttons in a dialog auto-default, so without this Enter in a field could press
  // one.
  button->setAutoDefault(false);
  setTabFocusOnly(button);
  return button;
}

void bindKey(QWidget* window, Qt::Key key, std::function<void()> action) {
  auto* shortcut = new QShortcut(QKeySequence(key), window);
  shortcut->setContext(Qt::WindowShortcut);
  QObject::connect(shortcut, &QShortcut::activated, window, std::move(action));
}
