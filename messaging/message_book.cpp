/*
 * Writes, describes and deletes one message row for whichever book's field names are passed in.
 */
#include "messaging/message_book.h"

#include "platform/dbf/table.h"

void writeBookMessage(dbf::Table& table, const MessageBookFields& fields, bool append, const QString& group,
                      const QString& line, const QString& memo) {
  if (append)
    table.append();
  else
    table.lockRecord();
  try {
    // All three values are set before the single commit, so a failure at any of them ends in the
    // catch block.
    table.setText(fields.group, group);
    table.setText(fields.line, line);
    table.setText(fields.memo, memo);
    table.commit();
  } catch (...) {
    // Nothing half-set may reach the table; a row appended for it goes.
    table.cancel();
    // A changed row stays, with cancel having dropped its pending values; only a row appended here
    // is deleted.
    if (append) table.deleteRecord();
    table.unlockRecord();
    throw;
  }
  table.unlockRecord();
}

QString bookMessageDeleteQuestion(const dbf::Table& table, const MessageBookFields& fields) {
  return QStringLiteral("메시지 그룹 : ") + table.text(fields.group) + QStringLiteral("\r\r메시지 내용 : ") +
         table.text(fields.line) + QStringLiteral("\r\r\r 확실히 삭제하겠습니까 ?");
}

void deleteBookMessage(dbf::Table& table) {
  table.lockRecord();
  table.deleteRecord();
  table.unlockRecord();
  table.commit();
}
