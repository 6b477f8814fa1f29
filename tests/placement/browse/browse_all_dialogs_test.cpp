// The browse-all dialogs over a host's data set: grid and data set in step,
// the delete with its question, the rights, and the commands that move the
// data set (quick search, sort order) or print from it.
#include "placement/browse/browse_all_delete.h"
#include "placement/browse/browse_all_dialogs.h"

#include "tests/placement/browse/browse_fixture.h"
#include "tests/support/scripted_report_jobs.h"
#include "foundation/widgets/message_boxes.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Drives a browse-all dialog by grid keys and buttons, then compares the host's data set, the
// grid's current row and the counter, which must agree after each command. The fixture owns the
// tables and lends them to the dialog by pointer. Questions are answered by scripted message boxes
// and print jobs come from a queue, so nothing waits for a user. Three seekers are stored, and
// only number 2 has dependants, which makes it the one to delete. Tests that depend on settings or
// templates write those files before the dialog is shown.
class BrowseAllDialogTest : public BrowseFolderTest {
 protected:
  void SetUp() override {
    BrowseFolderTest::SetUp();
    addSeeker(1, QStringLiteral("가나"));
    addSeeker(2, QStringLiteral("다라"));
    addSeeker(3, QStringLiteral("마바"));
    addDependants(QStringLiteral("M"), 2);
    xOpenILM(dataFolder(), seekers, false, false);
    xOpenSLEVENT(dataFolder(), events, false, false);
    seekers.goTop();
  }

  void showDialog() {
    dialog = std::make_unique<TFormIkSupAll>(nullptr);
    // Both tables are handed over before show, so the first display already has its rows and
    // position.
    dialog->DataSet = &seekers;
    dialog->EventTable = &events;
    dialog->show();
  }

  void chooseGridRow(int row) {
    QTableView* grid = dialog->grid();
    // Moves the current row as well as the selection, over the whole row, as a user's choice in
    // the grid would.
    grid->selectionModel()->setCurrentIndex(grid->model()->index(row, 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }

  void press(Qt::Key key) { QTest::keyClick(dialog->grid(), key); }  // the grid has the focus

  QString counter() const { return dialog->counter()->text(); }

  dbf::Table seekers;
  dbf::Table events;
  ScriptedMessageBoxes boxes;
  // Declared last so that it is destroyed first, while the tables it points to still exist.
  std::unique_ptr<TFormIkSupAll> dialog;
};

TEST_F(BrowseAllDialogTest, GridAndDataSetMoveTogether) {
  showDialog();
  EXPECT_EQ(dialog->grid()->model()->rowCount(), 3);
  EXPECT_EQ(counter(), QStringLiteral("1 / 3"));
  chooseGridRow(2);
  // Grid rows count from 0 and the counter from 1: row 2 is the third seeker, shown as "3 / 3".
  EXPECT_EQ(seekers.text(u"ILM01"), code(3));
  EXPECT_EQ(counter(), QStringLiteral("3 / 3"));
  dialog->button(QStringLiteral("NavFirst"))->click();
  EXPECT_EQ(dialog->grid()->currentIndex().row(), 0);
  EXPECT_EQ(counter(), QStringLiteral("1 / 3"));
}

// The offers' list names a few fields the offer table does not have: it
// shows the others instead of refusing to open.
TEST_F(BrowseAllDialogTest, TheOffersAreListedWithoutTheFieldsTheirTableLacks) {
  addOffer(1, QStringLiteral("한빛"));
  dbf::Table offers;
  xOpenILY(dataFolder(), offers, false, false);
  // Guards the premise: a negative index means the table has no such field, so the list really has
  // something to leave out.
  ASSERT_LT(offers.fieldIndex(u"ILY43"), 0);
  TFormIKCliAll list(nullptr);
  list.DataSet = &offers;
  list.show();
  EXPECT_TRUE(boxes.shown().isEmpty());
  ASSERT_EQ(list.grid()->model()->rowCount(), 1);
  EXPECT_EQ(list.grid()->model()->index(0, 2).data().toString(), QStringLiteral("한빛"));
}

TEST_F(BrowseAllDialogTest, DeleteAsksAndOnYesTheRowAndItsDependantsGo) {
  showDialog();
  chooseGridRow(1);
  press(Qt::Key_F4);  // answered No
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].message, browseAllDeleteQuestion(QStringLiteral("다라      ")));
  EXPECT_TRUE(auditRows().isEmpty());
  EXPECT_EQ(dialog->grid()->model()->rowCount(), 3);

  boxes.queueAnswers({true});
  press(Qt::Key_F4);
  EXPECT_EQ(auditRows(), QStringList{QStringLiteral("ILM/삭제/2/")});
  EXPECT_EQ(dialog->grid()->model()->rowCount(), 2);
  EXPECT_EQ(seekers.text(u"ILM01"), code(3));  // the row that took its place
  // The position follows the grid, now two rows long, while the total stays 3: the deleted row is
  // still in the file, only marked, as the next check shows.
  EXPECT_EQ(counter(), QStringLiteral("2 / 3"));
  EXPECT_EQ(rowsAsPeerReads("ILM.DBF", "ILM01"), QStringList({"+1", "-2", "+3"}));
  EXPECT_EQ(rowsAsPeerReads("SLDOC.DBF", "SLDOC01"), QStringList{"-M         2"});
  EXPECT_EQ(rowsAsPeerReads("ILS.DBF", "ILS11"), QStringList{"+2"});
}

TEST_F(BrowseAllDialogTest, RefusedRightsDisableDeleteAndCardKeys) {
  writeFile(home() + QStringLiteral("LOG/SLUSER.INI"), QStringLiteral("[PASS]\r\nPassNoUse=N\r\n"));
  writeFile(home() + QStringLiteral("LOG/SLSTRING.INI"), QStringLiteral("[PASS]\r\nDEL=N\r\nPRT=N\r\n"));
  ReportJobChoice never{QStringLiteral("SCR")};
  ScriptedReportJobs jobs;
  // With a job waiting, an F9 that got through would leave its key in keysAsked instead of passing
  // unnoticed.
  jobs.queue(never);
  showDialog();
  EXPECT_FALSE(dialog->button(QStringLiteral("BitBtnDel"))->isEnabled());
  EXPECT_FALSE(dialog->button(QStringLiteral("BitBtnPrt"))->isEnabled());
  // Keys are tried as well as buttons, because a disabled button alone does not prove that its
  // shortcut is refused.
  press(Qt::Key_F4);
  press(Qt::Key_F9);
  EXPECT_TRUE(boxes.shown().isEmpty());
  EXPECT_TRUE(jobs.keysAsked().isEmpty());
}

TEST_F(BrowseAllDialogTest, QuickSearchAndSortOrderMoveTheDataSet) {
  showDialog();
  // Seek stands in for the search window and returns a record number, with 0 for no choice.
  dialog->Seek = [] { return qint64(3); };
  press(Qt::Key_F5);
  EXPECT_EQ(seekers.recNo(), 3);
  EXPECT_EQ(dialog->grid()->currentIndex().row(), 2);
  dialog->Seek = [] { return qint64(0); };  // nothing chosen: the row stays
  press(Qt::Key_F5);
  EXPECT_EQ(seekers.recNo(), 3);

  // The real sort-order dialog, answered with "9" (ILM22): one key sorts and closes.
  QTimer::singleShot(0, [] { QTest::keyClick(QApplication::activeModalWidget(), '9'); });
  // F6 does not return until the sort dialog closes, so its answer had to be queued first; the
  // zero timer fires inside the dialog's own event loop.
  press(Qt::Key_F6);
  EXPECT_EQ(seekers.orderTagName(), QStringLiteral("ILM22"));
  EXPECT_EQ(seekers.recNo(), 3);
  EXPECT_EQ(dialog->grid()->currentIndex().row(), 2);  // equal keys: record order
}

TEST_F(BrowseAllDialogTest, F9PrintsTheCardOfTheCurrentSeeker) {
  writeFile(dataFolder() + QStringLiteral("/sys/IKPRT#C1.txt"), QStringLiteral("카드 .ILM03|\r\n.EOF\r\n"));
  ScriptedReportJobs jobs;
  ReportJobChoice job{QStringLiteral("TXT")};
  // The scope is the current position, so one card is expected although there are three seekers.
  job.scope = QStringLiteral("현재위치");
  job.textFileName = root() + QStringLiteral("/card.txt");
  jobs.queue(job);
  showDialog();
  chooseGridRow(1);
  press(Qt::Key_F9);
  EXPECT_EQ(jobs.keysAsked(), QStringList{QStringLiteral("IKPRT#C1")});
  // The bar in the template makes the padding visible: two syllables take four bytes, so six
  // spaces fill the ten-byte name. The .EOF line is not printed.
  EXPECT_EQ(cp949::decode(bytesOf(job.textFileName)), QStringLiteral("카드 다라      |\r\n"));
}

TEST_F(BrowseAllDialogTest, EscClosesAndTheLayoutIsKept) {
  showDialog();
  press(Qt::Key_Escape);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_TRUE(QFile::exists(home() + QStringLiteral("LOG/iKSupAllx5.INI")));
}

TEST_F(BrowseAllDialogTest, OfferDialogHasNoCardButton) {
  TFormIKCliAll offers(nullptr);
  // The dialog is never shown, so isVisible would be false for every button; isHidden is true only
  // for one hidden on purpose.
  EXPECT_TRUE(offers.button(QStringLiteral("BitBtnPrt"))->isHidden());
}

}  // namespace
