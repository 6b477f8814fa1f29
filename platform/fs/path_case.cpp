#include "platform/fs/path_case.h"

#include <QDir>
#include <QFileInfo>

namespace fs {
namespace {

char16_t asciiUpper(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; }

// The entry of folder whose name matches name without regard to case, or an
// empty text when there is none.
QString findEntry(const QString& folder, const QString& name) {
  const QStringList entries =
      QDir(folder.isEmpty() ? QStringLiteral(".") : folder)
          .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QString& entry : entries)
    if (sameNameIgnoringCase(entry, name)) return entry;
  return {};
}

}  // namespace

bool sameNameIgnoringCase(QStringView a, QStringView b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (asciiUpper(a[i].unicode()) != asciiUpper(b[i].unicode())) return false;
  return true;
}

QString resolveCase(const QString& path) {
  if (path.isEmpty() || QFileInfo::exists(path)) return path;
  const QStringList parts = path.split(u'/');
  QString resolved;
  bool found = true;  // every component so far exists on disk
  for (qsizetype i = 0; i < parts.size(); ++i) {
    const QString& part = parts[i];
    if (i > 0) resolved += u'/';
    if (!found || part.isEmpty() || part == u"." || part == u"..") {
      resolved += part;
      continue;
    }
    const QString candidate = resolved + part;
    if (QFileInfo::exists(candidate)) {
      resolved = candidate;
      continue;
    }
    const QString entry = findEntry(resolved, part);
    found = !entry.isEmpty();
    resolved += found ? entry : part;
  }
  return resolved;
}

}  // namespace fs
