/*
 * Runs real exec() loops to check what becomes of a dialog whose opening work, done as it is
 * shown, fails or succeeds. OpeningDialog passes that work to openOnShow and records the outcome,
 * while ScriptedMessageBoxes keeps the messages for the test to read.
 */
#include "foundation/widgets/dialog_open.h"

#include "platform/failure.h"
#include "tests/support/next_dialog.h"
#include "foundation/widgets/message_boxes.h"

#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Ends a dialog that nothing closed, so a fault fails the test instead of
// leaving exec() waiting.
constexpr int kStuck = 99;
// 99 is neither Accepted nor Rejected, so a stuck dialog fails the check on exec(). With the
// dialog as context, the timer is dropped if the dialog is destroyed first.
void endIfStuck(QDialog& dialog) {
  QTimer::singleShot(2000, &dialog, [&dialog] { dialog.done(kStuck); });
}

// A dialog that opens its tables on first show, as the list dialogs do.
class OpeningDialog : public QDialog {
 public:
  explicit OpeningDialog(bool fails) : m_fails(fails) {}
  int opens = 0;
  bool opened = false;

 protected:
  void showEvent(QShowEvent* event) override {
    QDialog::showEvent(event);
    opened = openOnShow(this, [this] {
      // Counted before the throw, so a failed attempt shows up too.
      ++opens;
      if (m_fails) throw Failure(Failure::Kind::IoError, QStringLiteral("SLEVENT.DBF 파일을 열 수 없습니다"));
    });
  }

 private:
  bool m_fails;
};

TEST(DialogOpenTest, AFailedOpenIsShownAndEndsExec) {
  ScriptedMessageBoxes boxes;
  OpeningDialog dialog(true);
  endIfStuck(dialog);
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  EXPECT_EQ(dialog.opens, 1);
  EXPECT_FALSE(dialog.opened);
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].message, QStringLiteral("SLEVENT.DBF 파일을 열 수 없습니다"));
}

TEST(DialogOpenTest, AnOpenThatRunsThroughLeavesTheDialogToTheUser) {
  ScriptedMessageBoxes boxes;
  OpeningDialog dialog(false);
  onNextDialog([](QDialog& shown) { shown.accept(); });
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_EQ(dialog.opens, 1);
  EXPECT_TRUE(dialog.opened);
  EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST(DialogOpenTest, RejectOnceShownWaitsForExec) {
  QDialog dialog;
  rejectOnceShown(&dialog);
  endIfStuck(dialog);
  // exec() resets the result itself, so this marker serves only the check before it.
  dialog.setResult(QDialog::Accepted);
  EXPECT_EQ(dialog.result(), QDialog::Accepted) << "nothing happens before the event loop runs";
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
}

}  // namespace
