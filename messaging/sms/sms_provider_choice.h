#pragma once

#include <QString>

// Which SMS provider this PC sends through, and the sender number it
// offers, from section SMS of the per-PC SLUSER.INI (written by the
// provider settings). Nothing is cached; I/O failures throw Failure(IoError).

// The provider number "1" to "5": key SMS, "5" when the key is missing;
// "0" when the per-PC settings folder does not exist (no file is read).
QString SmsProviderNo();

// The sender a request without one gets: key UserTele (default "0") when
// key OKTele is "Y", else "".
QString SmsDefaultSender();
