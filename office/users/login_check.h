#pragma once

#include "office/users/user_registry.h"

#include <QString>

// The check behind the login: a user ID and password against the user
// registry (user_registry.h), and the session that a granted login starts:
// the logged-in user that the rights routines (session_rights.h) read, and
// the session keys of section PASS of the per-PC SLSTRING.INI.
//
// User-interface thread only. Engine and I/O failures throw Failure.

enum class LoginOutcome {
  Granted,
  Refused,  // no active slot has this ID and password (the two are not told apart)
  Stopped,  // the ID and password are right, but the slot is stopped ("중지")
};

struct LoginResult {
  LoginOutcome outcome = LoginOutcome::Refused;
  tUserRec user;  // the slot found, as the registry screen shows it; set when Granted or Stopped
  int slot = 0;   // its number, 1 to 30; set when Granted or Stopped
};

// Finds the slot of id (trimmed, without regard to letter case; a blank id
// matches nothing) among the 30 slots of registry and checks password
// against it (passwordMatches: a slot without a password never matches).
LoginResult checkLogin(dbf::Table& registry, const QString& id, const QString& password);

// Starts the session of a granted login (granted.outcome is Granted, and
// password is the one it was granted with):
// - a password the slot still keeps in clear or in an earlier form
//   (needsNewHash) is stored again as hashPassword() makes it, unless the row
//   changed since it was read; when that write fails the login stands and
//   the next one tries again;
// - the user is held as the logged-in user (holdLoggedInUser) with the
//   slot's rights;
// - NAME, ID and the seven rights ("Y" for "가능", "N" for anything else) are
//   written to section PASS of SLSTRING.INI.
void startSession(dbf::Table& registry, const LoginResult& granted, const QString& password);

// The messages of a refused login.
QString loginRefusedMessage();
QString loginStoppedMessage();
