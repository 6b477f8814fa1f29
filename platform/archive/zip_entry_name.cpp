/*
 * Decides whether an entry name is a plain relative path.
 */
#include "platform/archive/zip_archive.h"

namespace archive {

bool isSafeEntryName(const QString& name) {
  QString path = name;
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char(':'))) return false;
  // One trailing slash marks a folder: "a/b/" passes, while "a//" still has an empty part and
  // fails.
  if (path.endsWith(QLatin1Char('/'))) path.chop(1);
  const QStringList parts = path.split(QLatin1Char('/'));
  for (const QString& part : parts) {
    if (part.isEmpty() || part == QLatin1String("..") || part == QLatin1String(".")) return false;
  }
  return true;
}

}  // namespace archive
