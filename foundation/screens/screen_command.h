#pragma once

#include "foundation/screens/screen_mode.h"

#include <QString>
#include <qnamespace.h>

#include <functional>
#include <optional>
#include <utility>

// The standard commands of a data screen.
enum class ScreenCommand { New, Modify, Delete, Find, Sort, All, Print, Save, Cancel, Close };

// The standard key of each command: F2 new, F3 modify, F4 delete, F5 find,
// F6 sort, F7 all, F9 print, F12 save, Esc cancel and close.
Qt::Key commandKey(ScreenCommand command);

// Whether mode offers command: save and cancel while a record is edited,
// every other command while browsing.
bool offeredIn(ScreenCommand command, ScreenMode mode);

// One command a screen offers. A command the screen does not list does not
// exist on it: no button, and its key does nothing.
struct CommandBinding {
  // The command on its standard key (commandKey()), or on none when keyed
  // is false (some screens offer a command only from its button).
  CommandBinding(ScreenCommand command, QString caption, bool keyed = true, std::function<bool()> allowed = {},
                 QString refusal = {})
      : CommandBinding(command, std::move(caption), commandKey(command), std::move(allowed), std::move(refusal)) {
    if (!keyed) key.reset();
  }
  // The command on a key of the screen's own, such as print on F7 where
  // the screen gives F9 to a command of its own.
  CommandBinding(ScreenCommand command, QString caption, Qt::Key key, std::function<bool()> allowed = {},
                 QString refusal = {})
      : command(command),
        caption(std::move(caption)),
        key(key),
        allowed(std::move(allowed)),
        refusal(std::move(refusal)) {}

  ScreenCommand command;
  // The button's caption, such as "신규등록[F2]"; empty for no button.
  QString caption;
  // The key that runs the command; none when only its button does.
  std::optional<Qt::Key> key;
  // The right the command needs (xCanAdd & co.); empty for none. Asked at
  // every run, and when the screen enters browse mode.
  std::function<bool()> allowed;
  // Shown (xShowMsg) when the right is refused. Without one, the button of
  // a refused command is disabled and its key does nothing.
  QString refusal;
};
