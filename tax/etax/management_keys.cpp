/*
 * Formats a local time as a key and, under one mutex, keeps formatting the current time until the
 * text differs from the last key returned.
 */
#include "tax/etax/management_keys.h"

#include <QMutex>
#include <QThread>

QString managementKeyAt(const QDateTime& at) {
  return QStringLiteral("pn") + at.toString(QStringLiteral("yyMMddHHmmsszzz"));
}

QString nextManagementKey() {
  static QMutex mutex;
  static QString last;
  const QMutexLocker lock(&mutex);
  QString key = managementKeyAt(QDateTime::currentDateTime());
  while (key == last) {
    QThread::usleep(200);
    key = managementKeyAt(QDateTime::currentDateTime());
  }
  last = key;
  return key;
}
