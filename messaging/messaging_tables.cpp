/*
 * Gathers the layouts of both messaging tables and hands them to the registry together.
 */
#include "messaging/messaging_tables.h"

#include "messaging/mail/mail_templates.h"
#include "messaging/sms/phrases/phrase_book.h"

QList<TableLayout> messagingTableLayouts() { return {smsPhraseLayout(), mailTemplateLayout()}; }

void registerMessagingTables() { registerTableLayouts(messagingTableLayouts()); }
