#include "callmark/popup/open_work.h"

#include "callmark/popup/call_announcement.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

#include <exception>

namespace {

// The program's windows; not the window Qt keeps for the icon in the
// notification area, which closing would take off the desktop for good.
bool isForm(const QWidget* widget) {
  const Qt::WindowType type = widget->windowType();
  if (type != Qt::Window && type != Qt::Dialog) return false;
  return !widget->inherits("QSystemTrayIconSys") && !widget->objectName().startsWith(u"QSystemTrayIcon");
}

bool isModal(const QWidget* widget) { return widget->windowModality() != Qt::NonModal || widget->isModal(); }

}  // namespace

int countWorkWindows() {
  int count = 0;
  for (const QWidget* widget : QApplication::topLevelWidgets())
    if (isForm(widget) && !widget->windowFlags().testFlag(Qt::WindowStaysOnTopHint) &&
        countsAsWork(widget->objectName()))
      ++count;
  return count;
}

void closeWorkWindows() {
  // A modal window that refuses to close would be met again: each is asked
  // once.
  QList<QWidget*> asked;
  while (QWidget* modal = QApplication::activeModalWidget()) {
    if (asked.contains(modal)) break;
    asked.append(modal);
    if (auto* dialog = qobject_cast<QDialog*>(modal))
      dialog->reject();
    else
      modal->close();
  }
  try {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (!isForm(widget) || !widget->isVisible() || isModal(widget) || sparedByAutoClose(widget->objectName()))
        continue;
      widget->close();
    }
  } catch (const std::exception&) {
    // What a window's close handler failed at, it has shown; the windows
    // after it stay open.
  }
}
