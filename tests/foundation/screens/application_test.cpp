// The application's boundary: what an event handler throws is shown to the
// user and goes no further.

#include "foundation/screens/application.h"

#include "foundation/widgets/message_boxes.h"

#include "platform/failure.h"

#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

// A widget whose key handler runs what the test gives it.
class Handler : public QWidget {
 public:
  std::function<void()> onKey;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    onKey();
    event->accept();
  }
};

bool pressKey(QWidget& receiver) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  return Application::deliver(qApp, &receiver, &press);
}

TEST(ApplicationBoundary, ShowsWhatAHandlerThrowsAndStopsIt) {
  ScriptedMessageBoxes boxes;
  Handler handler;
  const QString tableFailure = QStringLiteral("SLC.DBF 표의 3번 행을 다른 사용자가 사용 중입니다.");
  struct Case {
    std::function<void()> handle;
    bool handled;
    QString shown;  // empty: no message
  };
  const Case cases[] = {
      {[] {}, true, QString()},
      {[&] { throw Failure(Failure::Kind::Busy, tableFailure); }, false, tableFailure},
      {[] { throw std::runtime_error("vector::reserve"); }, false,
       Application::kUnexpectedMessage + QStringLiteral("vector::reserve")},
      {[] { throw 42; }, false, Application::kUnexpectedMessage.trimmed()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown.toStdString());
    const qsizetype before = boxes.shown().size();
    handler.onKey = c.handle;
    EXPECT_EQ(pressKey(handler), c.handled);
    ASSERT_EQ(boxes.shown().size(), before + (c.shown.isEmpty() ? 0 : 1));
    if (!c.shown.isEmpty()) {
      EXPECT_EQ(boxes.shown().last().kind, MessageBoxKind::Ok);
      EXPECT_EQ(boxes.shown().last().message, c.shown);
    }
  }
}

// A handler that fails again while the message of its first failure is up
// (the box runs its own event loop) gets no second box on top of the first.
TEST(ApplicationBoundary, FailureWhileReportingDoesNotStackBoxes) {
  Handler handler;
  handler.onKey = [] { throw Failure(Failure::Kind::IoError, QStringLiteral("첫째")); };
  QStringList shown;
  const MessageBoxAnswerer previous = installMessageBoxAnswerer([&](MessageBoxKind, const QString& message) {
    shown.append(message);
    handler.onKey = [] { throw Failure(Failure::Kind::IoError, QStringLiteral("둘째")); };
    pressKey(handler);
    return true;
  });
  pressKey(handler);
  installMessageBoxAnswerer(previous);
  EXPECT_EQ(shown, QStringList{QStringLiteral("첫째")});

  // Once the box is closed, the boundary reports again.
  ScriptedMessageBoxes boxes;
  pressKey(handler);
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].message, QStringLiteral("둘째"));
}

}  // namespace
