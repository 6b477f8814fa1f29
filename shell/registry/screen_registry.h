#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class TFormMainIK;

// The screens of placeon. The screens that live for the whole run are
// created once, at start, in a fixed order after the main window; the
// dialogs of the main menu are created by their command, shown modally and
// freed. A screen or dialog that a subsystem not yet in the program brings
// has an entry without a factory: its commands stay disabled.
//
// Wiring a screen is one entry in screen_registry_entries.cpp.
//
// User-interface thread only.

// A screen that lives for the whole run.
struct ScreenEntry {
  QString className;  // also the screen's object name
  QString caption;    // its caption as designed, used when it sets none
  // Creates the screen owned by the main window (it is made a window of its
  // own). Empty while the screen is not in the program.
  std::function<QWidget*(TFormMainIK& main)> create = {};
  // Configures the screen before each show from the main menu, with the
  // command's setup (main_commands.h); optional.
  std::function<void(QWidget* screen, const QString& setup, TFormMainIK& main)> prepare = {};
};

// A dialog of the main menu.
struct DialogEntry {
  QString className;
  // Creates the dialog (owned by main unless it says otherwise), shows it
  // modally, frees it and returns its modal result. Empty while the dialog
  // is not in the program.
  std::function<int(TFormMainIK& main)> exec = {};
};

// Every screen after the main window, in the order they are created.
const QList<ScreenEntry>& screenEntries();
// Every dialog the main menu opens.
const QList<DialogEntry>& dialogEntries();

// The screens of one run.
class ScreenRegistry {
 public:
  ScreenRegistry() = default;
  ScreenRegistry(const ScreenRegistry&) = delete;
  ScreenRegistry& operator=(const ScreenRegistry&) = delete;

  // Creates, in order, every screen whose entry has a factory. Each belongs
  // to main and is hidden until shown. Failures of a factory pass on.
  void createScreens(TFormMainIK& main);

  // The class names of the screens created, in creation order.
  QStringList created() const { return m_order; }

  // The screen of className, or nullptr when it is not in the program.
  QWidget* screen(const QString& className) const;
  bool hasDialog(const QString& className) const;

  // Prepares the screen with setup, shows it non-modally and brings it to
  // the front. Does nothing for a screen that is not in the program.
  void show(const QString& className, const QString& setup, TFormMainIK& main);

  // Runs the dialog; its modal result, or 0 when it is not in the program.
  int exec(const QString& className, TFormMainIK& main) const;

 private:
  QHash<QString, QPointer<QWidget>> m_screens;
  QStringList m_order;
};
