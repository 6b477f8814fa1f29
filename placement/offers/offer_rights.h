#pragma once

#include <functional>

// The commands of the job-offer screen beside the frame's find, sort, all
// rows, save, cancel and close (which need no right).
enum class OfferCommand {
  New, Modify, Delete, Print,
  Memo, Settings, Picture, Sms, Family, Anniversaries, Documents, Registration, Calls, Mail, History, Placements,
};

// The session right a command needs (session_rights.h): new, modify and
// delete the add, change and delete rights, like every other writer of the
// ledger; print and e-mail the print right; settings the administrator's;
// memo, picture, family, documents and placements the change right. Empty
// for a command that needs none.
std::function<bool()> offerCommandRight(OfferCommand command);
