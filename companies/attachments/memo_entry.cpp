/*
 * Prepares the memo text and caret for writing above or below what is there, and keeps the layout
 * choice in an INI file.
 */
#include "companies/attachments/memo_entry.h"

#include "platform/ini/ini_file.h"
#include "foundation/settings/settings.h"

#include <QDir>

namespace {

bool isBlank(QStringView line) { return line.trimmed().isEmpty(); }

QString settingsFile() {
  const QString folder = perPcSettingsFolder();
  QDir().mkpath(folder);  // a folder that cannot be made fails the read or write below
  return folder + QStringLiteral("/SLMemo.INI");
}

}  // namespace

MemoEntry memoEntry(const QString& text, bool atTop) {
  if (atTop) {
    const QString firstLine = text.section(u'\n', 0, 0);
    return {isBlank(firstLine) ? text : u'\n' + text, 0};
  }
  // Without a line break lastIndexOf gives -1, so the last line starts at 0.
  const qsizetype lastStart = text.lastIndexOf(u'\n') + 1;
  if (isBlank(QStringView(text).mid(lastStart))) return {text, int(lastStart)};
  // The caret lands after the added break: "ab" becomes "ab\n" with the caret at 3.
  return {text + u'\n', int(text.size()) + 1};
}

bool memoShownAsAppPage() {
  // Only an exact "Y" counts as on; a missing key does too, through the default.
  return ini::readValue(settingsFile(), QStringLiteral("SET"), QStringLiteral("SYNC"), QStringLiteral("Y")) ==
         QStringLiteral("Y");
}

void setMemoShownAsAppPage(bool shown) {
  ini::writeValue(settingsFile(), QStringLiteral("SET"), QStringLiteral("SYNC"),
                  shown ? QStringLiteral("Y") : QStringLiteral("N"));
}
