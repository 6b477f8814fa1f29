/*
 * Holds back the next piece of a long message until the clock has moved far enough past the cut.
 */
#include "messaging/sms/components/sms_pacing.h"

#include <QEventLoop>
#include <QTimer>

QDateTime smsPieceReadyAt(const QDateTime& cut) {
  // Dropping the milliseconds first makes the pause vary between 1 and 2 seconds: a cut at 5.900 s
  // is ready at 7.000 s.
  const qint64 wholeSecond = cut.toMSecsSinceEpoch() / 1000 * 1000;
  return QDateTime::fromMSecsSinceEpoch(wholeSecond + 2000);
}

void smsWaitForPiece(const QDateTime& cut) {
  const QDateTime ready = smsPieceReadyAt(cut);
  // The time left is read again after each loop, so a timer that fires early only starts another
  // wait.
  for (qint64 left = QDateTime::currentDateTime().msecsTo(ready); left > 0;
       left = QDateTime::currentDateTime().msecsTo(ready)) {
    QEventLoop loop;
    QTimer::singleShot(int(left), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
  }
}
