/*
 * Covers the two windows that accompany printing: the preview, which shows one page at a time from
 * a work file, and the status window, through which a run can be stopped. The preview tests first
 * produce a work file with the line printer's SCR target, so writer and reader are checked
 * together. The scroll bar holds the current page, and label and text follow its value.
 */
#include "foundation/print/line_printer.h"
#include "foundation/print/print_preview.h"
#include "foundation/print/print_status.h"

#include "tests/support/program_folder_fixture.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

class PreviewTest : public ProgramFolderTest {
 protected:
  // A preview run of the given pages through the line printer.
  QString preview(const QList<QStringList>& pages) {
    TxPrtOn prt;
    prt.Target = QStringLiteral("SCR");
    // The pages in these tests are far shorter than 60 lines, so the only page breaks are those
    // asked for with NewPage.
    prt.UsableLines = 60;
    const QString file = root() + QStringLiteral("/work.txt");
    prt.OpenTarget(QStringLiteral("명단"), file);
    for (qsizetype p = 0; p < pages.size(); ++p) {
      // Breaks go between pages only: three pages need two, as OpenTarget already starts the
      // first.
      if (p > 0)
        prt.NewPage();
      for (const QString& line : pages[p])
        prt.PrintLine(prt.CurrentRow() + 1, 1, line);
    }
    prt.CloseTarget();
    return file;
  }

  static QPushButton* buttonOf(QWidget& w, const QString& caption) {
    // The caption must match exactly; null means that no button carries it.
    for (QPushButton* b : w.findChildren<QPushButton*>())
      if (b->text() == caption)
        return b;
    return nullptr;
  }
};

TEST_F(PreviewTest, OnePageReport) {
  TFormPrtBoard board;
  board.FileName = preview({{QStringLiteral("  성명   나이"), QStringLiteral("  홍길동   30")}});
  // The page count comes from the caller and sets the scroll bar's upper end, so it is given
  // before show, like the file name.
  board.PageCount = 1;
  board.show();
  EXPECT_EQ(board.pageBar()->minimum(), 1);
  EXPECT_EQ(board.pageBar()->maximum(), 1);
  // On a single page the button has nowhere to go and page 1 stays.
  buttonOf(board, QStringLiteral("마지막페이지"))->click();
  EXPECT_EQ(board.pageLabel(), QStringLiteral("Page: 1 / 1"));
  EXPECT_EQ(board.pageText(), QStringLiteral("  성명   나이\n  홍길동   30"));
  buttonOf(board, QStringLiteral("더작게"))->click();
  EXPECT_EQ(board.memoPointSize(), 4);
  QTest::keyClick(&board, Qt::Key_Escape);
  EXPECT_FALSE(board.isVisible());
}

TEST_F(PreviewTest, PagesFollowTheScrollBar) {
  TFormPrtBoard board;
  board.FileName = preview({{QStringLiteral("a")}, {QStringLiteral("b1"), QStringLiteral("b2")}, {QStringLiteral("c")}});
  board.PageCount = 3;
  board.show();
  EXPECT_EQ(board.pageText(), QStringLiteral("a"));
  // Setting the value is enough; no button is needed to refresh label and text.
  board.pageBar()->setValue(2);
  EXPECT_EQ(board.pageLabel(), QStringLiteral("Page: 2 / 3"));
  EXPECT_EQ(board.pageText(), QStringLiteral("b1\nb2"));
  buttonOf(board, QStringLiteral("마지막페이지"))->click();
  EXPECT_EQ(board.pageText(), QStringLiteral("c"));
  buttonOf(board, QStringLiteral("첫페이지"))->click();
  EXPECT_EQ(board.pageBar()->value(), 1);
  EXPECT_EQ(board.pageText(), QStringLiteral("a"));
}

TEST_F(PreviewTest, StatusWindowStopsOnF12) {
  TFormPrtStat status(QStringLiteral("구인명단"));
  status.show();
  status.SetStatus(QStringLiteral("현재 인쇄중인 페이지 : 3"));
  EXPECT_EQ(status.status(), QStringLiteral("현재 인쇄중인 페이지 : 3"));
  EXPECT_FALSE(status.Stopped);
  // F12 does three things at once: it sets Stopped, closes the window and replaces the status
  // text.
  QTest::keyClick(&status, Qt::Key_F12);
  EXPECT_TRUE(status.Stopped);
  EXPECT_FALSE(status.isVisible());
  EXPECT_EQ(status.status(), QStringLiteral("인쇄가 취소되었습니다."));
}

}  // namespace
