#include "foundation/screens/application.h"

#include "foundation/screens/qt_translation.h"
#include "foundation/widgets/dialog_owner.h"
#include "foundation/widgets/menu_key.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/peer_wait_window.h"

#include "platform/failure.h"

#include <QScopedValueRollback>

#include <exception>

namespace {

// True while the boundary shows a message. A handler that throws again
// while the message box runs its own event loop (a repaint that fails every
// time) must not stack box upon box: such a failure goes to the log.
bool s_reporting = false;

void report(const QString& message) {
  if (s_reporting) {
    qCritical("%s", qUtf8Printable(message));
    return;
  }
  const QScopedValueRollback reporting(s_reporting, true);
  xShowMsg(message);
}

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  // Without the translation Qt's dialogs speak English; nothing else changes.
  installQtKoreanTranslation();
  installDialogOwnership(this);
  installMenuKeyRule(this);
  // Network peers are awaited with the program responsive and a stop at hand.
  installPeerWaiter(&waitForPeerWithWindow);
}

bool Application::notify(QObject* receiver, QEvent* event) { return deliver(this, receiver, event); }

bool Application::deliver(QApplication* application, QObject* receiver, QEvent* event) {
  try {
    return application->QApplication::notify(receiver, event);
  } catch (const Failure& failure) {
    report(failure.text());
  } catch (const std::exception& exception) {
    report(kUnexpectedMessage + QString::fromLocal8Bit(exception.what()));
  } catch (...) {
    report(kUnexpectedMessage.trimmed());
  }
  return false;
}
