#pragma once

#include <QString>

// The question the browse-all dialogs ask before they delete the record
// named name (the name field as stored): name, the warning and the note
// that past care records stay, lines separated by CR. The delete itself is
// the ledger's (records/record_delete.h).
QString browseAllDeleteQuestion(const QString& name);
