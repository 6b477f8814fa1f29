#include "cms/members/approval/approval_hooks.h"

#include <QCoreApplication>
#include <QThread>

namespace {

// Runs call on the user-interface thread: at once there, else queued to it
// (the dialogue does not wait for the screen to repaint).
void onInterfaceThread(std::function<void()> call) {
  QCoreApplication* application = QCoreApplication::instance();
  if (!application || QThread::currentThread() == application->thread()) {
    call();
    return;
  }
  QMetaObject::invokeMethod(application, std::move(call), Qt::QueuedConnection);
}

}  // namespace

void ApprovalHooks::step(int maximum, int position) const {
  if (progress) onInterfaceThread([progress = progress, maximum, position] { progress(maximum, position); });
}

void ApprovalHooks::show(const QString& text) const {
  if (message) message(text);
}

void ApprovalHooks::showStatus(const QString& text) const {
  if (status) onInterfaceThread([status = status, text] { status(text); });
}

void ApprovalHooks::reload() const {
  if (reloadRegister) reloadRegister();
  if (reloadHistory) reloadHistory();
}
