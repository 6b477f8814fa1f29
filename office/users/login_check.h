#pragma once

#include "users/user_registry.h"

#include <QString>

// The check behind the login: a user ID and password against the user
// registry (user_registry.h), and the session keys of section PASS of the
// per-PC SLSTRING.INI that the rights routines (session_rights.h) read.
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
};

// Finds the slot of id (trimmed, without regard to letter case; a blank id
// matches nothing) among the 30 slots of registry and checks password
// against it (passwordMatches: a slot without a password never matches).
LoginResult checkLogin(dbf::Table& registry, const QString& id, const QString& password);

// Makes user the session's user: writes NAME, ID and the seven rights ("Y"
// for "가능", "N" for anything else) to section PASS of SLSTRING.INI.
void writeSessionUser(const tUserRec& user);

// The messages of a refused login.
QString loginRefusedMessage();
QString loginStoppedMessage();
