/*
 * Finds screens and dialogs by class name in the entry tables and runs the functions their entries
 * hold. Screens must first be made by createScreens, or show finds nothing; a dialog needs no such
 * step, as exec calls its entry directly.
 */
#include "shell/registry/screen_registry.h"

#include "foundation/widgets/dialog_owner.h"

namespace {

const ScreenEntry* findScreenEntry(const QString& className) {
  // The table is static, so the pointer returned outlives the call.
  for (const ScreenEntry& entry : screenEntries())
    if (entry.className == className) return &entry;
  return nullptr;
}

const DialogEntry* findDialogEntry(const QString& className) {
  for (const DialogEntry& entry : dialogEntries())
    if (entry.className == className) return &entry;
  return nullptr;
}

}  // namespace

void ScreenRegistry::createScreens(TFormMainIK& main) {
  for (const ScreenEntry& entry : screenEntries()) {
    // A name already created is passed over, so a second call makes no duplicates.
    if (!entry.create || m_screens.contains(entry.className)) continue;
    QWidget* screen = entry.create(main);
    screen->setObjectName(entry.className);
    // A widget with a parent would otherwise be drawn inside it; the main window still owns the
    // screen.
    screen->setWindowFlag(Qt::Window);
    if (screen->windowTitle().isEmpty()) screen->setWindowTitle(entry.caption);
    screen->hide();
    m_screens.insert(entry.className, screen);
    m_order.append(entry.className);
  }
}

// Null for an unknown name, and also for a screen since destroyed, as the QPointer clears itself.
QWidget* ScreenRegistry::screen(const QString& className) const { return m_screens.value(className); }

bool ScreenRegistry::hasDialog(const QString& className) const {
  const DialogEntry* entry = findDialogEntry(className);
  return entry && entry->exec;
}

void ScreenRegistry::show(const QString& className, const QString& setup, TFormMainIK& main) {
  QWidget* target = screen(className);
  if (!target) return;
  if (const ScreenEntry* entry = findScreenEntry(className); entry && entry->prepare)
    entry->prepare(target, setup, main);
  showInFront(target);
}

int ScreenRegistry::exec(const QString& className, TFormMainIK& main) const {
  const DialogEntry* entry = findDialogEntry(className);
  // 0 is also QDialog::Rejected, so only hasDialog tells an absent dialog from a cancelled one.
  return entry && entry->exec ? entry->exec(main) : 0;
}
