#pragma once

#include <QString>

// Offers something the user may pass over (such as opening a file just
// written) in the program's Yes/No box (message_boxes.h), where Escape
// answers No as well. True only when the user chose Yes. An installed
// answerer is asked as for xAsk (MessageBoxKind::YesNo).
bool xOffer(const QString& question);
