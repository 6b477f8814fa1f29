#include "messaging_tables.h"

#include "mail/mail_templates.h"
#include "sms/phrases/phrase_book.h"

QList<TableLayout> messagingTableLayouts() { return {smsPhraseLayout(), mailTemplateLayout()}; }

void registerMessagingTables() { registerTableLayouts(messagingTableLayouts()); }
