/*
 * Decides whether a file lies in the data folder by comparing resolved paths, so that a link or
 * relative path is judged by where it leads.
 */
#include "office/settings/trusted_files.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The path with every link followed where it exists, else made absolute.
QString resolvedPath(const QString& path) {
  const QFileInfo info(path);
  // Empty when nothing exists at the path, hence the cleaned absolute path below.
  const QString canonical = info.canonicalFilePath();
  return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool liesInside(const QString& path, const QString& folder) {
  const QString inner = resolvedPath(path);
  const QString outer = resolvedPath(folder);
  // The added slash keeps "/data2/x" from counting as inside "/data".
  return inner.compare(outer, Qt::CaseInsensitive) == 0 ||
         inner.startsWith(outer + u'/', Qt::CaseInsensitive);
}

}  // namespace

QString trustedFileRefusal(const QString& path, const QString& dataFolder, const QString& settingName) {
  if (path.trimmed().isEmpty() || !liesInside(path.trimmed(), dataFolder)) return {};
  return QStringLiteral("%1 설정 거부: 인증서 파일이 자료폴더 안에 있습니다 (%2)")
      .arg(settingName, QDir::toNativeSeparators(path.trimmed()));
}
