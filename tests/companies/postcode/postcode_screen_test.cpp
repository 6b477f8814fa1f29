// The postcode-table screen under the offscreen platform: its writes read
// back through python3-dbf, the auto-fill and auto-modify options, delete,
// find, rebuild, and a table that cannot be opened.
#include "tests/companies/postcode/postcode_fixture.h"
#include "tests/companies/postcode/zip_seek_answerer.h"

#include "foundation/edit/masked_edit.h"
#include "companies/postcode/postcode_screen.h"
#include "foundation/tables/table_layouts.h"
#include "foundation/widgets/message_boxes.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each test drives the real screen over the eight parcel rows, without fillers, and checks the
// file separately from what the screen shows.
class PostcodeScreenTest : public PostcodeTest {
 protected:
  void SetUp() override {
    // The base set-up comes first: it prepares the folders and the INI file naming the data folder
    // into which the book is then written.
    PostcodeTest::SetUp();
    writeBooks(false, false);
  }

  // A failed ASSERT leaves this helper but not the calling test, which then runs on and may report
  // further failures.
  static void show(TFormPostMain& screen) {
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
  }

  // Shows the row of recNo as a click on the grid does. In postcode order
  // the rows are 5, 1, 2, 6, 3, 4, 8 (7 is deleted).
  static void pick(TFormPostMain& screen, qint64 recNo) {
    // Turns a record number into its grid row: record 3 is fifth by postcode, so row 4 is
    // selected. The list holds only while the screen sorts by postcode and these rows keep their
    // codes and none is deleted. Record 7 is not in it and cannot be picked.
    const QList<qint64> order = {5, 1, 2, 6, 3, 4, 8};
    screen.grid()->selectRow(int(order.indexOf(recNo)));
    ASSERT_EQ(screen.table().recNo(), recNo);
  }

  // Reads the file from disk while the screen is still open, so a change shows up here only once
  // the screen has really written it. Record n is at index n - 1.
  QList<PeerRow> rows() const { return peerRows(parcelBookPath()); }

  // Queued answers are used in order; a question with none queued counts as refused, which the
  // rebuild test uses.
  ScriptedMessageBoxes boxes;
};

TEST_F(PostcodeScreenTest, NewRowStartsFromTheRowShownAndIsWrittenWithItsAddress) {
  TFormPostMain screen;
  show(screen);
  pick(screen, 3);

  // Without auto-fill the postcode stays and the rest is blank.
  screen.run(ScreenCommand::New);
  EXPECT_EQ(screen.panel()->title(), QStringLiteral("신규입력"));
  EXPECT_EQ(screen.codeEdit()->text(), QStringLiteral("463-400"));
  EXPECT_TRUE(screen.provinceEdit()->text().trimmed().isEmpty());
  EXPECT_TRUE(screen.areaCodeEdit()->text().trimmed().isEmpty());
  screen.run(ScreenCommand::Cancel);

  screen.autoFillBox()->setChecked(true);
  screen.run(ScreenCommand::New);
  // Auto-fill keeps the first half of the code and selects the blank second half. Typing 402
  // therefore replaces the three blanks and gives 463-402.
  EXPECT_EQ(screen.codeEdit()->text(), QStringLiteral("463-   "));
  EXPECT_EQ(screen.codeEdit()->selectionStart(), 4);
  EXPECT_EQ(screen.codeEdit()->selectedText(), QStringLiteral("   "));
  EXPECT_EQ(screen.provinceEdit()->text(), QStringLiteral("경기"));
  EXPECT_EQ(screen.cityEdit()->text(), QStringLiteral("성남시 분당구"));
  EXPECT_EQ(screen.parcelEdit()->text(), QStringLiteral("1-5"));
  EXPECT_EQ(screen.areaCodeEdit()->text(), QStringLiteral("031"));
  QTest::keyClicks(screen.codeEdit(), QStringLiteral("402"));
  screen.townEdit()->setText(QStringLiteral("수내동"));
  screen.run(ScreenCommand::Save);

  EXPECT_EQ(screen.panel()->title(), QStringLiteral("자료조회"));
  const QList<PeerRow> table = rows();
  // The new row is appended, so it becomes record 9, index 8, although its code sorts after
  // 463-401.
  ASSERT_EQ(table.size(), 9);
  EXPECT_EQ(table[8]["ZIPCODE"], QStringLiteral("463-402"));
  EXPECT_EQ(table[8]["DONG"].trimmed(), QStringLiteral("수내동"));
  EXPECT_EQ(table[8]["DDD"], QStringLiteral("031"));
  // Nobody typed this address: saving builds it from the province, city, town and parcel number.
  EXPECT_EQ(table[8]["ETC"].trimmed(), QStringLiteral("경기 성남시 분당구 수내동 1-5"));
  EXPECT_EQ(screen.table().recNo(), 9);
}

TEST_F(PostcodeScreenTest, AutoModifyMovesASavedChangeOnToTheNextRow) {
  TFormPostMain screen;
  show(screen);
  screen.autoModifyBox()->setChecked(true);
  pick(screen, 6);
  screen.run(ScreenCommand::Modify);
  EXPECT_EQ(screen.panel()->title(), QStringLiteral("자료수정"));
  screen.provinceEdit()->setText(QStringLiteral("세종"));
  screen.parcelEdit()->setText(QStringLiteral("7"));
  screen.run(ScreenCommand::Save);
  // After 339-012 the next code is 463-400, which is record 3, not record 7 as the record numbers
  // would suggest.
  EXPECT_EQ(screen.table().recNo(), 3);  // the next row in postcode order
  EXPECT_EQ(rows()[5]["ETC"].trimmed(), QStringLiteral("세종시 조치원읍 7"));

  // On the last row it stays.
  pick(screen, 8);
  screen.run(ScreenCommand::Modify);
  screen.run(ScreenCommand::Save);
  EXPECT_EQ(screen.table().recNo(), 8);

  screen.autoModifyBox()->setChecked(false);
  pick(screen, 1);
  screen.run(ScreenCommand::Modify);
  screen.run(ScreenCommand::Save);
  // With the option off, saving stays on the row; moving on would have led to record 2.
  EXPECT_EQ(screen.table().recNo(), 1);
}

TEST_F(PostcodeScreenTest, DeleteAsksNamingTheRowAndAnEmptyTableSaysSo) {
  {
    // The inner block destroys this screen, and its table with it, before the files below are
    // removed and created anew.
    TFormPostMain screen;
    show(screen);
    pick(screen, 3);
    // The first delete is refused and must leave the row alone; the second is confirmed.
    boxes.queueAnswers({false, true});
    screen.deleteRow();
    EXPECT_FALSE(rows()[2].deleted);
    screen.deleteRow();
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[1].message,
              QStringLiteral("463-400\r\r경기 성남시 분당구 정자동 1-5\r\r확실히 삭제하겠습니까?"));
    EXPECT_TRUE(rows()[2].deleted);
    // With record 3 gone, the screen shows the next row by postcode, 463-401.
    EXPECT_EQ(screen.table().recNo(), 4);
    EXPECT_EQ(screen.panel()->title(), QStringLiteral("자료조회"));
  }

  QFile::remove(parcelBookPath());
  // The index belongs to the removed table and must not be met by the empty one that takes its
  // place.
  QFile::remove(dataPath(QStringLiteral("POSTCODE.NSX")));
  dbf::Table::create(parcelBookPath(), fieldList({"ZIPCODE C7", "SIDO C4", "GUGUN C17", "DONG C52", "BUNJI C17",
                                                 "DDD C3", "ETC C70"}));
  TFormPostMain screen;
  show(screen);
  screen.deleteRow();
  // The two questions from before are still counted, so the empty table adds exactly one message
  // and no question.
  ASSERT_EQ(boxes.shown().size(), 3);
  EXPECT_EQ(boxes.shown()[2].message, QStringLiteral("삭제할 자료가 없습니다.\r\r확인 후 다시 작업바랍니다."));
}

TEST_F(PostcodeScreenTest, FindMovesToTheRowChosenInTheAddressDialog) {
  TFormPostMain screen;
  show(screen);
  pick(screen, 1);
  {
    // Find waits in the dialog until it is closed, so the answerer has to exist before the command
    // runs. Its block ends before the next answerer is made.
    ZipSeekAnswerer canceller([](TFormZipSeek& dialog) { dialog.reject(); });
    screen.run(ScreenCommand::Find);
    EXPECT_EQ(canceller.shown(), 1);
  }
  EXPECT_EQ(screen.table().recNo(), 1);
  // The search lists record 6 alone, and choosing without selecting a row takes it. The screen
  // then moves there by record number and refreshes its fields.
  ZipSeekAnswerer chooser([](TFormZipSeek& dialog) {
    dialog.searchEdit()->setText(QStringLiteral("조치원"));
    dialog.searchTyped();
    dialog.choose();
  });
  screen.run(ScreenCommand::Find);
  EXPECT_EQ(screen.table().recNo(), 6);
  EXPECT_EQ(screen.provinceEdit()->text(), QStringLiteral("세종"));
  EXPECT_EQ(screen.panel()->title(), QStringLiteral("자료조회"));
}

TEST_F(PostcodeScreenTest, RebuildRunsAfterTheQuestionOnly) {
  TFormPostMain screen;
  show(screen);
  pick(screen, 8);  // 경북 경산시, stored with 054
  // No answer is queued, so the question is refused and the stored 054 stays.
  screen.rebuild();
  EXPECT_EQ(rows()[7]["DDD"], QStringLiteral("054"));
  boxes.queueAnswers({true});
  screen.rebuild();
  // Two boxes for two calls: each asks once, and the finished rebuild shows no further message.
  EXPECT_EQ(boxes.shown().size(), 2);
  EXPECT_TRUE(boxes.shown()[1].message.startsWith(QStringLiteral("이 작업은 지역번호(DDD)와")));
  EXPECT_EQ(rows()[7]["DDD"], QStringLiteral("053"));
  EXPECT_EQ(screen.table().recNo(), 8);
  EXPECT_EQ(screen.areaCodeEdit()->text(), QStringLiteral("053"));
}

// The first screen stores its options when it closes and the second reads them back. The sort
// order is not kept: it was set to the address, yet the next screen starts by postcode.
TEST_F(PostcodeScreenTest, OptionsAreKeptAndTheOrderStartsByPostcode) {
  {
    TFormPostMain screen;
    show(screen);
    screen.autoFillBox()->setChecked(true);
    screen.autoModifyBox()->setChecked(true);
    screen.sortButton(1)->click();
    EXPECT_EQ(screen.table().orderTagName(), QStringLiteral("ETC"));
    screen.close();
  }
  TFormPostMain screen;
  show(screen);
  EXPECT_TRUE(screen.autoFillBox()->isChecked());
  EXPECT_TRUE(screen.autoModifyBox()->isChecked());
  EXPECT_TRUE(screen.sortButton(0)->isChecked());
  EXPECT_EQ(screen.table().orderTagName(), QStringLiteral("ZIPCODE"));
  EXPECT_TRUE(bytesOf(home() + QStringLiteral("LOG/SLFOUND.INI")).contains("POSTAUTO=1"));
}

TEST_F(PostcodeScreenTest, TableThatCannotBeOpenedClosesTheScreenStoringNothing) {
  QFile::remove(parcelBookPath());
  // The show helper is not used, because it insists on an exposed window and this one closes
  // itself. The wait lets the event loop run until that has happened.
  TFormPostMain screen;
  screen.show();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !screen.isVisible(); }));
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_TRUE(boxes.shown()[0].message.contains(QStringLiteral("POSTCODE.DBF")));
  // The file that keeps the options must not appear, so a screen that never opened its table
  // stores none.
  EXPECT_FALSE(QFile::exists(home() + QStringLiteral("LOG/SLFOUND.INI")));
}

}  // namespace
