/*
 * Binds the shared message book routines to the mail template table by giving them its layout and
 * three field names.
 */
#include "messaging/mail/mail_templates.h"

#include "messaging/message_book.h"
#include "foundation/tables/table_openers.h"

#include "platform/dbf/table.h"

TableLayout mailTemplateLayout() {
  return {QStringLiteral("SLMAIL.DBF"), fieldList({"MAILGRP C20", "MAILMSG C50", "MAILMEM M"})};
}

namespace {

// These names must match the columns in mailTemplateLayout, because the shared routines reach the
// fields by name.
const MessageBookFields kTemplateFields{u"MAILGRP", u"MAILMSG", u"MAILMEM"};

}  // namespace

void writeMailTemplate(dbf::Table& table, bool append, const QString& group, const QString& subject,
                       const QString& body) {
  writeBookMessage(table, kTemplateFields, append, group, subject, body);
}

void keepMailTemplate(const QString& dataFolder, const QString& subject, const QString& body) {
  dbf::Table table;
  xOpenSLMAIL(dataFolder, table, true, false);
  // Always appends, so keeping the same subject twice leaves two rows.
  writeMailTemplate(table, true, QString(), subject, body);
  table.close();
}

QString mailTemplateDeleteQuestion(const dbf::Table& table) {
  return bookMessageDeleteQuestion(table, kTemplateFields);
}
