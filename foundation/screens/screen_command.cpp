/*
 * Maps screen commands to their standard keys and decides which commands a screen mode offers.
 */
#include "foundation/screens/screen_command.h"

Qt::Key commandKey(ScreenCommand command) {
  switch (command) {
    case ScreenCommand::New: return Qt::Key_F2;
    case ScreenCommand::Modify: return Qt::Key_F3;
    case ScreenCommand::Delete: return Qt::Key_F4;
    case ScreenCommand::Find: return Qt::Key_F5;
    case ScreenCommand::Sort: return Qt::Key_F6;
    case ScreenCommand::All: return Qt::Key_F7;
    case ScreenCommand::Print: return Qt::Key_F9;
    case ScreenCommand::Save: return Qt::Key_F12;
    // Both fall through to Escape, yet never compete for it: offeredIn() gives Cancel only while
    // editing and Close only while browsing.
    case ScreenCommand::Cancel:
    case ScreenCommand::Close: break;
  }
  return Qt::Key_Escape;
}

bool offeredIn(ScreenCommand command, ScreenMode mode) {
  const bool editing = mode != ScreenMode::Browse;
  const bool editCommand = command == ScreenCommand::Save || command == ScreenCommand::Cancel;
  return editing == editCommand;
}
