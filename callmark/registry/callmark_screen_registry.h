#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class TFormMainCallmark;

// The screens of callmark: its own (the call window and its companions)
// and the record screens of the other modules it carries, so the user works
// on a caller's record without switching programs. They are created once,
// at start, in a fixed order after the strip window, and live for the run.
//
// A screen that several programs carry is made by one factory its module
// exports, taking the owner widget (QWidget* createXxx(QWidget* owner)):
// this registry's entry and placeon's (shell/registry) both call it, so
// each program names its screens once and builds none twice. A screen whose
// module is not yet in the program has an entry without a factory (a
// planned entry): the routines that would show it stay empty.
//
// User-interface thread only.

struct CallmarkScreenEntry {
  QString className;  // also the screen's object name
  QString caption;    // its caption as designed, used when it sets none
  // Creates the screen owned by the strip (it is made a window of its
  // own). Empty while the screen is not in the program.
  std::function<QWidget*(TFormMainCallmark& strip)> create = {};
};

// Every screen after the strip window, in the order they are created.
const QList<CallmarkScreenEntry>& callmarkScreenEntries();

// The screens of one run.
class CallmarkScreenRegistry {
 public:
  CallmarkScreenRegistry() = default;
  CallmarkScreenRegistry(const CallmarkScreenRegistry&) = delete;
  CallmarkScreenRegistry& operator=(const CallmarkScreenRegistry&) = delete;

  // Creates, in order, every screen whose entry has a factory, hidden.
  // Failures of a factory pass on.
  void createScreens(TFormMainCallmark& strip);

  // The class names of the screens created, in creation order.
  QStringList created() const { return m_order; }

  // The screen of className, or nullptr when it is not in the program.
  QWidget* screen(const QString& className) const { return m_screens.value(className); }
  bool has(const QString& className) const { return screen(className) != nullptr; }

  // Shows the screen non-modally and brings it to the front; nothing for a
  // screen that is not in the program.
  void show(const QString& className) const;

 private:
  QHash<QString, QPointer<QWidget>> m_screens;
  QStringList m_order;
};
