#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

// A field's text, or a row of fields joined by "|", without the code of
// what a document went out under that the field keeps before its mark
// (" @" and four letters or digits: foundation/journal/sent_under.h): the
// text as the screens show it, the mark kept.
inline QString withoutSentCode(const QString& text) {
  static const QRegularExpression kCode(QStringLiteral("\\s*@[0-9A-Z]{4}(?=(\\s+#[0-9A-Z]{4})?(\\||$))"));
  return QString(text).remove(kCode);
}
inline QStringList withoutSentCodes(QStringList rows) {
  for (QString& row : rows) row = withoutSentCode(row);
  return rows;
}
