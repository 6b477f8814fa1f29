// The job-seeker register driven as a user would: the state list and its
// colours, the narrowing of a group action (marks, the state in force, a
// multi-condition filter, after "전체자료"), the export read back, the quick
// find, the rights, renumbering to a taken code and the delete with its
// audit row.
#include "placement/registers/seeker_register_screen.h"

#include "office/agency/shell_table_layouts.h"
#include "foundation/audit/audit_log.h"
#include "office/callbacks/sms_handover.h"
#include "platform/dbf/table.h"
#include "foundation/excel/excel_export.h"
#include "foundation/forms/form_memory.h"
#include "tests/placement/ledger/ledger_fixture.h"
#include "tests/support/next_dialog.h"
#include "placement/search/quick_search_dialog.h"
#include "foundation/widgets/message_boxes.h"
#include "tests/support/run_program.h"
#include "tests/support/small_screen.h"

#include <QApplication>
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

// The SMS hand-over of a test: the codes of the rows the register hands over.
class SeekerRegisterScreenRecordingSms : public SmsHandover {
 public:
  bool SmsPrepare(const TxSMS& request) override {
    QStringList codes;
    for (request.DataSet->goTop(); !request.DataSet->eof(); request.DataSet->skip())
      codes << request.DataSet->text(request.KeyField).trimmed();
    handed << codes.join(u',');
    return true;
  }
  bool SmsShowProvider() override { return true; }

  QStringList handed;
};

class SeekerRegisterScreenTest : public LedgerFolderTest {
 protected:
  void SetUp() override {
    LedgerFolderTest::SetUp();
    registerShellTables();
    dbf::Table::create(dataPath("SLEVENT.DBF"), auditLogLayout().fields);
    dbf::Table::create(dataPath("ILTABLE15.DBF"), findTableLayout(u"ILTABLE15.DBF")->fields);
    state(1, "대기", kWaitingBackground, kWaitingText);
    state(2, "완료", 0xFFFFFF, 0);
    state(3, "보류", 0xFFFFFF, 0);
    state(4, "없음", 0xFFFFFF, 0);
    seeker(1, "김민수", "대기", "KIM01011112222");
    seeker(2, "이영희", "완료", "LEE01033334444");
    seeker(3, "박지성", "대기", "PARK01055556666");
    seeker(4, "최수진", "보류", "CHOI01077778888");
    seeker(5, "한가람", "대기", "HANKIM");
  }

  static constexpr quint32 kWaitingBackground = 0x00FFCC;  // 0x00BBGGRR
  static constexpr quint32 kWaitingText = 0x0000FF;

  static void state(int seq, const char* name, quint32 background, quint32 text) {
    addRow("ILTABLE15.DBF", {{"SEQ", QString::number(seq).rightJustified(3)},
                             {"DATA", QString::fromUtf8(name)},
                             {"COLOR", QString::number(background)},
                             {"FCOLOR", QString::number(text)}});
  }

  static void seeker(int code, const char* name, const char* state, const char* key) {
    addRow("ILM.DBF", {{"ILM01", QString::number(code).rightJustified(10)},
                       {"ILM03", QString::fromUtf8(name)},
                       {"ILM02", QStringLiteral("2025.11.%1").arg(code + 10)},
                       {"ILM43", QStringLiteral("간병인")},
                       {"ILM14", QStringLiteral("010-1234-56%1").arg(code, 2, 10, QChar(u'0'))},
                       {"ILM44", QString::fromUtf8(state)},
                       {"SLM55", QString::fromLatin1(key)}});
  }

  void showRegister() {
    screen = std::make_unique<TFormIKSupRep>();
    screen->setServices({.sms = [this] { return &sms; }});
    screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    sortByCode();
  }

  void sortByCode() {
    screen->seekers().setOrder(screen->seekers().orderOf(u"ILM01"));
    screen->seekers().goTop();
  }

  // Chooses the state in the drop-down as the user does.
  void chooseState(const QString& name) {
    const int index = screen->stateList()->findText(name, Qt::MatchStartsWith);
    ASSERT_GE(index, 0);
    screen->stateList()->setCurrentIndex(index);
    emit screen->stateList()->activated(index);
    sortByCode();
  }

  // Marks the row of code as a user does: to its row by keys, then Space.
  void markCode(int code) {
    const int row = int(gridCodes().indexOf(QString::number(code)));
    ASSERT_GE(row, 0);
    QTest::keyClick(screen->grid(), Qt::Key_Home, Qt::ControlModifier);
    for (int step = 0; step < row; ++step) QTest::keyClick(screen->grid(), Qt::Key_Down);
    QTest::keyClick(screen->grid(), Qt::Key_Space);
  }

  QString smsRows() {
    screen->sendSms();
    return sms.handed.isEmpty() ? QStringLiteral("none") : sms.handed.takeLast();
  }

  QStringList gridCodes() const {
    QStringList codes;
    const QAbstractItemModel* model = screen->grid()->model();
    for (int row = 0; row < model->rowCount(); ++row) codes << model->index(row, 3).data().toString().trimmed();
    return codes;
  }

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
  SeekerRegisterScreenRecordingSms sms;
  std::unique_ptr<TFormIKSupRep> screen;
};

TEST_F(SeekerRegisterScreenTest, OpensOnTheFirstStateInItsColours) {
  showRegister();
  EXPECT_EQ(screen->stateList()->count(), 4);
  EXPECT_EQ(screen->stateList()->currentText().trimmed(), QStringLiteral("대기"));
  EXPECT_EQ(screen->stateCount()->text(), QStringLiteral("3명"));
  EXPECT_EQ(gridCodes(), (QStringList{"1", "3", "5"}));
  EXPECT_EQ(screen->stateList()->itemData(0, Qt::BackgroundRole).value<QColor>(),
            fromWindowsColor(kWaitingBackground));
  const QAbstractItemModel* model = screen->grid()->model();
  EXPECT_EQ(model->index(0, 5).data(Qt::ForegroundRole).value<QColor>(), fromWindowsColor(kWaitingText));  // ILM03
  EXPECT_EQ(model->index(0, 11).data(Qt::BackgroundRole).value<QColor>(),
            fromWindowsColor(kWaitingBackground));  // ILM44
  EXPECT_NE(model->index(0, 4).data(Qt::BackgroundRole).value<QColor>(),
            fromWindowsColor(kWaitingBackground));  // ILM02 keeps the grid's colours
}

TEST_F(SeekerRegisterScreenTest, AGroupActionTakesTheMarkedRowsOfTheFilterTheGridShows) {
  showRegister();
  EXPECT_EQ(smsRows(), QStringLiteral("1,3,5"));  // no marks: the state's rows
  markCode(1);
  chooseState(QStringLiteral("완료"));
  markCode(2);
  EXPECT_EQ(smsRows(), QStringLiteral("2"));
  chooseState(QStringLiteral("대기"));
  EXPECT_EQ(smsRows(), QStringLiteral("1"));  // the mark of "완료" stays out of "대기"

  // After "전체자료": every row shows, and new marks are narrowed by nothing else.
  QTest::keyClick(screen.get(), Qt::Key_F10);
  sortByCode();
  EXPECT_EQ(gridCodes(), (QStringList{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(screen->StatusFilter(), QString());
  EXPECT_EQ(screen->stateList()->currentText(), QString());
  EXPECT_EQ(screen->stateCount()->text(), QStringLiteral("5명"));
  EXPECT_EQ(smsRows(), QStringLiteral("1,2,3,4,5"));
  markCode(2);
  markCode(4);
  EXPECT_EQ(smsRows(), QStringLiteral("2,4"));
  if (qEnvironmentVariableIsSet("PLACEON_SCREENSHOT_DIR"))
    screen->grab().save(qEnvironmentVariable("PLACEON_SCREENSHOT_DIR") + QStringLiteral("/seeker_register.png"));

  // A multi-condition filter marks its rows; the state list stands empty.
  onNextDialog([](QDialog& dialog) {
    dialog.findChild<QCheckBox*>(QStringLiteral("CheckBoxILM44"))->setChecked(true);
    dialog.findChild<QLineEdit*>(QStringLiteral("xEditFILM44"))->setText(QStringLiteral("보류"));
    onNextDialog([](QDialog& report) { report.accept(); }, &dialog);  // the count of rows found
    dialog.accept();
  });
  QTest::keyClick(screen.get(), Qt::Key_F9);
  EXPECT_EQ(screen->stateList()->currentText(), QString());
  EXPECT_EQ(screen->stateCount()->text(), QStringLiteral("1명"));
  EXPECT_EQ(gridCodes(), QStringList{"4"});
  EXPECT_EQ(smsRows(), QStringLiteral("4"));
  EXPECT_EQ(screen->grid()->model()->rowCount(), 1);  // the grid is back on the filter
}

// The export takes the marked rows of the state in force, in its 38
// columns, as a spreadsheet other programs read.
TEST_F(SeekerRegisterScreenTest, ExportWritesTheMarkedRowsInItsColumns) {
  showRegister();
  markCode(1);
  markCode(5);
  const QString target = root() + QStringLiteral("/seekers.xlsx");
  onNextDialog([&](QDialog& dialog) {
    auto& form = static_cast<TFormDBF2Excel&>(dialog);
    form.TargetFileName = target;
    form.SaveToExcel();
    form.reject();
  });
  screen->exportSheet();
  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral("-c"),
                QStringLiteral("import json, sys, openpyxl\n"
                               "rows = openpyxl.load_workbook(sys.argv[1]).active.iter_rows(values_only=True)\n"
                               "print(json.dumps([[c or '' for c in row] for row in rows]))\n"),
                target});
  ASSERT_TRUE(finishedProgram(python));
  ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  const QJsonArray sheet = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
  ASSERT_EQ(sheet.size(), 3);
  const QJsonArray header = sheet[0].toArray();
  ASSERT_EQ(header.size(), 41);
  EXPECT_EQ(header[0].toString(), QStringLiteral("관리번호"));
  EXPECT_EQ(header[4].toString(), QStringLiteral("성별"));
  EXPECT_EQ(header[23].toString(), QStringLiteral("휴대폰"));
  EXPECT_EQ(header[37].toString(), QStringLiteral("평점"));
  EXPECT_EQ(header[40].toString(), QStringLiteral("SMS수신"));
  EXPECT_EQ(sheet[1][2].toString(), QStringLiteral("김민수"));
  EXPECT_EQ(sheet[2][2].toString(), QStringLiteral("한가람"));
  EXPECT_EQ(sheet[2][23].toString(), QStringLiteral("010-1234-5605"));
  EXPECT_EQ(screen->grid()->model()->rowCount(), 3);  // the grid is back on the state
}

// Space marks the row and moves on; on the last row it stays there, so the
// grid keeps a current row and the counter its place.
TEST_F(SeekerRegisterScreenTest, SpaceOnTheLastRowMarksItAndStaysThere) {
  showRegister();
  markCode(5);  // the last of the state's rows 1, 3, 5
  EXPECT_EQ(screen->seekers().text(u"ILM01").trimmed(), QStringLiteral("5"));
  EXPECT_EQ(screen->grid()->currentIndex().row(), 2);
  EXPECT_EQ(screen->counter()->text(), QStringLiteral("3 / 3"));
  EXPECT_EQ(smsRows(), QStringLiteral("5"));
}

// The widest register still fits a 1280-pixel screen when its counters
// show six digits: a window wider than the screen hides its close button.
TEST_F(SeekerRegisterScreenTest, FitsTheScreenWhateverItsCountersShow) {
  showRegister();
  screen->stateCount()->setText(QStringLiteral("100,000명"));
  screen->counter()->setText(QStringLiteral("100000 / 100000"));
  EXPECT_LE(screen->layout()->totalMinimumSize().width(), 1280);
}

// Growing counts leave the window as wide as it opened: the counters had
// room for six digits from the start.
TEST_F(SeekerRegisterScreenTest, KeepsItsWidthAsItsCountsGrow) {
  showRegister();
  const int opened = screen->width();
  const int least = screen->layout()->totalMinimumSize().width();
  screen->stateCount()->setText(QStringLiteral("100,000명"));
  screen->counter()->setText(QStringLiteral("99990 / 100000"));
  QApplication::processEvents();
  EXPECT_EQ(screen->layout()->totalMinimumSize().width(), least);
  EXPECT_EQ(screen->width(), opened);
}

// On an 800x600 screen, the register (wider and taller than the screen)
// opens on its current row, the last, shown whole above the grid's bar
// across; a command past the screen's right edge that takes the keyboard is
// shown whole, not its first letter.
TEST_F(SeekerRegisterScreenTest, OnASmallScreenTheCurrentRowAndTheCommandWithTheKeyboardAreShownWhole) {
  SKIP_UNLESS_ON_A_SMALL_SCREEN();
  for (int code = 6; code <= 60; ++code) seeker(code, "대기자", "대기", "X");
  screen = std::make_unique<TFormIKSupRep>();
  screen->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
  const QTableView* grid = screen->grid();
  const auto currentRowShown = [grid] { return shownWhole(grid->viewport(), grid->visualRect(grid->currentIndex())); };
  EXPECT_TRUE(QTest::qWaitFor([&] { return bool(currentRowShown()); }, 3000)) << currentRowShown().message();
  EXPECT_EQ(grid->currentIndex().row(), grid->model()->rowCount() - 1);
  QPushButton* multiple = screen->button(QStringLiteral("BitBtnMul"));
  ASSERT_FALSE(shownWhole(multiple)) << "the command stands in view from the start: nothing is looked at";
  multiple->setFocus(Qt::TabFocusReason);
  EXPECT_TRUE(QTest::qWaitFor([&] { return bool(shownWhole(multiple)); }, 3000)) << shownWhole(multiple).message();
}

// F5 seeks among the rows the grid shows, even when the state in force has
// none: the quick search must not offer every seeker.
TEST_F(SeekerRegisterScreenTest, TheSeekKeepsToTheStateShownEvenWhenItHasNoRows) {
  showRegister();
  chooseState(QStringLiteral("없음"));
  ASSERT_TRUE(gridCodes().isEmpty());
  int filterOn = -1;
  QString filter;
  onNextDialog([&](QDialog& dialog) {
    const auto& seek = dynamic_cast<const QuickSearchDialog&>(dialog);
    filterOn = seek.FilterOn;
    filter = seek.Filter;
    dialog.reject();
  });
  QTest::keyClick(screen.get(), Qt::Key_F5);
  EXPECT_EQ(filterOn, 1);
  EXPECT_EQ(filter, QStringLiteral("ILM44 = \"없음\""));
}

TEST_F(SeekerRegisterScreenTest, QuickFindGoesToTheMatchOrSaysThereIsNone) {
  showRegister();
  screen->findEdit()->setText(QStringLiteral("kim"));
  QTest::keyClick(screen->findEdit(), Qt::Key_Return);
  EXPECT_EQ(screen->seekers().text(u"ILM01").trimmed(), QStringLiteral("1"));
  QTest::mouseClick(screen->findChild<QWidget*>(QStringLiteral("SpeedButtonGO")), Qt::LeftButton);
  EXPECT_EQ(screen->seekers().text(u"ILM01").trimmed(), QStringLiteral("5"));
  EXPECT_EQ(screen->grid()->currentIndex().row(), 2);
  EXPECT_TRUE(boxes.shown().isEmpty());
  QTest::mouseClick(screen->findChild<QWidget*>(QStringLiteral("SpeedButtonGO")), Qt::LeftButton);
  EXPECT_EQ(screen->seekers().text(u"ILM01").trimmed(), QStringLiteral("5"));
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].message, TFormIKSupRep::kNotFoundMessage);
}

// The commands follow the session's rights; the import needs the delete
// right, as it may empty the table. Commands whose service the host did not
// lend (the record screen, labels, mail) stay disabled.
TEST_F(SeekerRegisterScreenTest, CommandsFollowTheRights) {
  struct Case {
    const char* rights;
    QStringList enabled;
  };
  const QStringList always{"BitBtnFnd", "BitBtnSrt", "BitBtnMul", "BitBtnCls", "BitBtnClose"};
  const QStringList printing{"BitBtnPrt", "BitBtnRep", "BitBtnEXP", "BitBtnSMS"};
  const Case cases[] = {
      {"SUP=N\r\nPRT=N\r\nDEL=N\r\n", always},
      {"SUP=N\r\nPRT=Y\r\nDEL=N\r\n", always + printing},
      {"SUP=Y\r\nPRT=Y\r\nDEL=Y\r\n", always + printing + QStringList{"BitBtnSeq", "BitBtnAut", "BitBtnIMP"}},
  };
  writeFile(dataFolder() + QStringLiteral("/LOG/SLUSER.INI"), QStringLiteral("[PASS]\r\nPassNoUse=N\r\n"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rights);
    writeFile(home() + QStringLiteral("LOG/SLSTRING.INI"), QStringLiteral("[PASS]\r\n") + QString::fromLatin1(c.rights));
    showRegister();
    QStringList enabled;
    for (const QPushButton* button : screen->findChildren<QPushButton*>())
      if (button->objectName().startsWith(u"BitBtn") && button->isEnabled()) enabled << button->objectName();
    enabled.sort();
    QStringList expected = c.enabled;
    expected.sort();
    EXPECT_EQ(enabled, expected);
    screen->close();
  }
}

// F3 renumbers in the grid's order from the current seeker and stops before
// a code another seeker holds; the seekers renumbered before keep their new
// codes, and their history and placements follow them.
TEST_F(SeekerRegisterScreenTest, RenumberingStopsAtATakenCodeWithTheDependantsMoved) {
  for (const char* file : {"SLDOC.DBF", "SLFAM.DBF", "SLMS.DBF"}) createDependantTable(file, 11);
  seeker(12, "홍길동", "대기", "HONG");
  addRow("ILH.DBF", {{"ILH02", QStringLiteral("M         1")}});
  addRow("ILH.DBF", {{"ILH02", QStringLiteral("M         2")}});
  addRow("ILS.DBF", {{"ILS01", QStringLiteral("         1")}, {"ILSC2", QStringLiteral("         3")}});
  showRegister();
  QTest::keyClick(screen.get(), Qt::Key_F10);
  screen->seekers().setOrder(screen->seekers().orderOf(u"ILM03"));  // 김민수, 박지성, 이영희, ...
  screen->seekers().goTop();
  onNextDialog([](QDialog& dialog) {
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("xEditANo"));
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("10"));
    QTest::keyClick(edit, Qt::Key_F12);
  });
  QTest::keyClick(screen.get(), Qt::Key_F3);
  ASSERT_FALSE(boxes.shown().isEmpty());
  EXPECT_TRUE(boxes.shown().last().message.startsWith(QStringLiteral("작업을 중단합니다.\r\r동일한 관리번호가")));
  screen->close();
  EXPECT_EQ(rowsAsPeerReads("ILM.DBF", QStringList{"ILM03", "ILM01"}),
            (QStringList{"+김민수|10", "+이영희|2", "+박지성|11", "+최수진|4", "+한가람|5", "+홍길동|12"}));
  EXPECT_EQ(rowsAsPeerReads("ILH.DBF", "ILH02"), (QStringList{"+M        10", "+M         2"}));
  EXPECT_EQ(rowsAsPeerReads("ILS.DBF", "ILSC2"), QStringList{"+11"});
}

TEST_F(SeekerRegisterScreenTest, DeleteWritesTheAuditRowAndDoesNothingWithoutARow) {
  for (const char* file : {"SLDOC.DBF", "SLFAM.DBF", "SLMS.DBF"}) createDependantTable(file, 11);
  addRow("ILH.DBF", {{"ILH02", QStringLiteral("M         3")}});
  showRegister();
  chooseState(QStringLiteral("없음"));
  ASSERT_TRUE(screen->seekers().eof());
  screen->deleteSeeker();
  EXPECT_TRUE(boxes.shown().isEmpty());

  chooseState(QStringLiteral("대기"));
  screen->seekers().skip();  // 박지성
  boxes.queueAnswers({false, true});
  screen->deleteSeeker();  // No
  screen->deleteSeeker();  // Yes
  ASSERT_EQ(boxes.shown().size(), 2);
  EXPECT_EQ(boxes.shown()[0].message, QStringLiteral("박지성") + TFormIKSupRep::kDeleteQuestion);
  EXPECT_EQ(auditRows(), QStringList{"ILM/삭제/3"});
  EXPECT_EQ(gridCodes(), (QStringList{"1", "5"}));
  EXPECT_EQ(screen->stateCount()->text(), QStringLiteral("2명"));
  screen->close();
  EXPECT_EQ(rowsAsPeerReads("ILM.DBF", "ILM01"), (QStringList{"+1", "+2", "-3", "+4", "+5"}));
  EXPECT_EQ(rowsAsPeerReads("ILH.DBF", "ILH02"), QStringList{"-M         3"});  // the cascade ran
}

}  // namespace
