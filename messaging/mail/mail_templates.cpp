#include "mail/mail_templates.h"

#include "tables/table_openers.h"

#include "dbf/table.h"

TableLayout mailTemplateLayout() {
  return {QStringLiteral("SLMAIL.DBF"), fieldList({"MAILGRP C20", "MAILMSG C50", "MAILMEM M"})};
}

void writeMailTemplate(dbf::Table& table, bool append, const QString& group, const QString& subject,
                       const QString& body) {
  if (append)
    table.append();
  else
    table.lockRecord();
  try {
    table.setText(u"MAILGRP", group);
    table.setText(u"MAILMSG", subject);
    table.setText(u"MAILMEM", body);
    table.commit();
  } catch (...) {
    // Nothing half-set may reach the table; a row appended for it goes.
    table.cancel();
    if (append) table.deleteRecord();
    table.unlockRecord();
    throw;
  }
  table.unlockRecord();
}

void keepMailTemplate(const QString& dataFolder, const QString& subject, const QString& body) {
  dbf::Table table;
  xOpenSLMAIL(dataFolder, table, true, false);
  writeMailTemplate(table, true, QString(), subject, body);
  table.close();
}

QString mailTemplateDeleteQuestion(const dbf::Table& table) {
  return QStringLiteral("메시지 그룹 : ") + table.text(u"MAILGRP") + QStringLiteral("\r\r메시지 내용 : ") +
         table.text(u"MAILMSG") + QStringLiteral("\r\r\r 확실히 삭제하겠습니까 ?");
}

void deleteMailTemplate(dbf::Table& table) {
  table.lockRecord();
  table.deleteRecord();
  table.unlockRecord();
  table.commit();
}
