// The window of another program the user types in (a word processor, or
// placeon's seeker screen), for the tests of who has the keyboard: a line
// edit whose text, every key that reached it, the test reads. Run on the
// window manager's display (QT_QPA_PLATFORM=xcb). It prints "ready WINID"
// (the native window, in hexadecimal) once it is shown, then answers one
// command a line on stdin:
//
//   text    prints "text TYPED", what the edit holds (Enter ends a line
//           there: each Enter adds "|")
//   quit
#include <QApplication>
#include <QLineEdit>
#include <QSocketNotifier>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

void answer(const QString& line) {
  std::fputs(qPrintable(line + u'\n'), stdout);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("typing"));
  // Another program's window that stays on top, as callmark's call window.
  if (app.arguments().contains(QStringLiteral("--on-top"))) window.setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* edit = new QLineEdit(&window);
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(edit);
  QObject::connect(edit, &QLineEdit::returnPressed, edit, [edit] { edit->insert(QStringLiteral("|")); });
  window.setGeometry(40, 500, 400, 80);
  window.show();
  window.activateWindow();
  edit->setFocus();
  answer(QStringLiteral("ready 0x") + QString::number(window.winId(), 16));

  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
    std::string line;
    if (!std::getline(std::cin, line) || line == "quit") {
      app.quit();
      return;
    }
    if (line == "text") answer(QStringLiteral("text ") + edit->text());
  });
  return QApplication::exec();
}
