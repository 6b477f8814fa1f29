// The consultation log driven offscreen: new entries with and without a
// caller, save and delete, the history views and their messages, the
// width, the view kept across a close, the rights, the jump and SMS items,
// the quick search and the filter, and a second process appending and
// deleting entries on the same data folder.
#include "organiser/front/front_log_screen.h"
#include "organiser/front/front_import.h"
#include "organiser/front/front_seek_dialog.h"
#include "office/callbacks/sms_handover.h"
#include "platform/ini/ini_file.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/excel/excel_export.h"
#include "foundation/excel/excel_import.h"
#include "organiser/front/front_exchange.h"
#include "platform/sheet/sheet_writer.h"
#include "foundation/settings/settings.h"
#include "foundation/widgets/message_boxes.h"
#include "tests/organiser/front/front_fixture.h"
#include "tests/support/next_dialog.h"
#include "tests/support/run_program.h"

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QFileDialog>
#include <QRadioButton>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// Takes the place of the real SMS hand-over and sends nothing. Each request adds one item to each
// of the three lists, so the same index in modes, names and phones belongs to the same request.
// Both methods answer true, so the screen meets no refusal.
class FrontLogScreenRecordingSms : public SmsHandover {
 public:
  bool SmsPrepare(const TxSMS& request) override {
    modes << request.Mode;
    names << request.Name1;
    phones << request.Phone1;
    return true;
  }
  bool SmsShowProvider() override { return true; }
  QStringList modes, names, phones;
};

// Starts each test from three entries whose relations the expected counts rest on: rows 1 and 3
// share customer number 17 and a mobile number and are open, row 2 has number 25 and is done. So
// the open view holds 2 rows, the done view 1, and both history views of row 3 hold 2. The screen
// is a member and is built before SetUp runs, so settings a test writes must be in place before
// show(), where they take effect.
class FrontLogScreenTest : public FrontFolderTest {
 protected:
  void SetUp() override {
    FrontFolderTest::SetUp();
    // A customer number is stored right-aligned in ten places, here eight blanks and "17". The
    // filters and the jump use this padded form, so a row added with a bare "17" would not match.
    addEntry("2024.03.01", "09:00", "김상담", {{"SLFRONT04", "홍길동"}, {"SLFRONT10", "        17"},
                                               {"SLFRONT12", "010-1234-5678"}});
    addEntry("2024.03.02", "10:00", "김상담", {{"SLFRONT04", "이영희"}, {"SLFRONT10", "        25"},
                                               {"SLFRONT05", "02  -555-0001"}, {"SLFRONT77", "완료"}});
    addEntry("2024.03.03", "11:00", "박상담", {{"SLFRONT04", "홍길동"}, {"SLFRONT10", "        17"},
                                               {"SLFRONT12", "010-1234-5678"}});
  }

  // A failed ASSERT in a helper leaves the helper alone; the calling test runs on with a screen
  // that is not exposed.
  void show() {
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
  }
  // The key goes to the screen itself, not to the edit that has the focus, so these tests exercise
  // the screen's own key handling.
  void press(Qt::Key key) { QTest::keyClick(&screen, key); }
  QString customerShown() const { return screen.customerEdit()->text(); }
  // The row the grid selects, and the record the panel shows.
  int gridRow() const { return screen.grid()->currentIndex().row(); }

  // Reads the INI file itself and not a value the screen holds, so it shows what was really
  // stored. A missing key comes back as an empty string.
  static QString setting(const char* file, const char* section, const char* key) {
    return ini::readValue(perPcSettingsFile(QLatin1String(file)), QLatin1String(section), QLatin1String(key), {});
  }

  // Searches the window's children at every depth and clicks the first button whose caption
  // matches exactly, the key hint such as "[F12]" included. Without a match it records a failure
  // and returns, and the test goes on.
  static void clickButton(QWidget& window, const QString& text) {
    for (QPushButton* button : window.findChildren<QPushButton*>())
      if (button->text() == text) return QTest::mouseClick(button, Qt::LeftButton);
    ADD_FAILURE() << "no button " << text.toStdString();
  }

  // With PLACEON_SCREENSHOT_DIR set, keeps a picture of window there.
  static void keepPicture(QWidget& window, const char* name) {
    const QString folder = qEnvironmentVariable("PLACEON_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
      EXPECT_TRUE(window.grab().save(QDir(folder).filePath(QLatin1String(name))));
    }
  }

  // Declared before the screen, so the scripted answers are in place before the screen is built
  // and go away after it is destroyed.
  ScriptedMessageBoxes boxes{true};
  TFormSLFront screen;
};

// Opens three new entries in turn and gives up each with Escape, so none is stored and each round
// starts in browse mode again.
TEST_F(FrontLogScreenTest, ANewEntryStartsFromItsDefaultsAndTheCaller) {
  show();
  EXPECT_EQ(screen.windowTitle(), QStringLiteral(" 상담관리"));
  EXPECT_TRUE(screen.viewButton(0)->isChecked());
  EXPECT_EQ(customerShown(), QStringLiteral("홍길동"));  // the last row
  const QString today = QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd"));

  // The number decides which box it fills: none leaves the mobile box at its pre-fill "01",
  // "010-..." replaces that pre-fill, and an area number such as "031 -..." goes to the phone box
  // while the mobile keeps "01".
  const struct {
    FrontCaller caller;
    const char* phone;
    const char* mobile;
  } cases[] = {
      {{}, "", "01"},
      {{QStringLiteral("010-2345-6789"), QStringLiteral("새고객"), QStringLiteral("        42")}, "", "010-2345-6789"},
      {{QStringLiteral("031 -777-0000"), QStringLiteral("새고객"), QStringLiteral("        42")}, "031 -777-0000", "01"},
  };
  for (const auto& c : cases) {
    // Set anew in each round, before F2: the new entry takes the caller known at the moment it is
    // opened.
    screen.SetCallerInfo(c.caller.customerNo, c.caller.customer, c.caller.number);
    press(Qt::Key_F2);
    EXPECT_EQ(screen.mode(), ScreenMode::Insert);
    EXPECT_EQ(screen.panel()->title(), QStringLiteral("신규입력"));
    EXPECT_EQ(screen.dateEdit()->text(), today);
    EXPECT_EQ(screen.phoneEdit()->text().trimmed(), QLatin1String(c.phone));
    EXPECT_EQ(screen.mobileEdit()->text().trimmed(), QLatin1String(c.mobile));
    EXPECT_EQ(screen.customerEdit()->text(), c.caller.customer);
    EXPECT_EQ(screen.customerNoEdit()->text().trimmed(), c.caller.customerNo.trimmed());
    EXPECT_FALSE(screen.doneBox()->isChecked());
    // Views cannot be switched while an entry is being typed; the open view's button stands for
    // them here.
    EXPECT_FALSE(screen.viewButton(1)->isEnabled());
    press(Qt::Key_Escape);
    EXPECT_EQ(screen.mode(), ScreenMode::Browse);
  }
}

// A mobile box left at its pre-fill "01" stores no number, nor a start of
// one in the search key.
TEST_F(FrontLogScreenTest, AMobileBoxLeftAtItsPrefillStoresNoNumber) {
  show();
  press(Qt::Key_F2);
  ASSERT_EQ(screen.mobileEdit()->text().trimmed(), QStringLiteral("01"));
  screen.customerEdit()->setText(QStringLiteral("새 고객"));
  press(Qt::Key_F12);
  EXPECT_EQ(screen.mode(), ScreenMode::Browse);
  const auto rows = entriesAsPeerReads();
  // Three rows of the fixture and the saved one, so the new entry is at index 3.
  ASSERT_EQ(rows.size(), 4);
  EXPECT_EQ(rows[3]["SLFRONT12"], QString());
  // The key joins customer, subject, phone and mobile. The customer's name has no "01" and the
  // other two are empty, so a "01" found here could come from nothing but the mobile box.
  EXPECT_FALSE(rows[3]["SLFRONT65"].contains(QStringLiteral("01"))) << rows[3]["SLFRONT65"].toStdString();
}

// Follows one entry from typing to deletion: the log goes from 3 rows to 4, stays at 4 when the
// question is declined, and returns to 3 when it is accepted.
TEST_F(FrontLogScreenTest, SaveWritesTheEntryAndDeleteAsksFirst) {
  // Written before show(), since the counsellor of a new entry is taken from this setting. The
  // same key is read again after the close at the end of the test.
  ini::writeValues(perPcSettingsFile(QStringLiteral("SLSTRING.INI")),
                   {{QStringLiteral("SLFrontx2"), QStringLiteral("Name"), QStringLiteral("최상담")}});
  show();
  press(Qt::Key_F2);
  EXPECT_EQ(screen.counsellorEdit()->text(), QStringLiteral("최상담"));
  screen.customerEdit()->setText(QStringLiteral("새 고객"));
  screen.subjectEdit()->setText(QStringLiteral("구직 상담"));
  screen.mobileEdit()->setText(QStringLiteral("010-5555-6666"));
  screen.doneBox()->setChecked(true);
  screen.memoEdit()->setPlainText(QStringLiteral("메모\n둘째 줄"));  // as typed: LF
  press(Qt::Key_F12);
  EXPECT_EQ(screen.mode(), ScreenMode::Browse);
  EXPECT_EQ(screen.rememberedRows(), 4);
  auto rows = entriesAsPeerReads();
  ASSERT_EQ(rows.size(), 4);
  EXPECT_EQ(rows[3]["SLFRONT04"], QStringLiteral("새 고객"));
  EXPECT_EQ(rows[3]["SLFRONT03"], QStringLiteral("최상담"));
  EXPECT_EQ(rows[3]["SLFRONT10"], QString());  // no customer picked
  EXPECT_EQ(rows[3]["SLFRONT77"], QStringLiteral("완료"));
  // The key worked out: "새 고객" and "구직 상담" lose their blanks, the phone is empty, then come the
  // comma and the mobile without its dashes.
  EXPECT_EQ(rows[3]["SLFRONT65"], QStringLiteral("새고객구직상담,01055556666"));
  EXPECT_EQ(rows[3]["SLFRONT99"], QStringLiteral("good"));
  EXPECT_EQ(memoOf(4), QStringLiteral("메모\r\n둘째 줄"));  // as every memo keeps its lines

  // The jump needs a customer number: the new entry has none.
  QStringList jumps;
  // Records number and kind in one text, so a single comparison later checks both, and that there
  // was exactly one jump.
  screen.OnJump = [&jumps](QObject*, const QString&, const QString& code, const QString& kind, const QString&,
                           const QString&) {
    jumps << code + u'/' + kind;
    return true;
  };
  screen.JumpToCustomer();
  EXPECT_TRUE(jumps.isEmpty());

  // The first F4 is answered with no and the second with yes, in the order queued.
  boxes.queueAnswers({false, true});
  press(Qt::Key_F4);
  EXPECT_EQ(entriesAsPeerReads().size(), 4);
  press(Qt::Key_F4);
  EXPECT_EQ(boxes.shown().last().message, QStringLiteral("확실히 삭제하겠습니까 ?"));
  // The peer reader leaves out rows marked as deleted, so this counts the live ones.
  EXPECT_EQ(entriesAsPeerReads().size(), 3);
  // The delete has put the log on a row with number 17, so the call that did nothing on the new
  // entry now jumps. The number arrives in its ten-place stored form.
  screen.JumpToCustomer();
  EXPECT_EQ(jumps, QStringList{QStringLiteral("        17/M")});
  screen.close();
  EXPECT_EQ(setting("SLSTRING.INI", "SLFrontx2", "Name"), QStringLiteral("최상담"));
}

// Goes through the three outcomes of a history view: it narrows the log, it finds no other entry
// and falls back to all entries, or it refuses because the row has no usable number. In each case
// the log must stay on the record it was on.
TEST_F(FrontLogScreenTest, HistoryViewsNarrowOrSayWhyAndReturnToAllEntries) {
  show();
  // The last row (홍길동, 17) has an earlier entry of the same number.
  screen.ShowSameCustomer();
  EXPECT_TRUE(screen.viewButton(3)->isChecked());
  EXPECT_EQ(screen.viewCount(), 2);
  EXPECT_EQ(screen.table().recNo(), 3);
  // Called while the same-customer view is still on. The phone view replaces it, and its 2 rows
  // are again 1 and 3, which share a mobile number.
  screen.ShowSamePhone();
  EXPECT_TRUE(screen.viewButton(4)->isChecked());
  EXPECT_EQ(screen.viewCount(), 2);

  // 이영희 (25) has no other entry: the message, then all entries on the
  // same row.
  screen.ShowView(FrontView::All);
  // Record numbers start at 1 and grid rows at 0, so record 2 is grid row 1. Table and grid are
  // both moved, so that the panel and the views work on the same entry.
  screen.table().go(2);
  screen.grid()->selectRow(1);
  ASSERT_EQ(customerShown(), QStringLiteral("이영희"));
  // Earlier steps may have shown boxes, so the count is taken first and the test asks for exactly
  // one more.
  const qsizetype before = boxes.shown().size();
  screen.ShowSameCustomer();
  ASSERT_EQ(boxes.shown().size(), before + 1);
  EXPECT_EQ(boxes.shown().last().message, QStringLiteral("동일한 고객번호의 이전 상담자료를 찾을 수 가 없습니다."));
  EXPECT_TRUE(screen.viewButton(0)->isChecked());
  EXPECT_TRUE(screen.viewFilter().isEmpty());
  EXPECT_EQ(screen.table().recNo(), 2);
  EXPECT_EQ(gridRow(), 1);
  screen.ShowSamePhone();
  EXPECT_EQ(boxes.shown().last().message, QStringLiteral("동일한 전화번호의 이전 상담자료를 찾을 수 가 없습니다."));
  EXPECT_EQ(screen.table().recNo(), 2);

  // A new entry without a number: both views refuse.
  press(Qt::Key_F2);
  // Saves the entry as it was opened. It has no customer number, and the untouched "01" is stored
  // as no mobile at all, so both views have nothing to search for.
  press(Qt::Key_F12);
  screen.ShowSameCustomer();
  EXPECT_TRUE(boxes.shown().last().message.startsWith(QStringLiteral("현재 위치의 고객번호가 공백이므로")));
  screen.ShowSamePhone();
  EXPECT_TRUE(boxes.shown().last().message.startsWith(QStringLiteral("현재 위치의 전화번호가 비정상적이므로")));
  EXPECT_EQ(screen.table().recNo(), 4);
}

// Shows and closes one and the same screen several times, so each show() must read its settings
// again. 900 is raised to 1022, 1300 is lowered to 1154, and 1100 lies in the range and stays.
TEST_F(FrontLogScreenTest, TheViewAndTheWidthAreKeptAcrossACloseAndClamped) {
  const QString file = perPcSettingsFile(QStringLiteral("SLFRONT.INI"));
  // "NOT" under FRONT77 brings up the open entries, and a close under the done view stores "YES".
  ini::writeValues(perPcSettingsFile(QStringLiteral("SLSTRING.INI")),
                   {{QStringLiteral("SLFrontx2"), QStringLiteral("FRONT77"), QStringLiteral("NOT")}});
  for (const auto& [stored, width] : QList<std::pair<const char*, int>>{{"900", 1022}, {"1300", 1154}, {"1100", 1100}}) {
    ini::writeValues(file, {{QStringLiteral("SLFRONT"), QStringLiteral("WIDTH"), QLatin1String(stored)}});
    show();
    EXPECT_EQ(screen.width(), width) << stored;
    EXPECT_TRUE(screen.viewButton(1)->isChecked());
    EXPECT_EQ(screen.viewCount(), 2);  // the open entries
    // A history view is on at the close, yet "NOT" is still in the file afterwards: such a view is
    // not one that is remembered.
    screen.ShowSameCustomer();
    screen.close();
    EXPECT_EQ(setting("SLSTRING.INI", "SLFrontx2", "FRONT77"), QStringLiteral("NOT"));
    // The close writes the width actually used, so a value outside the range is replaced in the
    // file.
    EXPECT_EQ(setting("SLFRONT.INI", "SLFRONT", "WIDTH"), QString::number(width));
  }
  show();
  screen.ShowView(FrontView::Done);
  EXPECT_EQ(customerShown(), QStringLiteral("이영희"));
  screen.close();
  EXPECT_EQ(setting("SLSTRING.INI", "SLFrontx2", "FRONT77"), QStringLiteral("YES"));
}

// The rights are read when the screen is shown, so both files come first: one in the data folder,
// one in this PC's own folder. New follows ADD=Y, while Modify and Delete are off with REP=N and
// DEL=N.
TEST_F(FrontLogScreenTest, ItemsFollowTheRightsAndTheHandovers) {
  writeFile(dataFolder() + QStringLiteral("/LOG/SLUSER.INI"), QStringLiteral("[PASS]\r\nPassNoUse=N\r\n"));
  writeFile(home() + QStringLiteral("LOG/SLSTRING.INI"), QStringLiteral("[PASS]\r\nADD=Y\r\nREP=N\r\nDEL=N\r\nPRT=Y\r\n"));
  show();
  EXPECT_TRUE(screen.button(ScreenCommand::New)->isEnabled());
  EXPECT_FALSE(screen.button(ScreenCommand::Modify)->isEnabled());
  EXPECT_FALSE(screen.button(ScreenCommand::Delete)->isEnabled());
  EXPECT_FALSE(screen.popupAction(0)->isEnabled());  // no jump installed
  EXPECT_FALSE(screen.popupAction(1)->isEnabled());  // no SMS hand-over
  EXPECT_FALSE(screen.popupAction(3)->isEnabled());  // bulk delete
  EXPECT_TRUE(screen.popupAction(4)->isEnabled());   // receipt
  EXPECT_FALSE(screen.popupAction(6)->isEnabled());  // import
  // The grid's two entries: the font, then the column order, each with
  // a letter of its own.
  EXPECT_EQ(screen.popupAction(7)->text().left(8), QStringLiteral("&a. 폰트지정"));
  EXPECT_EQ(screen.popupAction(8)->text().left(11), QStringLiteral("&b. 셀순서 초기화"));

  FrontLogScreenRecordingSms sms;
  // The item becomes usable at once; the screen need not be shown again.
  screen.setSmsHandover(&sms);
  EXPECT_TRUE(screen.popupAction(2)->isEnabled());
  screen.SendSmsToOne();
  // The two ways to send differ in what a request carries. Mode "P" hands over the name and number
  // of the current row; mode "A" hands over the field name SLFRONT04, from which the receiver has
  // to take each row's name.
  screen.ShowView(FrontView::Open);
  screen.SendSmsToAll();
  EXPECT_EQ(sms.modes, QStringList({"P", "A"}));
  EXPECT_EQ(sms.names[0].trimmed(), QStringLiteral("홍길동"));
  EXPECT_EQ(sms.phones[0].trimmed(), QStringLiteral("010-1234-5678"));
  EXPECT_EQ(sms.names[1], QStringLiteral("SLFRONT04"));
  press(Qt::Key_F2);
  EXPECT_FALSE(screen.popupAction(2)->isEnabled());
  press(Qt::Key_Escape);
  // The recorder is local to this test and is destroyed before the screen, which belongs to the
  // fixture. Without this line the screen would be left with a pointer to an object that is gone.
  screen.setSmsHandover(nullptr);
}

// Searches three times: for a text with one match, under a narrowed view, and for a text that
// cannot be put into a filter.
TEST_F(FrontLogScreenTest, TheQuickSearchChoosesAtOnceOrCountsWithinTheView) {
  // addEntry stores the fields as given, so the search key is written out here, without the blank
  // of the name, as a save would make it.
  addEntry("2024.03.04", "09:00", "김상담", {{"SLFRONT04", "Tom's \"shop\""}, {"SLFRONT65", "Tom's\"shop\","}});
  show();
  // Starts on another row, so that landing on record 4 can be due to nothing but the search.
  screen.table().go(1);
  screen.grid()->selectRow(0);
  // One row: chosen at once, and the log moves to it.
  onNextDialog([](QDialog& dialog) {
    auto& seek = static_cast<TFormSLFrontSeek&>(dialog);
    // Without its blank the text is 's"sh, which the key of row 4 contains. It has both kinds of
    // quote, so neither of them can enclose it in the filter.
    seek.searchEdit()->setText(QStringLiteral("'s \"sh"));
    seek.Search();
  });
  press(Qt::Key_F5);
  EXPECT_EQ(screen.table().recNo(), 4);
  EXPECT_EQ(customerShown(), QStringLiteral("Tom's \"shop\""));

  // Under the done view the search finds only done entries.
  screen.ShowView(FrontView::Done);
  QString label;
  // The handler is set before the command, because the command returns only when the dialog has
  // closed. The label is copied out before reject(), as the dialog may not be used after that.
  onNextDialog([&label](QDialog& dialog) {
    auto& seek = static_cast<TFormSLFrontSeek&>(dialog);
    seek.searchEdit()->setText(QStringLiteral("홍길동"));
    seek.Search();
    label = seek.resultLabel()->text();
    seek.reject();
  });
  screen.run(ScreenCommand::Find);
  EXPECT_EQ(label, QStringLiteral("해당자료가 없습니다. 찾을 자료를 다시 입력하세요."));

  // A text no literal can hold is refused with a message.
  screen.ShowView(FrontView::All);
  const qsizetype before = boxes.shown().size();
  onNextDialog([&label](QDialog& dialog) {
    auto& seek = static_cast<TFormSLFrontSeek&>(dialog);
    // Holds the double quote, the single quote and the closing bracket. Each of the three ways to
    // enclose a literal would be ended by the text itself.
    seek.searchEdit()->setText(QStringLiteral("\"']"));
    seek.Search();
    seek.reject();
  });
  screen.run(ScreenCommand::Find);
  EXPECT_EQ(boxes.shown().size(), before + 1);
}

TEST_F(FrontLogScreenTest, TheFilterWithNothingTickedSelectsEveryRow) {
  show();
  keepPicture(screen, "front_log.png");
  // F12 with no condition ticked yields the constant ".T.", which is true for each row. The filter
  // is therefore not empty, yet the message counts 3 of 3.
  onNextDialog([](QDialog& dialog) {
    keepPicture(dialog, "front_filter.png");
    QTest::keyClick(&dialog, Qt::Key_F12);
  });
  screen.ChooseFilter();
  EXPECT_EQ(screen.viewFilter(), QStringLiteral(".T."));
  EXPECT_EQ(boxes.shown().last().message, QStringLiteral("전체 3개중에\r\r3개의 자료가 선택되었습니다.\r"));
}

// The memo condition, which the engine's expressions cannot read, selects
// the rows its text is found in among those the other conditions select.
TEST_F(FrontLogScreenTest, TheMemoConditionFindsItsRowsAmongTheOthers) {
  // Both new rows have "서류" in the memo but different counsellors. "김상담" alone selects rows 1, 2
  // and 4, the memo text alone rows 4 and 5, so row 4 is the one both conditions leave.
  addEntry("2024.03.04", "09:00", "김상담", {{"SLFRONT04", "메모고객"}, {"SLFRONT88", "재방문 약속\r\n서류 지참"}});
  addEntry("2024.03.05", "09:00", "박상담", {{"SLFRONT04", "다른고객"}, {"SLFRONT88", "서류 지참"}});
  // CF and a field's number tick a condition, FF and the number hold its text. The dialog starts
  // from these keys, so F12 is enough to apply them.
  ini::writeValues(perPcSettingsFile(QStringLiteral("SLFRONT.INI")),
                   {{QStringLiteral("SLFront"), QStringLiteral("CF88"), QStringLiteral("Y")},
                    {QStringLiteral("SLFront"), QStringLiteral("FF88"), QStringLiteral("서류")},
                    {QStringLiteral("SLFront"), QStringLiteral("CF03"), QStringLiteral("Y")},
                    {QStringLiteral("SLFront"), QStringLiteral("FF03"), QStringLiteral("김상담")}});
  show();
  onNextDialog([](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_F12); });
  screen.ChooseFilter();
  EXPECT_EQ(screen.viewCount(), 1);
  EXPECT_EQ(customerShown(), QStringLiteral("메모고객"));
  EXPECT_EQ(boxes.shown().last().message, QStringLiteral("전체 5개중에\r\r1개의 자료가 선택되었습니다.\r"));
}

// The log's own export, imported again in mode "skip", adds nothing; the
// log keeps its view.
TEST_F(FrontLogScreenTest, AnExportImportedAgainKeepingRowsAddsNothing) {
  show();
  screen.ShowView(FrontView::Open);
  const QString sheet = root() + QStringLiteral("/front.xlsx");
  // The export runs under the open view, so the sheet gets rows 1 and 3 and not the done row.
  // Those two are the rows the import later reports as left out.
  onNextDialog([&](QDialog& dialog) {
    auto& form = static_cast<TFormDBF2Excel&>(dialog);
    form.TargetFileName = sheet;
    form.SaveToExcel();
    form.reject();
  });
  screen.ExportToExcel();
  ASSERT_TRUE(QFile::exists(sheet));
  screen.close();
  // Imported into all entries, the done one too, of a log showing the open
  // ones; the log keeps its view.
  dbf::Table log;
  openLog(log);
  const QString view = frontViewFilter(FrontView::Open);
  // Filter and order are given values other than the opened log's, so the checks at the end show
  // that the import puts both back.
  log.setFilter(view);
  log.setOrder(3);
  onNextDialog([&](QDialog& dialog) {
    auto& import = static_cast<TFormExcel2DBF&>(dialog);
    // The save waits until the sheet has been read. If that never happens the dialog is closed all
    // the same; otherwise Run would not return and the test would hang.
    if (QTest::qWaitFor([&] { return import.saveEnabled(); })) import.SaveWithMode(QStringLiteral("skip"));
    dialog.close();
  });
  TSLFrontImport import;
  import.DataSet = &log;
  import.InitialFile = sheet;
  import.Run(nullptr);
  EXPECT_EQ(entriesAsPeerReads().size(), 3);
  EXPECT_TRUE(boxes.shown().last().message.contains(QStringLiteral("제외된 자료가 2개"))) << boxes.shown().last().message.toStdString();
  EXPECT_EQ(log.filter(), view);
  EXPECT_EQ(log.orderTagName(), QStringLiteral("SLFRONT10"));
}

// The import as a user runs it from the log's menu: the file picked, F12
// on the import screen, a mode chosen, the closing box read; then the log
// shows the rows it holds now, and neither the import nor the log's
// refresh after it reports a table that is not open.
TEST_F(FrontLogScreenTest, AnImportFromTheMenuShowsItsRowsWithoutAFailureBox) {
  const QString sheet = root() + QStringLiteral("/front_in.xlsx");
  QStringList captions;
  // The heading row uses the export's own captions, so the import can match the columns by name.
  // Columns 0, 1 and 4 are date, time and customer; the others stay empty.
  for (const ExportField& column : frontExchangeColumns()) captions.append(column.caption);
  QStringList first(captions.size()), second(captions.size());
  // Both dates are later than those of the fixture, which makes "마지막고객" the last entry of the log
  // after each import.
  first[0] = QStringLiteral("2024.03.10"), first[1] = QStringLiteral("09:00"), first[4] = QStringLiteral("가져온고객");
  second[0] = QStringLiteral("2024.03.11"), second[1] = QStringLiteral("10:00"), second[4] = QStringLiteral("마지막고객");
  sheet::writeXlsx(sheet, {captions, first, second});
  // The user reads the closing box for a while: the log's clock ticks meanwhile.
  MessageBoxAnswerer scripted;
  // Wraps the answerer that was in place: the install returns the old one, which goes into
  // scripted. The lambda holds scripted by reference because it is filled only after the lambda
  // has been made.
  scripted = installMessageBoxAnswerer([&scripted](MessageBoxKind kind, const QString& message) {
    // Longer than the three seconds between two refreshes, so at least one falls due while the
    // closing box is open.
    if (message.contains(QStringLiteral("정상적으로"))) QTest::qWait(3500);
    return scripted(kind, message);
  });
  // Restores the old answerer on each way out, a failed ASSERT included. Declared after scripted,
  // it runs before scripted is destroyed, so no answerer with a dangling reference remains.
  const auto putBack = qScopeGuard([&scripted] { installMessageBoxAnswerer(scripted); });
  show();
  // The rounds build on each other. The first adds the sheet's 2 rows to the 3 there, the second
  // finds both again and stays at 5, and the third keeps nothing but the sheet's 2.
  const struct {
    int modeButton;
    int entries;
  } cases[] = {{0, 5}, {1, 5}, {2, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.modeButton);
    const qsizetype boxesBefore = boxes.shown().size();
    // A std::function, because it passes itself on when the dialog it gets is not the file dialog
    // yet. Each handler is set before the click or accept that opens the next dialog, since that
    // call does not return until the dialog closes. The references stay valid because
    // ImportFromExcel returns after the last of them.
    std::function<void(QDialog&)> answer = [&](QDialog& dialog) {
      auto* files = qobject_cast<QFileDialog*>(&dialog);
      if (!files) return onNextDialog(answer, &dialog);  // the import screen, before it asks for the file
      files->selectFile(sheet);
      onNextDialog([&](QDialog& importDialog) {
        auto& import = static_cast<TFormExcel2DBF&>(importDialog);
        ASSERT_TRUE(QTest::qWaitFor([&] { return import.saveEnabled(); }));
        onNextDialog([&](QDialog& modeDialog) {
          static_cast<TFormExcel2Stat&>(modeDialog).modeButton(c.modeButton)->setChecked(true);
          clickButton(modeDialog, QStringLiteral("선택[F12]"));
        }, &import);
        clickButton(import, QStringLiteral("자료저장[F12]"));
      }, files);
      // QFileDialog makes accept() protected, while it is public in QDialog. The call is virtual,
      // so the file dialog's own version still runs.
      static_cast<QDialog*>(files)->accept();
    };
    onNextDialog(answer);
    screen.ImportFromExcel();
    EXPECT_EQ(entriesAsPeerReads().size(), c.entries);
    ASSERT_GT(boxes.shown().size(), boxesBefore);
    EXPECT_TRUE(boxes.shown().last().message.contains(QStringLiteral("정상적으로"))) << boxes.shown().last().message.toStdString();
    // The log's own refresh, every three seconds, finds the rows there.
    QTest::qWait(3500);
    EXPECT_EQ(screen.grid()->model()->rowCount(), c.entries);
    EXPECT_EQ(customerShown(), QStringLiteral("마지막고객"));
    // Looks at the boxes of this round alone; those of earlier rounds have been checked already.
    for (qsizetype i = boxesBefore; i < boxes.shown().size(); ++i)
      EXPECT_FALSE(boxes.shown()[i].message.contains(QStringLiteral("열려 있지 않습니다"))) << boxes.shown()[i].message.toStdString();
  }
}

// Runs the worker program as a second PC on the same data folder. The constructor starts it and
// answer() waits for its end, so when the answer is there the change to the log has been made.
class FrontDeskWorker {
 public:
  explicit FrontDeskWorker(const QStringList& arguments) {
    // The worker's error output goes to the test's own, so a usage message can be seen and does
    // not mix with the answer.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(FRONT_DESK_WORKER_PATH), arguments);
  }
  QString answer() {
    EXPECT_TRUE(finishedProgram(m_process));
    return QString::fromUtf8(m_process.readAllStandardOutput()).trimmed();
  }

 private:
  QProcess m_process;
};

// Tests the periodic check against a real second process: an appended entry is moved to, a
// deletion leaves the current record alone, and a stopped clock holds the check back.
TEST_F(FrontLogScreenTest, AnotherProcessesEntryShowsWithinThreeSecondsAndItsDeleteMovesNothing) {
  show();
  screen.table().go(1);
  screen.grid()->selectRow(0);
  ASSERT_EQ(gridRow(), 0);
  QElapsedTimer clock;
  // Started before the worker, so its start-up counts too. The limit is the three-second period
  // plus half a second, and the wait runs to 4000 ms so that a late entry fails by its time and
  // not as missing.
  clock.start();
  EXPECT_EQ(FrontDeskWorker({QStringLiteral("append"), dataFolder(), QStringLiteral("다른 PC 고객")}).answer(),
            QStringLiteral("done"));
  EXPECT_TRUE(QTest::qWaitFor([this] { return customerShown() == QStringLiteral("다른 PC 고객"); }, 4000));
  EXPECT_LE(clock.elapsed(), 3500);
  EXPECT_EQ(gridRow(), 3);
  EXPECT_EQ(screen.rememberedRows(), 4);

  screen.grid()->selectRow(1);
  EXPECT_EQ(FrontDeskWorker({QStringLiteral("delete"), dataFolder(), QStringLiteral("1")}).answer(),
            QStringLiteral("done"));
  QTest::qWait(3500);
  // Compares the record number and not the grid row: the deleted entry stood above, so the same
  // record may now have another place in the grid.
  EXPECT_EQ(screen.table().recNo(), 2);

  // A stopped clock stops the check until it runs again.
  screen.ToggleClock();
  EXPECT_EQ(FrontDeskWorker({QStringLiteral("append"), dataFolder(), QStringLiteral("두번째")}).answer(),
            QStringLiteral("done"));
  // More than one full period passes, so a check that was still running would have moved the log
  // to the new entry.
  QTest::qWait(3500);
  EXPECT_EQ(screen.table().recNo(), 2);
  screen.ToggleClock();
  EXPECT_TRUE(QTest::qWaitFor([this] { return customerShown() == QStringLiteral("두번째"); }, 4000));
}

}  // namespace
