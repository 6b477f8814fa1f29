#include "tests/callmark/calls/synced_files.h"

#include <QByteArray>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

namespace {

QMutex& syncCountMutex() {
  static QMutex mutex;
  return mutex;
}

QHash<QByteArray, int>& syncCounts() {
  static QHash<QByteArray, int> byPath;
  return byPath;
}

void countSync(int fd) {
  char target[PATH_MAX];
  const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
  const ssize_t length = ::readlink(link.constData(), target, sizeof target);
  if (length <= 0) return;
  const QMutexLocker lock(&syncCountMutex());
  ++syncCounts()[QByteArray(target, int(length))];
}

}  // namespace

// Stands before the C library's for the whole test program (the engine is
// linked into it), counting each call by the file's path, then syncs.
extern "C" int fdatasync(int fd) {
  using Sync = int (*)(int);
  static const Sync real = reinterpret_cast<Sync>(::dlsym(RTLD_NEXT, "fdatasync"));
  countSync(fd);
  return real(fd);
}

int syncsOf(const QString& path) {
  const QMutexLocker lock(&syncCountMutex());
  return syncCounts().value(QFileInfo(path).canonicalFilePath().toLocal8Bit());
}
