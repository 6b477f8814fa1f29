#pragma once

#include <QByteArray>
#include <QFile>

// A figure of /proc/self/io ("syscr:", "syscw:"), or of the process pid's
// (one of this user's); -1 when the system does not say.
inline qint64 processIoFigure(const char* name, qint64 pid = 0) {
  QFile io(pid > 0 ? QStringLiteral("/proc/%1/io").arg(pid) : QStringLiteral("/proc/self/io"));
  if (!io.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : io.readAll().split('\n'))
    if (line.startsWith(name)) return line.mid(qsizetype(qstrlen(name))).trimmed().toLongLong();
  return -1;
}

// Read calls this process has made (reads of files, whatever their size).
inline qint64 readCalls() { return processIoFigure("syscr:"); }
// Write calls this process has made, whatever their size.
inline qint64 writeCalls() { return processIoFigure("syscw:"); }
