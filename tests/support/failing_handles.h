#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>

#include <fcntl.h>
#include <unistd.h>

#include <climits>

// Makes every handle this process holds open on a file whose path begins
// with pathPrefix fail from now on, as the handles of a network share do
// once it is gone: reads find nothing, writes, syncs and locks are
// refused. Each handle keeps its number (it reads an empty file), so the
// code that holds it meets the failure at its next use. Returns how many
// handles it made fail.
inline int failOpenHandles(const QString& pathPrefix) {
  const QByteArray prefix = pathPrefix.toLocal8Bit();
  int failed = 0;
  const QDir handles(QStringLiteral("/proc/self/fd"));
  for (const QString& name : handles.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
    char target[PATH_MAX];
    const QByteArray link = handles.filePath(name).toLocal8Bit();
    const ssize_t length = ::readlink(link.constData(), target, sizeof target);
    if (length <= 0 || !QByteArray(target, int(length)).startsWith(prefix)) continue;
    const int dead = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (dead < 0) continue;
    if (::dup2(dead, name.toInt()) >= 0) ++failed;
    ::close(dead);
  }
  return failed;
}
