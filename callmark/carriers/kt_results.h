#pragma once

#include <QString>

// The texts of the KT login's result codes: the short one of the call
// window's caption, and the console's.
QString ktCaptionResult(int code);
QString ktConsoleResult(int code);

// The result the KT login counts as when no authentication key is set:
// the control is not called.
constexpr int kKtKeyInactive = 504;
