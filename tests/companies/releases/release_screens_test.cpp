// The release ledger and its tools driven as a user would: what is typed
// reaches the table (read back through python3-dbf), the search keeps to
// the company, the settings and the order come back, the all-releases
// screen deletes and imports while the ledger lets go of the table, and the
// report of a range leaves the ledger as it was.
#include "tests/companies/releases/release_fixture.h"

#include "foundation/edit/masked_edit.h"
#include "foundation/excel/excel_import.h"
#include "tests/support/next_dialog.h"
#include "companies/releases/release_all_dialog.h"
#include "companies/releases/release_ledger_screen.h"
#include "companies/releases/release_records.h"
#include "foundation/routines/date_routines.h"
#include "foundation/routines/text_routines.h"
#include "tests/support/scripted_report_jobs.h"
#include "foundation/settings/settings.h"
#include "platform/sheet/sheet_writer.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/scope_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <algorithm>

namespace {

class ReleaseScreensTest : public ReleaseFolderTest {
 protected:
  void SetUp() override {
    ReleaseFolderTest::SetUp();
    s_screen = nullptr;
    addCompany(1, {{"SLM01", QStringLiteral("한빛상사")}});
    addCompany(2, {{"SLM01", QStringLiteral("다온전자")}});
    const QString hanbit = QStringLiteral("한빛상사");
    addRelease(release(QStringLiteral("HB-0001"), QStringLiteral("2024.02.28"), QStringLiteral("냉장고 RF85"), 1, hanbit));
    addRelease(release(QStringLiteral("DA-0001"), QStringLiteral("2024.03.01"), QStringLiteral("냉장고 RF85"), 2));
    addRelease(release(QStringLiteral("HB-0101"), QStringLiteral("2024.03.05"), QStringLiteral("세탁기 WW90"), 1, hanbit));
  }

  static void open(TFormSLModelMain& screen, int company, const QString& name) {
    s_screen = &screen;
    screen.CompanyNumber = number(company);
    screen.CompanyName = name;
    screen.show();
    screen.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &screen; }));
  }

  // A key as the user presses it: to the focused control, or to the
  // active window when none has the focus.
  // A modal dialog that closed may leave no window active for a moment; the
  // screen opened last takes the key then.
  static void press(Qt::Key key) {
    if (!QApplication::activeWindow() && s_screen) {
      s_screen->activateWindow();
      EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == s_screen; }));
    }
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target ? target : QApplication::activeWindow(), key);
  }
  static QString text(const TFormSLModelMain& screen, const char* field) {
    return screen.fieldEdit(QString::fromLatin1(field))->text();
  }
  static void type(TFormSLModelMain& screen, const char* field, const QString& typed) {
    TxEdit* edit = screen.fieldEdit(QString::fromLatin1(field));
    edit->setFocus();
    edit->selectAll();
    // Hangul has no key code of its own: each letter comes as a key's text.
    for (const QChar letter : typed)
      QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(letter), Qt::NoModifier);
  }
  static QStringList peerRows() {
    return rowsAsPeerReads("SLMODEL.DBF", {"SLMODEL01", "SLMODEL04", "SLMODEL07", "SLMODEL66"});
  }

  ScriptedMessageBoxes boxes;
  static inline QWidget* s_screen = nullptr;
};

TEST_F(ReleaseScreensTest, LedgerAddsChangesAndDeletesTheCompanysReleases) {
  TFormSLModelMain screen;
  open(screen, 1, QStringLiteral("한빛상사 "));
  EXPECT_EQ(screen.windowTitle(), QStringLiteral(" 일련번호 출고현황 - 한빛상사"));
  EXPECT_EQ(screen.counter()->text(), QStringLiteral("2 / 2"));  // the last of the company's two
  EXPECT_EQ(text(screen, "SLMODEL01"), QStringLiteral("HB-0101"));
  EXPECT_EQ(screen.grid()->model()->index(0, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(0xDAEBFA));

  press(Qt::Key_F2);
  EXPECT_EQ(screen.panel()->title(), QStringLiteral("신규입력"));
  EXPECT_TRUE(text(screen, "SLMODEL01").isEmpty());
  EXPECT_EQ(text(screen, "SLMODEL03"), xDateToStr(QDate::currentDate()));
  EXPECT_EQ(text(screen, "SLMODEL07"), number(1));
  EXPECT_EQ(text(screen, "SLMODEL08"), QStringLiteral("한빛상사 "));
  EXPECT_TRUE(screen.fieldEdit(QStringLiteral("SLMODEL01"))->hasFocus());
  type(screen, "SLMODEL01", QStringLiteral(" AB 12"));
  type(screen, "SLMODEL04", QStringLiteral("Galaxy S 24"));
  type(screen, "SLMODEL05", QStringLiteral("128 GB"));
  type(screen, "SLMODEL06", QStringLiteral("삼성 전자"));
  type(screen, "SLMODEL09", QStringLiteral("m 1"));
  press(Qt::Key_F12);
  EXPECT_EQ(screen.panel()->title(), QStringLiteral("자료조회"));
  EXPECT_EQ(screen.counter()->text(), QStringLiteral("1 / 3"));  // " AB 12" sorts first
  EXPECT_EQ(peerRows().last(), QStringLiteral("+AB 12|Galaxy S 24|1|AB12GalaxyS24128GB삼성전자한빛상사m1"));

  // Esc leaves an edit without saving and keeps the screen open.
  press(Qt::Key_F3);
  type(screen, "SLMODEL04", QStringLiteral("버려질 모델"));
  press(Qt::Key_Escape);
  EXPECT_EQ(screen.panel()->title(), QStringLiteral("자료조회"));
  EXPECT_EQ(text(screen, "SLMODEL04"), QStringLiteral("Galaxy S 24"));
  EXPECT_TRUE(screen.isVisible());
  press(Qt::Key_F3);
  type(screen, "SLMODEL04", QStringLiteral("Galaxy S25"));
  press(Qt::Key_F12);
  EXPECT_EQ(peerRows().last(), QStringLiteral("+AB 12|Galaxy S25|1|AB12GalaxyS25128GB삼성전자한빛상사m1"));

  boxes.queueAnswers({true});
  press(Qt::Key_F4);
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].message, QStringLiteral(" AB 12") + xSpaces(16) + u'~' + xSpaces(22) +
                                          QStringLiteral("\r") + xDateToStr(QDate::currentDate()) +
                                          QStringLiteral("\r\r 확실히 삭제하겠습니까 ?"));
  EXPECT_TRUE(peerRows().last().startsWith(u'-'));
  EXPECT_EQ(screen.counter()->text(), QStringLiteral("1 / 2"));

  screen.cancelCloseButton()->click();
  EXPECT_FALSE(screen.isVisible());
}

// The pickers fill their edits; a dealer picked from the companies takes
// the release out of this company's list once saved.
TEST_F(ReleaseScreensTest, PickersFillTheEditsAndAnotherDealerLeavesTheList) {
  TFormSLModelMain screen;
  QStringList asked;
  screen.setListPicker([&](const QString& code, QString& value) {
    asked << code;
    value = code + QStringLiteral("값");
    return true;
  });
  screen.setDatePicker([](QString& date) {
    date = QStringLiteral("2024.12.24");
    return true;
  });
  screen.setCompanyPicker([](QString& number, QString& name) {
    number = ReleaseScreensTest::number(2);
    name = QStringLiteral("다온전자");
    return true;
  });
  open(screen, 1, QStringLiteral("한빛상사"));
  screen.pickerCaption(QStringLiteral("SLMODEL04"))->click();  // disabled while browsing
  EXPECT_TRUE(asked.isEmpty());

  press(Qt::Key_F3);
  screen.pickerCaption(QStringLiteral("SLMODEL04"))->click();
  screen.fieldEdit(QStringLiteral("SLMODEL05"))->clear();
  screen.fieldEdit(QStringLiteral("SLMODEL05"))->setFocus();
  press(Qt::Key_Return);  // blank: the list
  screen.fieldEdit(QStringLiteral("SLMODEL06"))->setFocus();
  press(Qt::Key_Return);  // not blank: the next edit
  screen.fieldEdit(QStringLiteral("SLMODEL03"))->setText(QString());
  screen.fieldEdit(QStringLiteral("SLMODEL03"))->setFocus();
  press(Qt::Key_Return);
  screen.companyButton()->click();
  EXPECT_EQ(asked, QStringList({"ASM03", "ASM04"}));
  EXPECT_EQ(text(screen, "SLMODEL04"), QStringLiteral("ASM03값"));
  EXPECT_EQ(text(screen, "SLMODEL05"), QStringLiteral("ASM04값"));
  EXPECT_EQ(text(screen, "SLMODEL03"), QStringLiteral("2024.12.24"));
  EXPECT_EQ(text(screen, "SLMODEL08"), QStringLiteral("다온전자"));
  press(Qt::Key_F12);
  EXPECT_EQ(peerRows()[2], QStringLiteral("+HB-0101|ASM03값|2|HB-0101ASM03값ASM04값한빛수입다온전자MHB-0101"));
  EXPECT_EQ(screen.grid()->model()->rowCount(), 1);
}

// The ledger's search never leaves the company: a model the other company
// also has is found once, and chosen at once; a company without releases
// finds nothing. Blanks typed do not count; letters keep their case.
TEST_F(ReleaseScreensTest, SearchKeepsToTheCompany) {
  TFormSLModelMain screen;
  open(screen, 1, QStringLiteral("한빛상사"));
  QString blankMessage;
  QString caseMessage;
  onNextDialog([&](QDialog& dialog) {
    auto* edit = dialog.findChild<TxEdit*>(QStringLiteral("xEditData"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral(" 업체자료-일련번호검색"));
    EXPECT_EQ(dialog.findChild<QTableView*>(QStringLiteral("DBGrid1"))->model()->rowCount(), 2);
    edit->setText(QStringLiteral("  "));
    QTest::keyClick(edit, Qt::Key_Return);
    blankMessage = dialog.findChild<QLabel*>(QStringLiteral("LabelMsg"))->text();
    edit->setText(QStringLiteral("rf 85"));  // letters keep their case: nothing
    QTest::keyClick(edit, Qt::Key_Return);
    caseMessage = dialog.findChild<QLabel*>(QStringLiteral("LabelMsg"))->text();
    edit->setText(QStringLiteral("RF 85"));
    dialog.findChild<QPushButton*>(QStringLiteral("BitBtnSeek"))->click();
  });
  screen.run(ScreenCommand::Find);
  EXPECT_EQ(blankMessage, QStringLiteral("찾을 자료가 공백입니다. 찾을 자료를 다시 입력하세요"));
  EXPECT_EQ(caseMessage, QStringLiteral("해당자료가 없습니다. 찾을 자료를 다시 입력하세요"));
  EXPECT_EQ(text(screen, "SLMODEL01"), QStringLiteral("HB-0001"));
  EXPECT_EQ(screen.counter()->text(), QStringLiteral("1 / 2"));
  screen.close();

  TFormSLModelMain empty;
  open(empty, 3, QStringLiteral("새회사"));
  EXPECT_EQ(empty.counter()->text(), QStringLiteral("0 / 0"));
  press(Qt::Key_F4);
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].message, kNoReleaseToDelete);
  QString found;
  onNextDialog([&](QDialog& dialog) {
    auto* edit = dialog.findChild<TxEdit*>(QStringLiteral("xEditData"));
    edit->setText(QStringLiteral("HB"));
    QTest::keyClick(edit, Qt::Key_Return);
    found = dialog.findChild<QLabel*>(QStringLiteral("LabelMsg"))->text();
    QTest::keyClick(edit, Qt::Key_F12);
  });
  empty.run(ScreenCommand::Find);
  EXPECT_EQ(found, QStringLiteral("해당자료가 없습니다. 찾을 자료를 다시 입력하세요"));
  EXPECT_TRUE(empty.table().eof());
}

// Own captions and English input come from SLMODEL.INI and change when the
// settings dialog saves; the order chosen is there at the next showing.
TEST_F(ReleaseScreensTest, SettingsAndTheOrderComeBack) {
  writeFile(home() + QStringLiteral("LOG/SLMODEL.INI"),
            QStringLiteral("[FORM]\r\nCHK04=Y\r\nFLD04=기 기 명\r\nENG05=N\r\nENG06=Y\r\n"));
  {
    TFormSLModelMain screen;
    open(screen, 1, QStringLiteral("한빛상사"));
    const QAbstractItemModel* grid = screen.grid()->model();
    EXPECT_EQ(screen.pickerCaption(QStringLiteral("SLMODEL04"))->text(), QStringLiteral("*기 기 명"));
    EXPECT_EQ(grid->headerData(3, Qt::Horizontal).toString(), QStringLiteral("기 기 명"));
    EXPECT_EQ(grid->headerData(4, Qt::Horizontal).toString(), QStringLiteral("제품사양"));
    EXPECT_EQ(screen.fieldEdit(QStringLiteral("SLMODEL05"))->inputMethodHints(), Qt::ImhNone);
    EXPECT_EQ(screen.fieldEdit(QStringLiteral("SLMODEL06"))->inputMethodHints(), Qt::ImhPreferLatin);

    onNextDialog([](QDialog& dialog) {
      auto* own = dialog.findChild<QCheckBox*>(QStringLiteral("CheckBox1"));
      EXPECT_TRUE(own->isChecked());
      own->setChecked(false);
      dialog.findChild<QCheckBox*>(QStringLiteral("CheckBox3"))->setChecked(true);
      dialog.findChild<TxEdit*>(QStringLiteral("xEditFLD3"))->setText(QStringLiteral("제조국"));
      QTest::keyClick(&dialog, Qt::Key_F12);
    });
    screen.settingsButton()->click();
    EXPECT_EQ(screen.pickerCaption(QStringLiteral("SLMODEL04"))->text(), QStringLiteral("*모 델 명"));
    EXPECT_EQ(screen.pickerCaption(QStringLiteral("SLMODEL06"))->text(), QStringLiteral("*제조국"));
    EXPECT_EQ(grid->headerData(5, Qt::Horizontal).toString(), QStringLiteral("제조국"));

    // "3" sorts by model and serial and closes the dialog.
    onNextDialog([](QDialog& dialog) { QTest::keyClick(&dialog, '3'); });
    press(Qt::Key_F6);
    EXPECT_EQ(screen.table().orderTagName(), QStringLiteral("SLMODEL04"));
    EXPECT_EQ(grid->index(0, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(0xDAEBFA));
    EXPECT_EQ(grid->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    screen.close();
  }
  EXPECT_TRUE(cp949::decode(bytesOf(home() + QStringLiteral("LOG/SLMODEL.INI"))).contains(u"FLD06=제조국"));
  TFormSLModelMain again;
  open(again, 1, QStringLiteral("한빛상사"));
  EXPECT_EQ(again.table().orderTagName(), QStringLiteral("SLMODEL04"));
  EXPECT_EQ(text(again, "SLMODEL01"), QStringLiteral("HB-0101"));  // 세탁기 after 냉장고
}

// From the ledger, the all-releases screen deletes any company's release
// and imports a spreadsheet in mode "init", which needs the table to
// itself: the ledger's cursor and grid let go of it meanwhile and show the
// company's imported releases after.
TEST_F(ReleaseScreensTest, AllReleasesDeleteAndImportWhileTheLedgerLetsGo) {
  const QString sheet = root() + QStringLiteral("/releases.xlsx");
  sheet::writeXlsx(sheet, {{"일련번호(부터)", "일련번호(까지)", "출고일자", "모델명", "제품사양", "수입원", "맵시리얼",
                            "판매처코드", "판매처명"},
                           {"NEW-1", "NEW-9", "2024-5-1", "새모델", "사양", "수입", "MAP", "1", "한빛상사"},
                           {"NEW-10", "NEW-19", "2024.05.02", "새모델2", "사양", "수입", "MAP", "2", "다온전자"}});
  TFormSLModelMain screen;
  open(screen, 1, QStringLiteral("한빛상사"));
  boxes.queueAnswers({true, true, true});  // the delete, emptying the table, the rows it deletes for good
  QString counter;
  QString exportTitle;
  onNextDialog([&](QDialog& dialog) {
    auto& all = static_cast<TFormSLModelAll&>(dialog);
    EXPECT_EQ(all.windowTitle(), QStringLiteral(" 전체 일련번호 출고현황 "));
    counter = all.counter()->text();
    QTest::keyClick(all.grid(), Qt::Key_F4);  // the last row: HB-0101

    onNextDialog([&](QDialog& form) {
      exportTitle = form.windowTitle();
      form.reject();
    }, &all);
    QTest::keyClick(all.grid(), Qt::Key_F7);

    all.ImportFile = sheet;
    onNextDialog([](QDialog& form) {
      auto& import = static_cast<TFormExcel2DBF&>(form);
      EXPECT_TRUE(QTest::qWaitFor([&] { return import.saveEnabled(); }));
      import.SaveWithMode(QStringLiteral("init"));
    }, &all);
    QTest::keyClick(all.grid(), Qt::Key_F8);
    EXPECT_EQ(all.counter()->text(), QStringLiteral("1 / 2"));
    QTest::keyClick(all.grid(), Qt::Key_Escape);
  });
  press(Qt::Key_F7);
  EXPECT_EQ(counter, QStringLiteral("3 / 3"));
  EXPECT_EQ(exportTitle, QStringLiteral(" 엑셀(Excel)로 저장하기"));
  EXPECT_EQ(peerRows(), QStringList({"+NEW-1|새모델|1|NEW-1새모델사양수입한빛상사MAP",
                                     "+NEW-10|새모델2|2|NEW-10새모델2사양수입다온전자MAP"}));
  EXPECT_EQ(screen.counter()->text(), QStringLiteral("1 / 1"));
  EXPECT_EQ(text(screen, "SLMODEL01"), QStringLiteral("NEW-1"));
  EXPECT_EQ(text(screen, "SLMODEL03"), QStringLiteral("2024.05.01"));
  // The releases the sheet does not hold were named before they went.
  EXPECT_TRUE(std::any_of(boxes.shown().begin(), boxes.shown().end(), [](const auto& box) {
    return box.message.contains(QStringLiteral("새로 저장할 엑셀 자료에 없어서 삭제됩니다"));
  }));
}

// The report of a month prints the company's releases of the month under
// its title, and leaves the ledger's filter and row as they were; a range
// cancelled prints nothing.
TEST_F(ReleaseScreensTest, ReportOfARangeLeavesTheLedgerAsItWas) {
  writeFile(dataFolder() + QStringLiteral("/sys/SLPRT#A0.txt"),
            QStringLiteral("\r\n\r\n\r\n.TITLE\r\n\r\n\r\n--\r\n.SEQ .MODEL01 .MODEL03\r\n\r\n\r\n"));
  ScriptedReportJobs jobs;
  ReportJobChoice job{QStringLiteral("TXT")};
  job.textFileName = root() + QStringLiteral("/report.txt");
  jobs.queue(job);
  TFormSLModelMain screen;
  open(screen, 1, QStringLiteral("한빛상사"));
  const QString filter = screen.table().filter();
  const qint64 shown = screen.table().recNo();

  QString group;
  onNextDialog([&](QDialog& dialog) {
    group = dialog.findChild<QGroupBox*>(QStringLiteral("GroupBoxScope"))->title();
    // Fixed to its choices, not opened at the size kept for resizable windows.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    for (QRadioButton* option : dialog.findChildren<QRadioButton*>())
      if (option->text() == QStringLiteral("월  별")) option->click();
    dialog.findChild<TxEdit*>(QStringLiteral("xEdit2_FDate"))->setText(QStringLiteral("2024.03"));
    QTest::keyClick(&dialog, Qt::Key_F12);
  });
  press(Qt::Key_F9);
  EXPECT_EQ(group, QStringLiteral(" 발행일자 범위지정 "));
  const QStringList lines = cp949::decode(bytesOf(job.textFileName)).split(QStringLiteral("\r\n"));
  ASSERT_GE(lines.size(), 8);
  EXPECT_EQ(lines[3], QStringLiteral("모델출고현황 ( 한빛상사, 월별:2024.03 )"));
  EXPECT_EQ(lines[6], QStringLiteral("  1  HB-0101  2024.03.05"));
  EXPECT_EQ(lines[7], QString());  // one release: the footer follows
  EXPECT_EQ(screen.table().filter(), filter);
  EXPECT_EQ(screen.table().recNo(), shown);

  onNextDialog([](QDialog& dialog) { dialog.reject(); });
  press(Qt::Key_F9);
  EXPECT_EQ(jobs.keysAsked(), QStringList{QStringLiteral("SLPRT#A0")});
}

}  // namespace
