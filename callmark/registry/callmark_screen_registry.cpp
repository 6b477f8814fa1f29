/*
 * Fills a table of screens by class name from the entries and shows them from it; the table's
 * guarded pointers read as nullptr once a screen is destroyed.
 */
#include "callmark/registry/callmark_screen_registry.h"

#include "foundation/widgets/dialog_owner.h"

void CallmarkScreenRegistry::createScreens(TFormMainCallmark& strip) {
  for (const CallmarkScreenEntry& entry : callmarkScreenEntries()) {
    if (!entry.create || m_screens.contains(entry.className)) continue;
    QWidget* screen = entry.create(strip);
    screen->setObjectName(entry.className);
    // Without this flag a child of the strip would be drawn inside it.
    screen->setWindowFlag(Qt::Window);
    if (screen->windowTitle().isEmpty()) screen->setWindowTitle(entry.caption);
    screen->hide();
    m_screens.insert(entry.className, screen);
    m_order.append(entry.className);
  }
}

void CallmarkScreenRegistry::show(const QString& className) const {
  QWidget* target = screen(className);
  if (!target) return;
  showInFront(target);
}
