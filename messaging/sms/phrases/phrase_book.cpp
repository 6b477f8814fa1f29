/*
 * Supplies the phrase table's layout and field names and hands writing and the delete question to
 * the shared message book functions. keepPhrase is the whole path for a single phrase: open,
 * append, close.
 */
#include "messaging/sms/phrases/phrase_book.h"

#include "messaging/message_book.h"
#include "foundation/routines/wrap_routines.h"
#include "foundation/tables/table_openers.h"

#include "platform/dbf/table.h"

#include <QRegularExpression>

namespace {

const MessageBookFields kPhraseFields{u"SMSGRP", u"SMSMSG", u"SMSMEM"};

}  // namespace

TableLayout smsPhraseLayout() {
  return {QStringLiteral("SLSMS.DBF"), fieldList({"SMSGRP C20", "SMSMSG C84", "SMSMEM M"})};
}

QStringList textLines(const QString& text) {
  // CR LF must stand first: otherwise "a\r\nb" would break twice and yield an empty line between a
  // and b.
  static const QRegularExpression kBreak(QStringLiteral("\r\n|\n|\r"));
  return text.split(kBreak);
}

QString phraseLine(const QString& phrase) { return xMemoToText(textLines(phrase), 0); }

void writePhrase(dbf::Table& table, bool append, const QString& group, const QString& line, const QString& phrase) {
  writeBookMessage(table, kPhraseFields, append, group, line, phrase);
}

void keepPhrase(const QString& dataFolder, const QString& line, const QString& phrase) {
  dbf::Table table;
  xOpenSLSMS(dataFolder, table, true, false);
  // The empty group name puts the phrase among those without a group.
  writePhrase(table, true, QString(), line, phrase);
  table.close();
}

QString phraseDeleteQuestion(const dbf::Table& table) { return bookMessageDeleteQuestion(table, kPhraseFields); }
