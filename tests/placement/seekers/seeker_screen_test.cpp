// The job-seeker screen under the offscreen platform, over real tables:
// new, a duplicate, save, modify, a jump, the photo, delete with its
// cascade, and the rights.
#include "placement/seekers/seeker_dupe_dialog.h"
#include "placement/seekers/seeker_screen.h"

#include "office/agency/shell_table_layouts.h"
#include "office/callbacks/postcode_lookup.h"
#include "placement/history/history_views.h"
#include "placement/records/birth_dates.h"
#include "platform/dbf/table.h"
#include "foundation/edit/masked_edit.h"
#include "tests/support/next_dialog.h"
#include "tests/placement/records/records_fixture.h"
#include "foundation/settings/session_rights.h"
#include "foundation/widgets/message_boxes.h"

#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// Answers the address search at once with one fixed choice, so the Enter case needs neither
// postcode data nor a dialog. The postcode search finds nothing.
class SeekerScreenOneAddress : public PostcodeLookup {
 public:
  std::optional<PostcodeChoice> SeekZipCode(const QString&, const QString&, const QString&, bool) override {
    return std::nullopt;
  }
  std::optional<PostcodeChoice> SeekAddress(const QString&, const QString& detail, bool) override {
    // The detail typed by the user is handed back unchanged; the area code comes padded to four
    // places.
    return PostcodeChoice{QStringLiteral("612-020"), QStringLiteral("부산 해운대구 우동"), detail, QStringLiteral("051 ")};
  }
};

class SeekerScreenTest : public RecordsFolderTest {
 protected:
  void SetUp() override {
    RecordsFolderTest::SetUp();
    registerShellTables();
    // The layout found by name is dereferenced at once, so registerShellTables() has to come
    // before this.
    dbf::Table::create(dataPath("ILTABLE17.DBF"), findTableLayout(u"ILTABLE17.DBF")->fields);
    addRow("ILTABLE17.DBF", {{"SEQ", QStringLiteral("  1")}, {"DATA", QStringLiteral("자가용")}});
  }
  void TearDown() override {
    // The held user belongs to the session, not to the fixture, and would otherwise carry over
    // into the next case.
    releaseLoggedInUser();
    screen.close();
    RecordsFolderTest::TearDown();
  }

  // Focus moves before the text goes in, so the box left behind gets its focus-out, and this one
  // gets its own when the next box is focused. setText() replaces the whole content; cases that
  // need single key presses use keyClicks() instead.
  void type(const char* field, const QString& text) {
    TxEdit* box = screen.edit(QString::fromLatin1(field));
    box->setFocus();
    box->setText(text);
  }
  // Reads through a table of its own, so it sees what was written to ILM.DBF and not what the
  // screen holds. Record numbers start at 1. Callers trim the text where padding does not matter.
  QString stored(qint64 recNo, const char* field) {
    dbf::Table table;
    table.setTableName(dataPath("ILM.DBF"));
    table.open();
    table.go(recNo);
    return table.text(QString::fromLatin1(field));
  }
  // Called once the case's first rows are in place. A failed ASSERT here ends this helper, not the
  // case that called it.
  void showScreen() {
    screen.show();
    screen.activateWindow();
    // Focus changes reach the boxes only in an active window, and several cases depend on a box
    // being left.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    for (const auto& box : quiet.shown()) ADD_FAILURE() << box.message.toStdString();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
  }

  // Declared before the screen, so it is built first, destroyed last and covers the screen's whole
  // life.
  ScriptedMessageBoxes quiet;  // a box no case expects fails it instead of waiting
  // As a member it is constructed before SetUp() runs, that is, before ILTABLE17.DBF is made.
  TFormIKSupMain screen;
};

TEST_F(SeekerScreenTest, NewDuplicateSaveModifyAndDelete) {
  addRow("ILM.DBF", {{"ILM01", code(3)}, {"ILM03", QStringLiteral("홍길동")}, {"SLM55", QStringLiteral("홍길동")}});
  // History and placement rows for code 4 are laid down before seeker 4 exists: New will hand out
  // 4, one above the 3 in the table, and Delete then has rows to cascade over.
  addDependants(QStringLiteral("M"), 4);
  showScreen();
  EXPECT_EQ(screen.counter()->text(), QStringLiteral("1 / 1"));

  screen.run(ScreenCommand::New);
  EXPECT_EQ(screen.panel()->title(), QStringLiteral("입력"));
  EXPECT_EQ(screen.edit(QStringLiteral("ILM01"))->text(), code(4));
  EXPECT_EQ(screen.edit(QStringLiteral("ILM20"))->text(), QStringLiteral("대기중"));

  // The name another seeker holds: the duplicate list, which lists it.
  int listed = -1;
  // Set before the key press, because the case goes on only after the dialog is closed. The count
  // starts at -1, so a list that does not open fails the check as well.
  onNextDialog([&listed](QDialog& dialog) {
    listed = static_cast<TFormIKSupDupe&>(dialog).grid()->model()->rowCount();
    dialog.reject();
  });
  type("ILM03", QStringLiteral("홍길동"));
  QTest::keyClick(screen.edit(QStringLiteral("ILM03")), Qt::Key_Return);
  EXPECT_EQ(listed, 1);
  screen.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));

  // A resident number of someone born in 2005: the birth date of 2005.
  type("ILM06", QStringLiteral("050601-3234567"));
  // Cleared first because the box starts with "01" in it; the eleven digits then arrive one key at
  // a time.
  type("ILM14", QString());
  QTest::keyClicks(screen.edit(QStringLiteral("ILM14")), QStringLiteral("01012345678"));
  screen.edit(QStringLiteral("ILM02"))->setFocus();
  EXPECT_EQ(screen.edit(QStringLiteral("ILM04"))->text(), QStringLiteral("2005.06.01"));
  EXPECT_EQ(screen.edit(QStringLiteral("ILM14"))->text().remove(u' '), QStringLiteral("010-1234-5678"));

  screen.run(ScreenCommand::Save);
  EXPECT_EQ(screen.panel()->title(), QStringLiteral("조회"));
  EXPECT_EQ(screen.edit(QStringLiteral("ILM01"))->text(), code(4));  // the record saved
  dbf::Table rows;
  rows.setTableName(dataPath("ILM.DBF"));
  rows.open();
  ASSERT_EQ(rows.recordCount(), 2);
  rows.close();
  EXPECT_EQ(stored(2, "ILM01"), code(4));
  EXPECT_EQ(stored(2, "ILM04").trimmed(), QStringLiteral("2005.06.01"));
  // SLM55 joins its parts with commas and keeps no hyphens, so the value compared is
  // 홍길동,,01012345678, with an empty part after the name.
  EXPECT_EQ(stored(2, "SLM55").trimmed(), QStringLiteral("홍길동,,010-1234-5678,").remove(u'-'));

  screen.run(ScreenCommand::Modify);
  type("ILM03", QStringLiteral("홍길순"));
  screen.run(ScreenCommand::Save);
  EXPECT_EQ(stored(2, "ILM03").trimmed(), QStringLiteral("홍길순"));
  EXPECT_EQ(stored(2, "ILM01"), code(4));

  // Delete: the seeker and its history go, its placements stay.
  ScriptedMessageBoxes boxes(true);
  screen.run(ScreenCommand::Delete);
  ASSERT_FALSE(boxes.shown().isEmpty());
  EXPECT_EQ(boxes.shown()[0].message, TFormIKSupMain::kDeleteQuestion);
  // "-" marks a deleted row and "+" a live one. A deleted row stays in the file, so 4 is still
  // listed beside 3.
  EXPECT_EQ(rowsAsPeerReads("ILM.DBF", "ILM01"), (QStringList{QStringLiteral("+3"), QStringLiteral("-4")}));
  EXPECT_EQ(rowsAsPeerReads("ILH.DBF", "ILH02"), QStringList{QStringLiteral("-M         4")});
  EXPECT_EQ(rowsAsPeerReads("ILS.DBF", "ILS11"), QStringList{QStringLiteral("+4")});
  EXPECT_EQ(screen.edit(QStringLiteral("ILM01"))->text(), code(3));
}

// The code box keeps its ten places in sight beside a long record counter,
// even with the window as narrow as it goes.
TEST_F(SeekerScreenTest, TheCodeShowsWholeBesideALongRecordCounter) {
  addRow("ILM.DBF", {{"ILM01", QStringLiteral("     99990")}, {"ILM03", QStringLiteral("가")}});
  showScreen();
  screen.counter()->setText(QStringLiteral("99990 / 100000"));
  // The counter text is already long when the minimum width is asked for, so the window is at its
  // tightest with that text in it.
  screen.resize(screen.minimumSizeHint().width(), screen.height());
  // Places the boxes now; otherwise their widths would change only once the event loop handles the
  // layout request.
  screen.layout()->activate();
  TxEdit* box = screen.edit(QStringLiteral("ILM01"));
  const QFontMetrics metrics = box->fontMetrics();
  // What a line edit adds around its text, beyond the 17 "x" it asks room for.
  const int around = box->sizeHint().width() - 17 * metrics.horizontalAdvance(u'x');
  EXPECT_GE(box->width(), metrics.horizontalAdvance(box->text()) + around);
}

TEST_F(SeekerScreenTest, JumpColoursTheMatchingPhoneAndPhotoShowsAndClears) {
  addRow("ILM.DBF", {{"ILM01", code(1)}, {"ILM03", QStringLiteral("가")}});
  addRow("ILM.DBF", {{"ILM01", code(2)}, {"ILM03", QStringLiteral("나")}, {"ILM14", QStringLiteral("010-1111-2222")}});
  QImage image(20, 28, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(imagePath(QStringLiteral("1.bmp")), "BMP"));
  // Photos are named by the seeker's number, so the readable picture belongs to 1 and the broken
  // one to 2, the record the screen opens on.
  writeFile(imagePath(QStringLiteral("2.jpg")), QStringLiteral("not a picture"));
  showScreen();
  EXPECT_FALSE(screen.JumpOpened());

  // A photo that cannot be read shows none; the record shows all the same.
  EXPECT_EQ(screen.edit(QStringLiteral("ILM01"))->text(), code(2));
  EXPECT_FALSE(screen.photo()->isVisible());

  // The number is matched by its digits: 01011112222 finds 010-1111-2222 in ILM14, and a style
  // sheet on that box alone marks it.
  screen.GoToSeeker(nullptr, QStringLiteral("01011112222"), code(2), QString());
  EXPECT_TRUE(screen.JumpOpened());
  EXPECT_FALSE(screen.edit(QStringLiteral("ILM14"))->styleSheet().isEmpty());
  EXPECT_TRUE(screen.edit(QStringLiteral("ILM12"))->styleSheet().isEmpty());

  // The code may come without its padding: "1" finds the row stored as code(1).
  screen.GoToSeeker(nullptr, QString(), QStringLiteral("1"), QString());
  EXPECT_EQ(screen.edit(QStringLiteral("ILM01"))->text(), code(1));
  EXPECT_TRUE(screen.photo()->isVisible());
  screen.GoToSeeker(nullptr, QString(), QStringLiteral("99"), QString());  // none: stays
  EXPECT_EQ(screen.edit(QStringLiteral("ILM01"))->text(), code(1));

  // A consultation saved elsewhere shows at once in the history grid.
  addRow("ILH.DBF", {{"ILH01", QStringLiteral("         9")}, {"ILH02", QStringLiteral("M") + code(1)}});
  // The row was added behind the screen's back; this call is what makes the open grid read it. It
  // counts because its ILH02 is "M" and the code of the seeker in view.
  history_views::refreshAfterChange(QString());
  EXPECT_EQ(screen.historyGrid()->model()->rowCount(), 1);

  ScriptedMessageBoxes boxes(true);
  screen.runCommand(SeekerCommand::ClearPhoto);
  EXPECT_FALSE(screen.photo()->isVisible());
  EXPECT_FALSE(QFile::exists(imagePath(QStringLiteral("1.bmp"))));
}

TEST_F(SeekerScreenTest, JumpDuringInputSavesItFirst) {
  showScreen();
  screen.run(ScreenCommand::New);
  type("ILM03", QStringLiteral("새사람"));
  // The table is empty until the jump saves the input, so record 1 can only be the person just
  // typed.
  screen.GoToSeeker(nullptr, QString(), code(1), QString());
  EXPECT_EQ(screen.panel()->title(), QStringLiteral("조회"));
  EXPECT_EQ(stored(1, "ILM03").trimmed(), QStringLiteral("새사람"));
  // The mobile's "01" was never typed over: no number is stored.
  EXPECT_EQ(stored(1, "ILM14").remove(u'-').trimmed(), QString());
}

TEST_F(SeekerScreenTest, NewModifyAndDeleteNeedTheirRights) {
  addSeeker(1, QStringLiteral("가"));
  writeFile(dataFolder() + QStringLiteral("/LOG/SLUSER.INI"), QStringLiteral("[PASS]\r\nPassNoUse=N\r\n"));
  // The user holds one right, and it covers none of the three commands below. Each is refused with
  // one box, which gives the count of 3.
  holdLoggedInUser({QStringLiteral("user"), QStringLiteral("u"), {QStringLiteral("PRT")}});
  showScreen();
  ScriptedMessageBoxes boxes;
  for (ScreenCommand command : {ScreenCommand::New, ScreenCommand::Modify, ScreenCommand::Delete}) {
    screen.run(command);
    EXPECT_EQ(screen.panel()->title(), QStringLiteral("조회"));
  }
  EXPECT_EQ(boxes.shown().size(), 3);
  EXPECT_EQ(stored(1, "ILM03").trimmed(), QStringLiteral("가"));
}

}  // namespace

namespace {

TEST_F(SeekerScreenTest, EnterInTheAddressLooksItUpAndGivesTheTelephonesTheAreaCode) {
  SeekerScreenServices services;
  services.postcodeLookup = [](QWidget*) -> std::unique_ptr<PostcodeLookup> { return std::make_unique<SeekerScreenOneAddress>(); };
  screen.setServices(services);
  showScreen();
  screen.run(ScreenCommand::New);
  type("ILM12", QString());
  // The leading blanks leave the area code's places open, so the 051 in the result can only have
  // come from the lookup.
  QTest::keyClicks(screen.edit(QStringLiteral("ILM12")), QStringLiteral("     1234567"));
  type("ILM10", QStringLiteral("우동"));
  QTest::keyClick(screen.edit(QStringLiteral("ILM10")), Qt::Key_Return);
  EXPECT_EQ(screen.edit(QStringLiteral("ILM09"))->text(), QStringLiteral("612-020"));
  EXPECT_EQ(screen.edit(QStringLiteral("ILM10"))->text(), QStringLiteral("부산 해운대구 우동"));
  EXPECT_EQ(screen.edit(QStringLiteral("ILM12"))->text().remove(u' '), QStringLiteral("051-1234567"));
  EXPECT_EQ(QApplication::focusWidget(), screen.edit(QStringLiteral("ILM11")));
  // The road-name postcode fits the box whole too.
  screen.edit(QStringLiteral("ILM09"))->setText(QStringLiteral("06236"));
  EXPECT_EQ(screen.edit(QStringLiteral("ILM09"))->text().trimmed(), QStringLiteral("06236"));
}

}  // namespace

namespace {

TEST_F(SeekerScreenTest, AltMGoesToABlankMemoLineAndCancelAsksFirst) {
  addSeeker(1, QStringLiteral("가"));
  showScreen();
  for (const bool top : {false, true}) {
    writeFile(home() + QStringLiteral("LOG/iKSup.INI"), top ? QStringLiteral("[BASE]\nGoMemo=Y\n") : QString());
    // The settings file was rewritten under an open screen, so it has to be read again for GoMemo
    // to count in this pass.
    screen.ApplySettings();
    screen.run(ScreenCommand::Modify);
    screen.memo()->setPlainText(QStringLiteral("첫줄\n끝줄"));
    // The blank line goes below the text by default and above it with GoMemo=Y. Two lines become
    // three, so the cursor stands in block 2 or in block 0.
    QTest::keyClick(&screen, Qt::Key_M, Qt::AltModifier);
    EXPECT_EQ(screen.memo()->toPlainText(), top ? QStringLiteral("\n첫줄\n끝줄") : QStringLiteral("첫줄\n끝줄\n"));
    EXPECT_EQ(screen.memo()->textCursor().blockNumber(), top ? 0 : 2);
    ScriptedMessageBoxes boxes;
    // Answers are used in order: No for Escape, Yes for the Cancel button. The Yes also returns
    // the screen to browsing, so the next pass can start Modify again.
    boxes.queueAnswers({false, true});
    QTest::keyClick(screen.memo(), Qt::Key_Escape);  // No: the input stays
    EXPECT_EQ(screen.mode(), ScreenMode::Modify);
    screen.button(ScreenCommand::Cancel)->click();
    EXPECT_EQ(screen.mode(), ScreenMode::Browse);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[0].message, TFormIKSupMain::kCancelQuestion);
  }
}

}  // namespace

namespace {

// One age, by days, whether the birth date is typed or taken from the
// resident number afterwards.
TEST_F(SeekerScreenTest, TheBirthDateAndTheResidentNumberGiveOneAge) {
  showScreen();
  screen.run(ScreenCommand::New);
  // The 37th birthday lies 60 days ahead, so the age is still 36; subtracting the years alone
  // would give 37.
  const QString born = QDate::currentDate().addYears(-37).addDays(60).toString(QStringLiteral("yyyy.MM.dd"));
  const QString expected = ageByDays(born, QDate::currentDate());
  ASSERT_EQ(expected, QStringLiteral("36"));
  type("ILM04", born);
  // Cuts yyMMdd out of yyyy.MM.dd: 1989.03.07 gives 890307.
  type("ILM06", born.mid(2, 2) + born.mid(5, 2) + born.mid(8, 2) + QStringLiteral("-1234567"));
  // Read while ILM06 still has the focus; the same check follows once it has been left, so taking
  // the date from the number must not shift the age.
  EXPECT_EQ(screen.edit(QStringLiteral("ILM07"))->text().trimmed(), expected);
  screen.edit(QStringLiteral("ILM02"))->setFocus();
  EXPECT_EQ(screen.edit(QStringLiteral("ILM04"))->text(), born);
  EXPECT_EQ(screen.edit(QStringLiteral("ILM07"))->text().trimmed(), expected);
}

}  // namespace
