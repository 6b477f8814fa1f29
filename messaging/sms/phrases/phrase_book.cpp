#include "sms/phrases/phrase_book.h"

#include "routines/wrap_routines.h"
#include "tables/table_openers.h"

#include "dbf/table.h"

#include <QRegularExpression>

TableLayout smsPhraseLayout() {
  return {QStringLiteral("SLSMS.DBF"), fieldList({"SMSGRP C20", "SMSMSG C84", "SMSMEM M"})};
}

QStringList textLines(const QString& text) {
  static const QRegularExpression kBreak(QStringLiteral("\r\n|\n|\r"));
  return text.split(kBreak);
}

QString phraseLine(const QString& phrase) { return xMemoToText(textLines(phrase), 0); }

void writePhrase(dbf::Table& table, bool append, const QString& group, const QString& line, const QString& phrase) {
  if (append)
    table.append();
  else
    table.lockRecord();
  try {
    table.setText(u"SMSGRP", group);
    table.setText(u"SMSMSG", line);
    table.setText(u"SMSMEM", phrase);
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

void keepPhrase(const QString& dataFolder, const QString& line, const QString& phrase) {
  dbf::Table table;
  xOpenSLSMS(dataFolder, table, true, false);
  writePhrase(table, true, QString(), line, phrase);
  table.close();
}

QString phraseDeleteQuestion(const dbf::Table& table) {
  return QStringLiteral("메시지 그룹 : ") + table.text(u"SMSGRP") + QStringLiteral("\r\r메시지 내용 : ") +
         table.text(u"SMSMSG") + QStringLiteral("\r\r\r 확실히 삭제하겠습니까 ?");
}

void deletePhrase(dbf::Table& table) {
  table.lockRecord();
  table.deleteRecord();
  table.unlockRecord();
  table.commit();
}
