/*
 * Checks that a progress window shows how far a loop has come and, where stopping is offered,
 * carries the user's wish to stop back to that loop. The tests play the loop: they set a maximum,
 * step or jump the position, then read the label, bar and button through the window's child
 * widgets. Stopping is polled, so a loop ends only by testing Stopped() itself.
 */
#include "foundation/widgets/progress_windows.h"

#include "tests/support/program_folder_fixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace {

// The windows take their colour from the per-PC settings on show.
class ProgressWindowTest : public ProgramFolderTest {};

// Finds the count by way of the bar: it is the first label under the bar's parent, so a label
// created there earlier would be read instead. Neither lookup is checked, so both widgets must
// exist.
QString countOf(const QWidget& window) {
  return window.findChild<QProgressBar*>()->parentWidget()->findChildren<QLabel*>().first()->text();
}

QPushButton* stopButtonOf(const QWidget& window) {
  return window.findChild<QPushButton*>(QStringLiteral("StopButton"));
}

const QProgressBar& barOf(const QWidget& window) { return *window.findChild<QProgressBar*>(); }

TEST_F(ProgressWindowTest, TermCountsOnFromTheCounterAndShowsPercent) {
  TFormProgressTerm progress;
  progress.show();
  EXPECT_EQ(progress.pos(), QPoint(100, 100));
  progress.SetTitle(QStringLiteral("  자료 변환 "));
  EXPECT_EQ(progress.findChild<QGroupBox*>()->title(), QStringLiteral(" 자료 변환 "));

  progress.SetMax(1500);
  progress.SetCount(10);
  progress.StepIt();
  EXPECT_EQ(countOf(progress), QStringLiteral("11 / 1500"));
  EXPECT_EQ(barOf(progress).value(), 11);
  // 11 of 1500 is 0.73 percent, which rounds up to 1.
  EXPECT_EQ(barOf(progress).text(), QStringLiteral("1%"));

  progress.SetPosition(1000);
  EXPECT_EQ(countOf(progress), QStringLiteral("1000 / 1500"));
  EXPECT_EQ(barOf(progress).text(), QStringLiteral("67%")) << "rounded, not cut";
  // The counter still holds 11 (10 from SetCount plus one step), so this step gives 12, not 1001.
  progress.StepIt();
  EXPECT_EQ(countOf(progress), QStringLiteral("12 / 1500")) << "SetPosition leaves the counter alone";
}

TEST_F(ProgressWindowTest, EmptyLoopShowsNoBusyBar) {
  TFormProgressTerm progress;
  progress.SetMax(0);
  progress.StepIt();
  EXPECT_EQ(countOf(progress), QStringLiteral("1 / 0"));
  // Qt draws a busy bar when minimum and maximum are both 0, so the range must stay open even for
  // a loop without records.
  EXPECT_GT(barOf(progress).maximum(), barOf(progress).minimum());
  EXPECT_EQ(barOf(progress).text(), QStringLiteral("0%"));
}

// A loop as the screens write it, stopped by the user at its fourth record.
TEST_F(ProgressWindowTest, StopEndsTheLoopAtItsNextTest) {
  const struct {
    const char* how;
    void (*stop)(TFormProgressTerm&);
  } ways[] = {
      {"F12", [](TFormProgressTerm& w) { QTest::keyClick(stopButtonOf(w), Qt::Key_F12); }},
      {"Esc", [](TFormProgressTerm& w) { QTest::keyClick(stopButtonOf(w), Qt::Key_Escape); }},
      {"button", [](TFormProgressTerm& w) { stopButtonOf(w)->click(); }},
      {"close box", [](TFormProgressTerm& w) { w.close(); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    TFormProgressTerm progress;
    progress.show();
    progress.SetMax(100);
    int done = 0;
    for (int record = 1; record <= 100; ++record) {
      progress.StepIt();
      if (record == 4) way.stop(progress);
      // Tested after the step but before the record is counted, so a stop at record 4 leaves done
      // at 3.
      if (progress.Stopped()) break;
      ++done;
    }
    EXPECT_EQ(done, 3);
    EXPECT_FALSE(progress.isVisible());
    progress.StepIt();
    EXPECT_TRUE(progress.Stopped()) << "never reset";
  }
}

TEST_F(ProgressWindowTest, PlainProgressCountsOnlyAboveOneHundred) {
  TFormProgress small;
  small.SetMax(50);
  small.SetPosition(10);
  EXPECT_EQ(countOf(small), QString());
  EXPECT_EQ(barOf(small).text(), QStringLiteral("20%"));

  TFormProgress large;
  large.SetMax(500);
  large.SetPosition(10);
  EXPECT_EQ(countOf(large), QStringLiteral("10"));
  large.SetMax(100);
  EXPECT_EQ(countOf(large), QString()) << "a maximum of 100 clears the count";
  EXPECT_EQ(large.findChild<QPushButton*>(), nullptr);

  large.show();
  large.close();
  EXPECT_TRUE(large.isVisible()) << "a step that cannot stop keeps its window";
}

}  // namespace
