#pragma once

#include <QByteArray>
#include <QFile>

// Read calls this process has made (reads of files, whatever their size);
// -1 when the system does not say.
inline qint64 readCalls() {
  QFile io(QStringLiteral("/proc/self/io"));
  if (!io.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : io.readAll().split('\n'))
    if (line.startsWith("syscr:")) return line.mid(6).trimmed().toLongLong();
  return -1;
}
