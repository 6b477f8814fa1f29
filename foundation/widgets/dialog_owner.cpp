#include "foundation/widgets/dialog_owner.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QWindow>

namespace {

bool isDialog(const QWidget* widget) {
  return widget->isWindow() && (widget->windowType() == Qt::Dialog || qobject_cast<const QDialog*>(widget));
}

QWidget* widgetOfWindow(const QWindow* window) {
  if (!window) return nullptr;
  const QWidgetList windows = QApplication::topLevelWidgets();
  for (QWidget* widget : windows)
    if (widget->windowHandle() == window) return widget;
  return nullptr;
}

class DialogOwnership : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    // Show arrives before the window is mapped, so the window manager sees
    // the owner from the start; Hide arrives once it is unmapped.
    if (event->type() != QEvent::Show && event->type() != QEvent::Hide) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !isDialog(widget)) return false;
    if (event->type() == QEvent::Show)
      takeOwner(widget);
    else
      giveBackKeyboard(widget);
    return false;
  }

 private:
  static void takeOwner(QWidget* dialog) {
    QWidget* opener = dialogOpener(dialog);
    QWindow* window = dialog->windowHandle();
    if (!opener || !window) return;
    opener->winId();  // the owner needs a native window to be one
    window->setTransientParent(opener->windowHandle());
  }

  static void giveBackKeyboard(QWidget* dialog) {
    const QWindow* window = dialog->windowHandle();
    QWidget* owner = widgetOfWindow(window ? window->transientParent() : nullptr);
    if (!owner || !owner->isVisible()) return;
    // Only a dialog that had the keyboard hands it back: a box closing
    // while the user works elsewhere takes nothing from there.
    QWidget* active = QApplication::activeWindow();
    if (active && active != dialog) return;
    owner->activateWindow();
  }
};

}  // namespace

void installDialogOwnership(QApplication* application) {
  static const char* const kInstalled = "dialogOwnershipInstalled";
  if (application->property(kInstalled).toBool()) return;
  application->setProperty(kInstalled, true);
  application->installEventFilter(new DialogOwnership(application));
}

QWidget* dialogOpener(const QWidget* dialog) {
  QWidget* active = QApplication::activeWindow();
  if (active && active != dialog && active->isVisible()) return active;
  if (QWidget* parent = dialog->parentWidget()) return parent->window();
  return nullptr;
}
