/*
 * Shows bank link messages in a box, whichever thread the channel runs on.
 */
#include "cms/members/link/bank_link_boxes.h"

#include "foundation/widgets/message_boxes.h"

#include <QCoreApplication>
#include <QThread>

BankLinkNotifier bankLinkBoxes() {
  return [](const QString& text) {
    QCoreApplication* application = QCoreApplication::instance();
    // A blocking call queued to the current thread would deadlock, so the application's own thread
    // shows the box directly.
    if (!application || QThread::currentThread() == application->thread()) {
      xShowMsg(text);
      return;
    }
    QMetaObject::invokeMethod(application, [text] { xShowMsg(text); }, Qt::BlockingQueuedConnection);
  };
}
