/*
 * Checks that Tab and Shift+Tab leave a MemoEdit for its neighbours while Ctrl+Tab types a tab
 * character, unless the memo is read-only. The fixture puts a line edit on either side so that the
 * focus has somewhere to go.
 */
#include "foundation/widgets/memo_edit.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A memo between two fields, as the record screens lay it out.
class MemoEditTest : public ::testing::Test {
 protected:
  // The layout hands the three widgets to m_window, which deletes them. The window must be active
  // before setFocus, since hasFocus is false in an inactive one.
  MemoEditTest() : m_before(new QLineEdit), m_memo(new MemoEdit), m_after(new QLineEdit) {
    auto* layout = new QVBoxLayout(&m_window);
    layout->addWidget(m_before);
    layout->addWidget(m_memo);
    layout->addWidget(m_after);
    m_window.show();
    m_window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&m_window));
    m_memo->setFocus();
  }

  QWidget m_window;
  QLineEdit* m_before;
  MemoEdit* m_memo;
  QLineEdit* m_after;
};

TEST_F(MemoEditTest, TabAndShiftTabMoveTheFocusAndCtrlTabTypesATab) {
  m_memo->setPlainText(QStringLiteral("메모"));
  m_memo->moveCursor(QTextCursor::End);
  QTest::keyClick(m_memo, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(m_memo->toPlainText(), QStringLiteral("메모\t"));
  EXPECT_TRUE(m_memo->hasFocus());

  QTest::keyClick(m_memo, Qt::Key_Tab);
  EXPECT_TRUE(m_after->hasFocus());
  // Qt reports Shift+Tab as Key_Backtab, so a test with Key_Tab would miss the real key.
  QTest::keyClick(m_after, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_TRUE(m_memo->hasFocus());
  QTest::keyClick(m_memo, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_TRUE(m_before->hasFocus());
  EXPECT_EQ(m_memo->toPlainText(), QStringLiteral("메모\t"));

  // Read-only (a record being browsed): nothing is typed.
  m_memo->setReadOnly(true);
  // The last Shift+Tab left the focus in m_before, so it is brought back first.
  m_memo->setFocus();
  QTest::keyClick(m_memo, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(m_memo->toPlainText(), QStringLiteral("메모\t"));
}

}  // namespace
