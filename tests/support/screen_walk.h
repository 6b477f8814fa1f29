#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

// The walk through a program's screens (run under with_window_manager.sh).
// Each screen is opened and every command its buttons, function keys and
// pop-up menus offer is run once; every window a command opens (a dialog,
// a message box, a list, a print preview, another screen) is checked:
// - it has the keyboard (the window manager's active window) and stands
//   above the window it was opened from;
// - Esc (or, for a question Esc may not pass over, its cancel) closes it;
// - once it has closed, the keyboard is back in the window it was opened
//   from;
// - a dialog of the program's does not open at a screen's default size
//   when its content needs far less;
// - a screen asked for again, while open behind its opener, comes to the
//   front with the keyboard, also when it is asked for as a box of its
//   opener closes (the window manager's own timing, which a test of the
//   window rule alone does not reproduce);
// - it opens with the keyboard on a box of its own (an edit, a list or a
//   button a user can see), and the keyboard is on one again once a window
//   it opened has closed;
// - once the window manager has placed it, it lies inside its screen's work
//   area, unless its layout needs more room than the screen has (such
//   windows are listed apart);
// - every enabled command button has a keyboard path: Tab reaches it, a key
//   of its own presses it (its Alt letter, or the key its caption names as
//   in "저장[F12]"), or it stands in a pop-up menu the Menu key opens from a
//   widget Tab reaches (the walk goes there by Tab);
// - every box a click gives the keyboard to (an edit, a list, a check box)
//   Tab reaches too;
// - it opens with its content at its start, not scrolled sideways or down.
// Each fault found is kept with the screen and the command, and the walk
// goes on. A command on the skip list is not run.
//
// User-interface thread only; needs a window manager (window_manager_view.h).

struct WalkFinding {
  QString screen;
  QString command;
  QString fault;
};

// A command not to run: on window (a class name, or "*" for every
// window), the command whose description contains command.
struct WalkSkip {
  QString window;
  QString command;
  QString reason;
};

// Something to walk: a screen or a dialog, and the way to open it.
struct WalkTarget {
  QString name;  // as the findings name it
  // Opens it: shows a screen, or runs a dialog modally (returning when it
  // has closed).
  std::function<void()> open;
  // The window once open; nullptr or a hidden window before.
  std::function<QWidget*()> window;
};

class ScreenWalk {
 public:
  // home is the window the targets are opened from (the main window); the
  // keyboard goes back to it when a target closes.
  ScreenWalk(QWidget* home, QList<WalkSkip> skips);
  ~ScreenWalk();
  ScreenWalk(const ScreenWalk&) = delete;
  ScreenWalk& operator=(const ScreenWalk&) = delete;

  // Opens target, runs each of its commands, closes it.
  void walk(const WalkTarget& target);

  // Saves a picture of the display for every window opened into folder
  // (none when empty).
  void setScreenshotFolder(const QString& folder);

  // Writes each command and each fault to the error output as the walk
  // goes (to follow a long walk).
  void setTrace(bool trace);

  // A check more of each dialog opened (a modal window: a box, a dialog, a
  // data screen run modally) once it stands with the keyboard: the fault it
  // finds, empty when none.
  void setDialogCheck(std::function<QString(QWidget* dialog)> check);

  // Faults known and left for now: a fault whose text names the window
  // (its class name) and holds the command text of one of known is listed
  // apart (knownFaults()) instead of among the findings.
  void setKnownFaults(QList<WalkSkip> known);
  // "reason: fault" of every known fault met.
  QStringList knownFaults() const;

  const QList<WalkFinding>& findings() const;
  // "window: command" of every command run, and of every command skipped.
  QStringList commandsRun() const;
  QStringList commandsSkipped() const;
  // "window needs WxH (where it stands)" of every window whose layout needs
  // more room than its screen's work area; on an 800x600 screen such a
  // window is a finding instead.
  QStringList windowsLargerThanTheScreen() const;

 private:
  class Walker;
  std::unique_ptr<Walker> m_walker;
};

// Whether the index-th thing to walk is this process's to walk: with
// PLACEON_WALK_PART set to "k/n" (the walk split among n processes run side
// by side), every n-th from the k-th; without it, every one.
bool inWalkPart(int index);

// The findings as lines "screen | command | fault", one per finding.
QString describeFindings(const QList<WalkFinding>& findings);
