#pragma once

#include <memory>

class TFormMainIK;

// Everything placeon does before its message loop, in order: the
// application title, the start checks (start_checks.h: a restore cut short
// is settled there), the data-folder check (data_folder_start.h), the login
// while rights are enforced (login.h), the main window with the screens
// that live for the whole run, and its first show. Returns nullptr when the
// login did not let the program go on; the program then ends.
// Needs the application object. Never throws: failures are shown to the
// user and the program starts as far as it can.
std::unique_ptr<TFormMainIK> startPlaceon();
