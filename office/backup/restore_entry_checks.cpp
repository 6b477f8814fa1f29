#include "office/backup/restore_entry_checks.h"

#include <algorithm>

namespace {

// Control characters, format characters (Cf: U+200B, U+202E, U+FEFF ...)
// and the line and paragraph separators.
bool isHiddenCharacter(QChar c) {
  switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
      return true;
    default:
      return false;
  }
}

}  // namespace

QString firstEntryWithControlCharacter(const QList<archive::ZipEntry>& entries) {
  for (const archive::ZipEntry& entry : entries)
    if (std::any_of(entry.name.cbegin(), entry.name.cend(), isHiddenCharacter)) return entry.name;
  return {};
}

QString printableEntryName(const QString& name) {
  QString shown;
  for (const QChar c : name) {
    if (!isHiddenCharacter(c))
      shown += c;
    else if (c.unicode() < 0x100)
      shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
    else
      shown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
  }
  return shown;
}
