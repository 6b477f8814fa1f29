#pragma once

#include <QApplication>

// The application object of both programs. It loads Qt's Korean texts
// (qt_translation.h), installs the rule that every dialog belongs to the
// window that opened it (dialog_owner.h) and the window that network peers
// are awaited with (peer_wait_window.h). Every event is delivered inside
// one boundary, so that no exception crosses Qt's event loop: what an event
// handler throws ends the handling of that event and is shown to the user,
// a Failure with its text, any other exception with kUnexpectedMessage and
// what it says (xShowMsg). The event then counts as not handled.
//
// Commands of data screens catch their failures themselves (data_screen.h);
// this boundary catches the rest: timers, queued calls, handlers outside
// the commands.
class Application : public QApplication {
  Q_OBJECT

 public:
  static inline const QString kUnexpectedMessage =
      QStringLiteral("예기치 않은 오류가 발생하여 작업을 중단하였습니다.\r\r");

  Application(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // Delivers event to receiver through application's own
  // QApplication::notify(), inside the boundary. notify() is this call on
  // the application object itself.
  static bool deliver(QApplication* application, QObject* receiver, QEvent* event);
};
