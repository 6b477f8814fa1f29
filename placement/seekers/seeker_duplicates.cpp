/*
 * Prepares the text and filter of the duplicate check and queries the open seekers table: a name
 * by a seek on its tag, a telephone by counting the rows a substring filter leaves visible.
 */
#include "placement/seekers/seeker_duplicates.h"

#include "platform/dbf/expression.h"
#include "platform/dbf/table.h"
#include "placement/records/code_order.h"

QString duplicateSearchText(const QString& typed) {
  QString text;
  for (const QChar c : typed) {
    if (c == u' ' || c == u'-') continue;
    // "010-12a 서" becomes "01012A서": characters from 128 up pass unchanged.
    text += c.unicode() < 128 ? c.toUpper() : c;
  }
  return text;
}

QString duplicateFilter(const QString& text) {
  if (text.isEmpty()) return {};
  return dbf::quoteLiteral(text) + QStringLiteral(" $ SLM55");
}

int countDuplicates(dbf::Table& seekers, const QString& text) {
  const CodeOrder scope(seekers, QStringLiteral("ILM01"));
  // Set after scope exists, whose end puts the caller's filter back.
  seekers.setFilter(duplicateFilter(text));
  return int(seekers.visibleCount());
}

bool nameTaken(dbf::Table& seekers, const QString& name) {
  if (name.trimmed().isEmpty()) return false;
  const CodeOrder scope(seekers, QStringLiteral("ILM03"));
  return seekers.seek(name.trimmed());
}

bool phoneWorthChecking(const QString& typed) { return typed.size() > 6; }
