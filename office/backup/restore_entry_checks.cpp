#include "office/backup/restore_entry_checks.h"

#include <QStringView>

#include <algorithm>

namespace {

// Control characters, format characters (Cf: U+200B, U+202E, U+FEFF, and
// those of the other planes: U+E0041, U+1D173 ...) and the line and
// paragraph separators. Judged by code point: the halves of a surrogate
// pair say nothing of the character they make.
bool isHiddenCharacter(char32_t c) {
  switch (QChar::category(c)) {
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
  for (const archive::ZipEntry& entry : entries) {
    const QList<uint> codePoints = QStringView(entry.name).toUcs4();
    if (std::any_of(codePoints.cbegin(), codePoints.cend(), [](uint c) { return isHiddenCharacter(c); }))
      return entry.name;
  }
  return {};
}

QString printableEntryName(const QString& name) {
  QString shown;
  for (const uint c : QStringView(name).toUcs4()) {
    if (!isHiddenCharacter(c))
      shown += QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1);
    else if (c < 0x100)
      shown += QStringLiteral("\\x%1").arg(c, 2, 16, QLatin1Char('0'));
    else if (c < 0x10000)
      shown += QStringLiteral("\\u%1").arg(c, 4, 16, QLatin1Char('0'));
    else
      shown += QStringLiteral("\\U%1").arg(c, 8, 16, QLatin1Char('0'));
  }
  return shown;
}
