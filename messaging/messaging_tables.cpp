#include "messaging_tables.h"

#include "sms/phrases/phrase_book.h"

QList<TableLayout> messagingTableLayouts() { return {smsPhraseLayout()}; }

void registerMessagingTables() { registerTableLayouts(messagingTableLayouts()); }
