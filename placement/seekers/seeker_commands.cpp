/*
 * Decides in three stages whether a button is enabled: the target must be available, the screen
 * mode must allow it, and while browsing the user must hold the right the command needs.
 */
#include "placement/seekers/seeker_commands.h"

namespace {

bool photoCommand(SeekerCommand command) {
  return command == SeekerCommand::UploadPhoto || command == SeekerCommand::ClearPhoto;
}

bool rightOf(SeekerCommand command, const SeekerRights& rights) {
  switch (command) {
    case SeekerCommand::Sms:
    case SeekerCommand::History:
    case SeekerCommand::Days:
    case SeekerCommand::Calls:
      return true;
    case SeekerCommand::Settings:
      return rights.administer;
    case SeekerCommand::Print:
    case SeekerCommand::Mail:
      return rights.print;
    // Takes in the memo, picture, family, documents, CMS, placement and photo commands. A command
    // added to the enum also lands here and needs the change right until it gets its own case.
    default:
      return rights.change;
  }
}

}  // namespace

bool seekerCommandEnabled(SeekerCommand command, ScreenMode mode, const SeekerRights& rights, bool available) {
  if (!available) return false;
  switch (mode) {
    case ScreenMode::Insert:
      return false;
    case ScreenMode::Modify:
      // A modification keeps the photo buttons as browsing left them.
      return photoCommand(command) && rights.change;
    case ScreenMode::Browse:
      break;
  }
  return rightOf(command, rights);
}
