// The company register driven as a user would: marks and the counter, the
// multi-condition selection, the delete with its audit row, renumbering
// through the screen, and the memo search window.
#include "companies/register/company_register_screen.h"
#include "companies/register/memo_scan_screen.h"

#include "foundation/audit/audit_log.h"
#include "tests/companies/company_fixture.h"
#include "tests/support/next_dialog.h"
#include "companies/search/company_seek_dialog.h"
#include "foundation/widgets/message_boxes.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

// Key presses drive the screen, and the outcome is read from the grid's model, the screen's counts
// and the DBF files. SetUp() writes the audit log and three companies first; showRegister() then
// opens the screen in number order with the first row current. Dialogs open during a key press, so
// their handlers and the message box answers must be set up before it. A mark is a value stored in
// SLM99, and a row counts as marked only while it holds the screen's current value, so a new
// selection makes old marks stale without clearing them.
class CompanyRegisterScreenTest : public CompanyFolderTest {
 protected:
  void SetUp() override {
    CompanyFolderTest::SetUp();
    // The audit log starts empty, so the delete test can expect exactly the rows its own delete
    // wrote.
    dbf::Table::create(dataPath("SLEVENT.DBF"), auditLogLayout().fields);
    addCompany(1, {{QStringLiteral("SLM01"), QStringLiteral("가나상사")}, {QStringLiteral("SLM49"), QStringLiteral("0")}});
    // Companies 2 and 3 have an address in Seoul and company 1 has none, so a filter on that city
    // finds two of the three.
    addCompany(2, {{QStringLiteral("SLM01"), QStringLiteral("다라물산")}, {QStringLiteral("SLM22"), QStringLiteral("서울시 강남구")}});
    addCompany(3, {{QStringLiteral("SLM01"), QStringLiteral("마바전자")}, {QStringLiteral("SLM22"), QStringLiteral("서울시 중구")}});
  }

  void showRegister() {
    screen = std::make_unique<TFormCorpRep>();
    screen->setServices({[this](QObject*, const QString& number) { shownCompanies << number; }});
    screen->show();
    // Key presses are sent only once the window is really on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    // The order is set explicitly because the tests address grid rows by index and rely on row 0
    // being company 1.
    screen->companies().setOrder(screen->companies().orderOf(u"SLM05"));
    screen->companies().goTop();
    screen->showAllCompanies();
    // Moves the grid's own current row to the top, so the first Space in a test acts on company 1.
    pressInGrid(Qt::Key_Home, Qt::ControlModifier);
  }

  QString cell(int row, int column) const {
    return screen->grid()->model()->index(row, column).data().toString();
  }
  QString counter() const { return screen->counter()->text(); }
  void pressInGrid(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(screen->grid(), key, modifiers);
  }

  // Reads the log through a table of its own and joins three fields per row, as in "SLC/삭제/2".
  static QStringList auditRows() {
    dbf::Table log;
    log.setTableName(dataPath("SLEVENT.DBF"));
    log.open();
    QStringList rows;
    for (log.goTop(); !log.eof(); log.skip())
      rows << log.text(u"SLEVENT03").trimmed() + u'/' + log.text(u"SLEVENT04").trimmed() + u'/' +
                  log.text(u"SLEVENT05").trimmed();
    return rows;
  }

  ScriptedMessageBoxes boxes;
  QStringList shownCompanies;
  // Built late, by showRegister(), so the data is there first. Declared last, it is destroyed
  // first, before shownCompanies, which its service callback writes to.
  std::unique_ptr<TFormCorpRep> screen;
};

TEST_F(CompanyRegisterScreenTest, SpaceMarksAndUnmarksAndTheColumnsShowTheFlags) {
  showRegister();
  ASSERT_EQ(screen->grid()->model()->rowCount(), 3);
  EXPECT_EQ(cell(0, 2), QStringLiteral("제외"));  // SMS flag "0"
  EXPECT_EQ(cell(1, 2), QString());
  EXPECT_EQ(cell(0, 1), QStringLiteral("오류"));  // no mailing choice
  // Space marks the row and moves down one, so two presses mark rows 0 and 1 and leave row 2
  // current. The counter then reads "3 / 3", position before total.
  pressInGrid(Qt::Key_Space);
  pressInGrid(Qt::Key_Space);
  EXPECT_EQ(screen->markedCount(), 2);
  EXPECT_EQ(cell(0, 0), QStringLiteral("선택"));
  EXPECT_EQ(cell(1, 0), QStringLiteral("선택"));
  EXPECT_EQ(cell(2, 0), QString());
  EXPECT_EQ(counter(), QStringLiteral("3 / 3"));
  pressInGrid(Qt::Key_Home, Qt::ControlModifier);
  pressInGrid(Qt::Key_Space);  // unmarks the first
  EXPECT_EQ(screen->markedCount(), 1);
  // Unmarking blanks the field, while the second company keeps the screen's mark value.
  EXPECT_EQ(rowsAsPeerReads("SLC.DBF", "SLM99"), QStringList({"+", "+" + screen->mark(), "+"}));

  // F12: a new selection; the earlier marks are stale.
  QTest::keyClick(screen.get(), Qt::Key_F12);
  EXPECT_EQ(screen->markedCount(), 0);
  EXPECT_EQ(cell(1, 0), QString());
}

TEST_F(CompanyRegisterScreenTest, TheMultiConditionSelectionMarksExactlyTheRowsFound) {
  showRegister();
  pressInGrid(Qt::Key_Space);
  // Kept because F11 gives the screen a new mark value, and the old one is needed for the
  // comparison at the end.
  const QString earlier = screen->mark();
  onNextDialog([](QDialog& dialog) {
    dialog.findChild<QCheckBox*>(QStringLiteral("CheckBoxSLM22"))->setChecked(true);
    dialog.findChild<QLineEdit*>(QStringLiteral("xEditFSLM22"))->setText(QStringLiteral("서울"));
    // The handler for the count must be registered before accept(), since accepting the conditions
    // is what brings that second dialog up.
    onNextDialog([](QDialog& report) { report.accept(); }, &dialog);  // the count of rows found
    dialog.accept();
  });
  QTest::keyClick(screen.get(), Qt::Key_F11);
  EXPECT_EQ(screen->queryCount(), 2);
  EXPECT_EQ(screen->markedCount(), 2);
  EXPECT_EQ(screen->grid()->model()->rowCount(), 2);
  EXPECT_EQ(counter().section(u'/', 1).trimmed(), QStringLiteral("2"));
  EXPECT_NE(screen->mark(), earlier);
  // Company 1 still holds the earlier value in the file, yet it is not among the two marked rows,
  // because that value is no longer the current one.
  EXPECT_EQ(rowsAsPeerReads("SLC.DBF", "SLM99"),
            QStringList({"+" + earlier, "+" + screen->mark(), "+" + screen->mark()}));
}

// F5 seeks among the rows shown, even when the multi-condition selection
// found none: the seek must not offer every company.
TEST_F(CompanyRegisterScreenTest, TheSeekKeepsToASelectionThatFoundNoRow) {
  showRegister();
  onNextDialog([](QDialog& dialog) {
    dialog.findChild<QCheckBox*>(QStringLiteral("CheckBoxSLM22"))->setChecked(true);
    dialog.findChild<QLineEdit*>(QStringLiteral("xEditFSLM22"))->setText(QStringLiteral("없는곳"));
    onNextDialog([](QDialog& report) { report.accept(); }, &dialog);
    dialog.accept();
  });
  QTest::keyClick(screen.get(), Qt::Key_F11);
  ASSERT_EQ(screen->queryCount(), 0);
  // Starts at a value the dialog is not expected to give, so the test also fails if the seek
  // dialog never opens.
  int useQuery = -1;
  onNextDialog([&](QDialog& dialog) {
    useQuery = dynamic_cast<TFormCorpSeek&>(dialog).UseQuery;
    dialog.reject();
  });
  QTest::keyClick(screen.get(), Qt::Key_F5);
  EXPECT_EQ(useQuery, 1);
}

TEST_F(CompanyRegisterScreenTest, DeleteAsksWritesTheAuditRowAndKeepsTheRest) {
  showRegister();
  // Moves the table's cursor from company 1 to 2. F4 deletes the record the table stands on.
  screen->companies().skip();
  boxes.queueAnswers({false, true});
  pressInGrid(Qt::Key_F4);  // No
  EXPECT_EQ(rowsAsPeerReads("SLC.DBF", "SLM05"), QStringList({"+1", "+2", "+3"}));
  pressInGrid(Qt::Key_F4);  // Yes
  // The sign shows the state of the record: "-2" is still in the file but flagged as deleted.
  EXPECT_EQ(rowsAsPeerReads("SLC.DBF", "SLM05"), QStringList({"+1", "-2", "+3"}));
  // One row after two presses of F4: the refused delete left no trace in the log.
  EXPECT_EQ(auditRows(), QStringList{"SLC/삭제/2"});
  EXPECT_EQ(screen->grid()->model()->rowCount(), 2);
  EXPECT_EQ(boxes.shown()[0].message,
            QStringLiteral("확실히 삭제하겠습니까 ?\r\r삭제를 할 경우 고객자료만 삭제되고 관련된\r정보는 변동이 없습니다."));
}

TEST_F(CompanyRegisterScreenTest, F7ShowsTheCurrentCompany) {
  showRegister();
  screen->companies().skip(2);
  pressInGrid(Qt::Key_F7);
  // The service receives the number in the form number() gives, not the bare digit.
  EXPECT_EQ(shownCompanies, QStringList{number(3)});
}

TEST_F(CompanyRegisterScreenTest, TheMemoSearchListsHitsAndJumpsToTheCompany) {
  // Company 2 has both words on different lines and company 3 only the first, so a search for both
  // must look at the whole memo and not line by line.
  writeFile(dataPath("MEMO/SLC-2.TXT"), QStringLiteral("견적 보냄\r\n\r\n계약 3월\r\n"));
  writeFile(dataPath("MEMO/SLC-3.TXT"), QStringLiteral("견적만\r\n"));
  TFormSLMemoScan memo;
  memo.Ledger = {xOpenSLC, QStringLiteral("SLC"), {"SLM05", "SLM01", "SLC08", "SLM27", "SLM13", "SLM22", "SLM23"}};
  QStringList jumps;
  memo.OnJump = [&](QObject*, const QString& key) { jumps << key; };
  memo.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&memo));
  memo.wordsEdit()->setText(QStringLiteral("견적,계약"));
  QTest::keyClick(memo.wordsEdit(), Qt::Key_Return);
  ASSERT_EQ(memo.hits()->rowCount(), 1);
  EXPECT_EQ(memo.hits()->item(0, 2)->text(), QStringLiteral("2"));
  EXPECT_EQ(memo.hits()->item(0, 3)->text(), QStringLiteral("다라물산\n"));
  // The blank line between the two memo lines is dropped from the text shown.
  EXPECT_EQ(memo.hits()->item(0, 1)->text(), QStringLiteral("견적 보냄\n계약 3월"));
  QTest::keyClick(&memo, Qt::Key_F3);
  EXPECT_EQ(jumps, QStringList{number(2)});
  // With a single word both memos match, which shows that company 3 was left out above only for
  // lacking the second word.
  memo.search(QStringLiteral("견적"));
  EXPECT_EQ(memo.hits()->rowCount(), 2);
}

}  // namespace
