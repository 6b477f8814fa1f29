#include "foundation/widgets/tab_page_keys.h"

#include <QKeySequence>
#include <QShortcut>
#include <QTabWidget>

void focusCurrentPage(QTabWidget* tabs) {
  QWidget* page = tabs->currentWidget();
  if (!page) return;
  for (QWidget* next = page->nextInFocusChain(); next && next != page; next = next->nextInFocusChain()) {
    if (!page->isAncestorOf(next)) break;
    if ((next->focusPolicy() & Qt::TabFocus) && next->isVisibleTo(page) && next->isEnabled()) {
      next->setFocus(Qt::TabFocusReason);  // a box's text selected, as Tab leaves it
      return;
    }
  }
  tabs->setFocus(Qt::TabFocusReason);
}

void addTabPageKeys(QTabWidget* tabs) {
  const std::pair<QKeySequence, int> keys[] = {
      {QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
      {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
      {QKeySequence(Qt::CTRL | Qt::Key_Backtab), -1},
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
      {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1}};
  for (const auto& [key, step] : keys) {
    auto* shortcut = new QShortcut(key, tabs->window());
    QObject::connect(shortcut, &QShortcut::activated, tabs, [tabs, step] {
      // Read before the turn: the page it hides takes the keyboard with it.
      const QWidget* focused = tabs->window()->focusWidget();
      const bool besideTabs = focused && focused != tabs && !tabs->isAncestorOf(focused);
      tabs->setCurrentIndex((tabs->currentIndex() + step + tabs->count()) % tabs->count());
      if (!besideTabs) focusCurrentPage(tabs);
    });
  }
}
