#include "foundation/widgets/menu_key.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QPointer>

namespace {

bool offersPopUp(const QWidget* widget) {
  const Qt::ContextMenuPolicy policy = widget->contextMenuPolicy();
  return policy == Qt::CustomContextMenu || (policy == Qt::ActionsContextMenu && !widget->actions().isEmpty());
}

bool tabReaches(const QWidget* widget, const QWidget* window) {
  return widget->window() == window && widget->isVisible() && widget->isEnabled() &&
         (widget->focusPolicy() & Qt::TabFocus);
}

// The first control after the keyboard's, in Tab order, that offers a
// pop-up; null for none.
QWidget* nextPopUpOwner(QWidget* window) {
  QWidget* from = window->focusWidget() ? window->focusWidget() : window;
  for (QWidget* next = from->nextInFocusChain(); next; next = next->nextInFocusChain()) {
    if (tabReaches(next, window) && offersPopUp(next)) return next;
    if (next == from) break;
  }
  return nullptr;
}

// Where a pop-up asked for from the keyboard opens in owner: at a list's
// current row, else at its middle.
QPoint popUpPlace(const QWidget* owner) {
  if (const auto* view = qobject_cast<const QAbstractItemView*>(owner)) {
    const QRect current = view->visualRect(view->currentIndex());
    if (current.isValid()) return view->viewport()->mapTo(view, current.center());
  }
  return owner->rect().center();
}

class MenuKeyRule : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ContextMenu) return false;
    auto* window = qobject_cast<QWidget*>(watched);
    // Only a request no control took comes to the window itself.
    if (!window || !window->isWindow() || window->contextMenuPolicy() != Qt::DefaultContextMenu ||
        static_cast<QContextMenuEvent*>(event)->reason() != QContextMenuEvent::Keyboard)
      return false;
    QWidget* owner = nextPopUpOwner(window);
    if (!owner) return false;
    owner->setFocus(Qt::TabFocusReason);
    const QPoint at = popUpPlace(owner);
    QContextMenuEvent request(QContextMenuEvent::Keyboard, at, owner->mapToGlobal(at));
    QApplication::sendEvent(owner, &request);
    return true;
  }
};

}  // namespace

void installMenuKeyRule(QApplication* application) {
  static QPointer<MenuKeyRule> installed;
  if (installed) return;
  installed = new MenuKeyRule(application);
  application->installEventFilter(installed);
}
