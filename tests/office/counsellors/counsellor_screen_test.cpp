// The counsellor screens under the offscreen platform: the master screen's
// add, modify and delete read back through python3-dbf, its field rules,
// rights and SMS commands; the picker's search, orders and results; the
// sort dialog and the order kept between showings.
#include "tests/office/counsellors/counsellor_fixture.h"
#include "office/counsellors/counsellor_picker.h"
#include "office/callbacks/postcode_lookup.h"
#include "office/counsellors/counsellor_screen.h"
#include "office/counsellors/counsellor_sort_dialog.h"
#include "shell/window/main_window.h"

#include "platform/dbf/environment.h"
#include "foundation/edit/date_fields.h"
#include "foundation/edit/masked_edit.h"
#include "tests/support/next_dialog.h"
#include "foundation/settings/settings.h"
#include "foundation/widgets/message_boxes.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

using namespace std::chrono_literals;

// Stands in for the SMS side and keeps a copy of each request. Returning true tells the screen the
// request was accepted. The copied DataSet is still a pointer to the screen's own table, so it is
// good only as long as the screen lives.
class RecordingHandover : public SmsHandover {
 public:
  bool SmsPrepare(const TxSMS& request) override {
    requests << request;
    return true;
  }
  bool SmsShowProvider() override { return true; }
  QList<TxSMS> requests;
};

// Answers each lookup with one fixed address, or with nothing once found is false, and logs what
// was asked. The log tells the two lookups apart by prefix: "zip:" with the postcode, plus ":road"
// when road names are wanted, or "address:" with the search word. The detail passed in is handed
// back unchanged, so a test can see that the screen does not lose it.
class FixedPostcodes : public PostcodeLookup {
 public:
  std::optional<PostcodeChoice> SeekZipCode(const QString& postcode, const QString&, const QString& detail,
                                            bool roadName) override {
    asked << QStringLiteral("zip:") + postcode + (roadName ? QStringLiteral(":road") : QString());
    return found ? std::optional(PostcodeChoice{QStringLiteral("100-011"), QStringLiteral("서울 중구 충무로1가"),
                                                detail, QStringLiteral("02")})
                 : std::nullopt;
  }
  std::optional<PostcodeChoice> SeekAddress(const QString& word, const QString& detail, bool) override {
    asked << QStringLiteral("address:") + word;
    return found ? std::optional(PostcodeChoice{QStringLiteral("463-400"), QStringLiteral("경기 성남시"), detail,
                                                QStringLiteral("031")})
                 : std::nullopt;
  }
  bool found = true;
  QStringList asked;
};

// Whether window has become the active window. (A dialog counts as active
// for QTest::qWaitForWindowActive while its parent still has the focus.)
bool isActive(QWidget& window) {
  return QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; });
}

class CounsellorScreenTest : public CounsellorTest {
 protected:
  void SetUp() override {
    CounsellorTest::SetUp();
    // Record 1 to 3; in number order 1, 2, 3; in name order 2, 3, 1.
    addCounsellor(QStringLiteral("101"), QStringLiteral("홍길동"), QStringLiteral("02  -123-4567"),
                  QStringLiteral("010-1111-2222"));
    // The last argument leaves this counsellor out of group messages; the list and SMS tests rely
    // on it being record 2.
    addCounsellor(QStringLiteral("102"), QStringLiteral("김철수"), {}, QStringLiteral("010-3333-4444"), true);
    addCounsellor(QStringLiteral("103"), QStringLiteral("이영희"), {}, QStringLiteral("011-5555-6666"));
  }

  void TearDown() override {
    dbf::Environment::setLockTimeout(m_lockTimeout);
    CounsellorTest::TearDown();
  }

  // A failed ASSERT_TRUE here ends only this helper, not the test that called it. The test then
  // goes on without an active window, and its later key presses fail as well.
  static void show(QWidget& screen) {
    screen.show();
    screen.activateWindow();
    ASSERT_TRUE(isActive(screen));
  }

  // The key goes to whichever widget has the focus at that moment, as it would for a user. A
  // window must therefore be active first, and a test that moves the focus also changes where the
  // next key lands.
  static void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

  static QString cell(const QTableView* grid, int row, int column) {
    return grid->model()->index(row, column).data().toString();
  }

  ScriptedMessageBoxes boxes;
  std::chrono::milliseconds m_lockTimeout = dbf::Environment::lockTimeout();
};

// --- The master screen -----------------------------------------------------------

TEST_F(CounsellorScreenTest, AddModifyAndDeleteReachTheTable) {
  TFormIKDriver screen;
  show(screen);
  EXPECT_EQ(screen.windowTitle(), QStringLiteral(" 상담원 자료관리"));
  // The last row of the number order, the name column light blue.
  EXPECT_EQ(screen.nameEdit()->text(), QStringLiteral("이영희"));
  // The screen opens on the last row of its order, not the first, so record 3 is the current row
  // in the tests that do not move.
  EXPECT_EQ(screen.counter()->text(), QStringLiteral("3 / 3"));
  EXPECT_EQ(screen.grid()->model()->index(0, 2).data(Qt::BackgroundRole).value<QColor>(), QColor(0xDAEBFA));
  // Column 5 shows a word only for a counsellor left out of group messages. Row 1 is record 2, the
  // one added with that flag; the other rows stay blank.
  EXPECT_EQ(cell(screen.grid(), 1, 5), QStringLiteral("제외"));
  EXPECT_EQ(cell(screen.grid(), 0, 5), QString());

  screen.run(ScreenCommand::New);
  EXPECT_EQ(screen.panel()->title(), QStringLiteral("신규입력"));
  // The mobile starts with "01" already inside its mask, while the name starts empty.
  EXPECT_EQ(screen.mobileEdit()->text().trimmed(), QStringLiteral("01 -"));
  EXPECT_TRUE(screen.nameEdit()->text().isEmpty());
  EXPECT_TRUE(screen.numberEdit()->hasFocus());
  EXPECT_FALSE(screen.memoEdit()->isReadOnly());
  // Find would move to another row and abandon the entry, so it is off while a record is being
  // edited.
  EXPECT_FALSE(screen.button(ScreenCommand::Find)->isEnabled());
  QTest::keyClicks(screen.numberEdit(), QStringLiteral("k9"));
  screen.nameEdit()->setText(QStringLiteral("박 민수"));
  screen.mobileEdit()->setText(QStringLiteral("010-7777-8888"));
  screen.registeredEdit()->setText(QStringLiteral("2024.05.06"));
  screen.spareEdit(5)->setText(QStringLiteral("야간"));
  screen.smsExclusionBox()->setChecked(true);
  screen.memoEdit()->setPlainText(QStringLiteral("메모\t첫줄"));
  press(Qt::Key_F12);
  EXPECT_EQ(screen.panel()->title(), QStringLiteral("자료조회"));
  EXPECT_TRUE(screen.memoEdit()->isReadOnly());

  // These rows are in the order of the file, not of the screen. The added counsellor is therefore
  // rows[3], even though it becomes the first row of the list.
  QList<PeerRow> rows = peerRows();
  ASSERT_EQ(rows.size(), 4);
  EXPECT_EQ(rows[3]["ILN01"], QStringLiteral("        K9"));
  EXPECT_EQ(rows[3]["ILN02"], QStringLiteral("2024.05.06"));
  EXPECT_EQ(rows[3]["ILN03"].trimmed(), QStringLiteral("박 민수"));
  EXPECT_EQ(rows[3]["ILN35"].trimmed(), QStringLiteral("010-7777-8888"));
  EXPECT_EQ(rows[3]["ILN46"].trimmed(), QStringLiteral("야간"));
  EXPECT_EQ(rows[3]["ILN49"], QStringLiteral("0"));
  // The middle part is "-", not empty: the untouched telephone edit still yields the hyphen of its
  // mask, and only its blanks are taken out for the key.
  EXPECT_EQ(rows[3]["ILN65"].trimmed(), QStringLiteral("박민수,-,010-7777-8888"));
  EXPECT_EQ(memoOf(4), QStringLiteral("메모\t첫줄"));
  // Blanks lead the number: "        K9" comes first in number order.
  EXPECT_EQ(screen.numberEdit()->text(), QStringLiteral("        K9"));
  // The numbers are compared as right-aligned text. "K9" has eight blanks in front and "101" has
  // seven, so the eighth character decides: a blank sorts before "1".
  EXPECT_EQ(screen.counter()->text(), QStringLiteral("1 / 4"));

  screen.run(ScreenCommand::Modify);
  EXPECT_EQ(screen.panel()->title(), QStringLiteral("자료수정"));
  screen.nameEdit()->setText(QStringLiteral("박민수"));
  screen.smsExclusionBox()->setChecked(false);
  screen.run(ScreenCommand::Save);
  rows = peerRows();
  ASSERT_EQ(rows.size(), 4);
  EXPECT_EQ(rows[3]["ILN03"].trimmed(), QStringLiteral("박민수"));
  // Clearing the box turns the stored flag from "0" back to "1".
  EXPECT_EQ(rows[3]["ILN49"], QStringLiteral("1"));

  // Delete asks, naming the counsellor; No keeps the row.
  boxes.queueAnswers({false, true});
  // The queued answers are used in turn: No for this key, Yes for the button below. The row must
  // survive the first and be deleted by the second.
  press(Qt::Key_F4);
  EXPECT_FALSE(peerRows()[3].deleted);
  screen.button(ScreenCommand::Delete)->click();
  ASSERT_EQ(boxes.shown().size(), 2);
  EXPECT_EQ(boxes.shown()[1].message,
            QStringLiteral("관리번호:         K9\r성      명: 박민수    \r\r확실히 삭제하겠습니까?"));
  // Deleting only marks the record. The file still holds four rows, of which the fourth is
  // flagged, while the screen stops counting it and shows three.
  rows = peerRows();
  ASSERT_EQ(rows.size(), 4);
  EXPECT_TRUE(rows[3].deleted);
  EXPECT_FALSE(rows[2].deleted);
  // The row that took its place is shown.
  EXPECT_EQ(screen.nameEdit()->text(), QStringLiteral("홍길동"));
  EXPECT_EQ(screen.counter()->text(), QStringLiteral("1 / 3"));
}

TEST_F(CounsellorScreenTest, CancelWritesNothingAndEscClosesTheScreen) {
  TFormIKDriver screen;
  show(screen);
  press(Qt::Key_F3);
  screen.nameEdit()->setText(QStringLiteral("바뀐이름"));
  // Esc means two things. While editing it drops the changes and returns to browsing; pressed
  // again while browsing, it closes the screen.
  press(Qt::Key_Escape);
  EXPECT_EQ(screen.panel()->title(), QStringLiteral("자료조회"));
  EXPECT_EQ(screen.nameEdit()->text(), QStringLiteral("이영희"));
  EXPECT_EQ(peerRows()[2]["ILN03"].trimmed(), QStringLiteral("이영희"));
  press(Qt::Key_Escape);
  EXPECT_FALSE(screen.isVisible());
}

TEST_F(CounsellorScreenTest, RecordLockedElsewhereStopsTheSaveWithAMessage) {
  dbf::Environment::setLockTimeout(50ms);
  TFormIKDriver screen;
  show(screen);
  dbf::Table holder;
  xOpenILN(dataFolder(), holder, false, false);
  // Record 3 is the one the screen opens on, so the lock is on the very row that is about to be
  // changed.
  holder.go(3);
  holder.lockRecord();

  screen.run(ScreenCommand::Modify);
  screen.nameEdit()->setText(QStringLiteral("바뀐이름"));
  screen.run(ScreenCommand::Save);
  ASSERT_EQ(boxes.shown().size(), 1);
  // A busy record ends the edit: the screen is back to browsing and the typed name is gone. An
  // impossible date is handled differently, as the screen then stays in the edit.
  EXPECT_EQ(screen.panel()->title(), QStringLiteral("자료조회"));
  // Frees the record before the file is read again from outside.
  holder.close();
  EXPECT_EQ(peerRows()[2]["ILN03"].trimmed(), QStringLiteral("이영희"));
}

TEST_F(CounsellorScreenTest, FieldsAreShapedWhenLeftAndPostcodesLookedUp) {
  TFormIKDriver screen;
  FixedPostcodes postcodes;
  screen.setPostcodeLookup(&postcodes);
  show(screen);
  screen.run(ScreenCommand::Modify);

  screen.numberEdit()->setText(QStringLiteral(" x5"));
  // setText() alone does not shape the text; leaving the field does. Moving the focus on is what
  // turns " x5" into the right-aligned, upper-case number.
  screen.mobileEdit()->setFocus();
  EXPECT_EQ(screen.numberEdit()->text(), QStringLiteral("        X5"));
  screen.mobileEdit()->setText(QStringLiteral("010-99998888"));
  screen.phoneEdit()->setFocus();
  EXPECT_EQ(screen.mobileEdit()->text().trimmed(), QStringLiteral("010-9999-8888"));

  // Enter in the postcode field looks the postcode up only while the address
  // is blank, and takes the area code into the telephone.
  screen.phoneEdit()->setText(QStringLiteral("031 -777-1234"));
  // The address must be blank here, or Enter in the postcode field would only move on without a
  // lookup.
  screen.addressEdit()->setText(QString());
  screen.detailEdit()->setText(QStringLiteral("2층"));
  screen.postcodeEdit()->setFocus();
  press(Qt::Key_Return);
  // Seven blanks are the postcode's full width, and the missing ":road" shows that the lookup was
  // asked without road names.
  EXPECT_EQ(postcodes.asked, QStringList{QStringLiteral("zip:       ")});  // the empty edit, as it reads
  EXPECT_EQ(screen.postcodeEdit()->text(), QStringLiteral("100-011"));
  EXPECT_EQ(screen.addressEdit()->text(), QStringLiteral("서울 중구 충무로1가"));
  EXPECT_EQ(screen.detailEdit()->text(), QStringLiteral("2층"));
  // Only the area code is replaced: "031 " becomes "02  ", padded to the same four places, and the
  // rest of the number stays.
  EXPECT_EQ(screen.phoneEdit()->text().trimmed(), QStringLiteral("02  -777-1234"));
  EXPECT_TRUE(screen.addressEdit()->hasFocus());

  // A lookup that finds nothing leaves the fields and moves the focus.
  postcodes.found = false;
  press(Qt::Key_Return);
  // The address field uses the other lookup and searches by the text it holds. Because that lookup
  // returns nothing here, the postcode found earlier must still be there.
  EXPECT_EQ(postcodes.asked.last(), QStringLiteral("address:서울 중구 충무로1가"));
  EXPECT_EQ(screen.postcodeEdit()->text(), QStringLiteral("100-011"));
  EXPECT_TRUE(screen.detailEdit()->hasFocus());

  screen.run(ScreenCommand::Save);
  const PeerRow row = peerRows()[2];
  EXPECT_EQ(row["ILN01"], QStringLiteral("        X5"));
  EXPECT_EQ(row["ILN31"], QStringLiteral("100-011"));
  EXPECT_EQ(row["ILN34"].trimmed(), QStringLiteral("02  -777-1234"));
  // The search key is built anew from the fields at save time, so it has the new area code and the
  // reshaped mobile. The picker would otherwise go on finding the counsellor by the old numbers.
  EXPECT_EQ(row["ILN65"].trimmed(), QStringLiteral("이영희,02-777-1234,010-9999-8888"));
}

// Tab walks the panel as it reads, row by row from the top left: the name,
// then the telephone row, then the postcode above the address it fills.
TEST_F(CounsellorScreenTest, TheFocusWalksThePanelAsItIsLaidOut) {
  TFormIKDriver screen;
  show(screen);
  screen.run(ScreenCommand::New);
  const QList<QWidget*> expected = {screen.numberEdit(),  screen.registeredEdit(), screen.nameEdit(),
                                    screen.phoneEdit(),   screen.mobileEdit(),     screen.postcodeEdit(),
                                    screen.addressEdit(), screen.detailEdit(),     screen.spareEdit(0),
                                    screen.spareEdit(1),  screen.spareEdit(2),     screen.spareEdit(3),
                                    screen.spareEdit(4),  screen.spareEdit(5),     screen.smsExclusionBox()};
  QList<QWidget*> walked;
  // The focus is noted before each Tab, so the first entry is the field that New itself chose. The
  // Tab after the last entry is pressed but where it leads is not checked.
  for (qsizetype i = 0; i < expected.size(); ++i) {
    walked.append(QApplication::focusWidget());
    press(Qt::Key_Tab);
  }
  EXPECT_EQ(walked, expected);

  // The memo passes the focus on; Ctrl+Tab types a tab into it.
  screen.memoEdit()->setFocus();
  // A plain Tab must not end up in the text, which is why the memo is checked to be still empty.
  // It is editable at this point because the screen is in New.
  press(Qt::Key_Tab);
  EXPECT_NE(QApplication::focusWidget(), screen.memoEdit());
  EXPECT_TRUE(screen.memoEdit()->toPlainText().isEmpty());
  screen.memoEdit()->setFocus();
  QTest::keyClick(screen.memoEdit(), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(screen.memoEdit()->toPlainText(), QStringLiteral("\t"));
}

// A new counsellor's mobile starts with "01", selected when the field is
// entered: a whole number typed over it replaces it.
TEST_F(CounsellorScreenTest, TheMobilePrefillIsReplacedByAWholeNumberTyped) {
  TFormIKDriver screen;
  show(screen);
  screen.run(ScreenCommand::New);
  screen.phoneEdit()->setFocus();
  // The field is entered with Tab, as a user would, because the pre-fill is selected on entry.
  press(Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), screen.mobileEdit());
  // Lets events queued by the focus change run first, so that the digits are typed with the
  // pre-fill already selected.
  QCoreApplication::processEvents();
  // Eleven bare digits, without hyphens: the mask gives "010-1234-5678" once the field is left.
  // Were the pre-fill not replaced, its "01" would take two of the places.
  QTest::keyClicks(screen.mobileEdit(), QStringLiteral("01012345678"));
  press(Qt::Key_Tab);
  EXPECT_EQ(screen.mobileEdit()->text().trimmed(), QStringLiteral("010-1234-5678"));
}

// A mobile left at its pre-fill stores no number.
TEST_F(CounsellorScreenTest, AMobileLeftAtItsPrefillStoresNoNumber) {
  TFormIKDriver screen;
  show(screen);
  screen.run(ScreenCommand::New);
  QTest::keyClicks(screen.numberEdit(), QStringLiteral("9"));
  screen.nameEdit()->setText(QStringLiteral("최 상담"));
  press(Qt::Key_F12);
  // The save must have gone through, or the row checked below would not exist.
  ASSERT_EQ(screen.panel()->title(), QStringLiteral("자료조회"));
  const QList<PeerRow> rows = peerRows();
  ASSERT_EQ(rows.size(), 4);
  // Looks for the digits rather than for an empty field, since the stored text is padded and may
  // keep the hyphens of the mask.
  EXPECT_FALSE(rows[3]["ILN35"].contains(QStringLiteral("01"))) << rows[3]["ILN35"].toStdString();
}

// A date that does not exist is refused where it is saved, naming the field;
// the empty date and real ones are stored.
TEST_F(CounsellorScreenTest, AnImpossibleDateIsRefusedAtSaveAndAnEmptyOneStored) {
  TFormIKDriver screen;
  show(screen);
  const struct {
    const char* typed;
    const char* stored;  // nullptr: refused
  } cases[] = {{"2026.13.45", nullptr}, {"2023.02.29", nullptr}, {"", "    .  .  "}, {"2024.02.29", "2024.02.29"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // The message boxes add up over the cases, so each case compares with the count it started
    // from.
    const qsizetype shown = boxes.shown().size();
    screen.run(ScreenCommand::Modify);
    screen.registeredEdit()->setText(QLatin1String(c.typed));
    screen.run(ScreenCommand::Save);
    if (c.stored) {
      EXPECT_EQ(boxes.shown().size(), shown);
      EXPECT_EQ(screen.panel()->title(), QStringLiteral("자료조회"));
      EXPECT_EQ(peerRows()[2]["ILN02"], QLatin1String(c.stored));
      continue;
    }
    ASSERT_EQ(boxes.shown().size(), shown + 1);
    EXPECT_EQ(boxes.shown().last().message, impossibleDateMessage(QStringLiteral("등록일자"), QLatin1String(c.typed)));
    // A refused save keeps the edit open with the focus in the offending field, so the user can
    // correct it without typing the rest again.
    EXPECT_EQ(screen.panel()->title(), QStringLiteral("자료수정"));
    EXPECT_TRUE(screen.registeredEdit()->hasFocus());
    // The refused edit is still open, and the next case starts with Modify, so it has to be closed
    // here first.
    screen.run(ScreenCommand::Cancel);
    EXPECT_NE(peerRows()[2]["ILN02"], QLatin1String(c.typed));
  }
}

TEST_F(CounsellorScreenTest, RightsDisableTheirCommands) {
  // Both files have to be there before the screen is built. This one switches the checking of
  // rights on; the one in the home folder holds the single rights, where ADD, REP, DEL and PRT
  // govern New, Modify, Delete and Print. Find has no right of its own and stays enabled.
  writeFile(dataFolder() + QStringLiteral("/LOG/SLUSER.INI"), QStringLiteral("[PASS]\r\nPassNoUse=N\r\n"));
  writeFile(home() + QStringLiteral("LOG/SLSTRING.INI"),
            QStringLiteral("[PASS]\r\nADD=N\r\nREP=Y\r\nDEL=N\r\nPRT=N\r\n"));
  TFormIKDriver screen;
  show(screen);
  EXPECT_FALSE(screen.button(ScreenCommand::New)->isEnabled());
  EXPECT_TRUE(screen.button(ScreenCommand::Modify)->isEnabled());
  EXPECT_FALSE(screen.button(ScreenCommand::Delete)->isEnabled());
  EXPECT_FALSE(screen.button(ScreenCommand::Print)->isEnabled());
  EXPECT_TRUE(screen.button(ScreenCommand::Find)->isEnabled());
  // A Yes is waiting on purpose: if F4 got past the missing right and asked, the row would really
  // be deleted. No box may appear, which shows that the keys are stopped as well as the buttons.
  boxes.queueAnswers({true});
  press(Qt::Key_F2);
  press(Qt::Key_F4);
  EXPECT_EQ(screen.mode(), ScreenMode::Browse);
  EXPECT_TRUE(boxes.shown().isEmpty());
  EXPECT_EQ(peerRows().size(), 3);
  EXPECT_FALSE(peerRows()[2].deleted);
}

TEST_F(CounsellorScreenTest, SmsCommandsWaitForTheHandover) {
  TFormIKDriver screen;
  show(screen);
  EXPECT_FALSE(screen.smsToOneButton()->isEnabled());
  EXPECT_FALSE(screen.smsToAllButton()->isEnabled());
  press(Qt::Key_F8);  // nothing to hand over to

  RecordingHandover sms;
  screen.setSmsHandover(&sms);
  // Setting the handover enables the commands at once, on a screen that is already showing.
  EXPECT_TRUE(screen.smsToOneButton()->isEnabled());
  // The counsellor left out of group messages is still reached alone.
  screen.grid()->selectRow(1);
  press(Qt::Key_F8);
  press(Qt::Key_F9);
  ASSERT_EQ(sms.requests.size(), 2);
  EXPECT_EQ(sms.requests[0].Mode, QStringLiteral("P"));
  EXPECT_EQ(sms.requests[0].Name1.trimmed(), QStringLiteral("김철수"));
  EXPECT_EQ(sms.requests[0].Phone1.trimmed(), QStringLiteral("010-3333-4444"));
  EXPECT_EQ(sms.requests[1].Mode, QStringLiteral("A"));
  EXPECT_EQ(sms.requests[1].FlagField, QStringLiteral("ILN49"));
  // The group request points at the screen's own table instead of copying its rows, so whoever
  // receives it reads the rows through that table.
  EXPECT_EQ(sms.requests[1].DataSet, &screen.table());

  screen.run(ScreenCommand::Modify);
  // While a record is being edited the SMS commands are off, and the key is ignored like the
  // button: the count below stays at two.
  EXPECT_FALSE(screen.smsToAllButton()->isEnabled());
  press(Qt::Key_F9);
  EXPECT_EQ(sms.requests.size(), 2);
  screen.run(ScreenCommand::Cancel);
  // The screen outlives the handover, which is declared later and so destroyed first. Detaching it
  // leaves the screen no dangling pointer.
  screen.setSmsHandover(nullptr);
}

TEST_F(CounsellorScreenTest, TheDataMenuShowsTheScreenModallyAndFreesIt) {
  TFormMainIK window;
  QAction* command = window.componentAction(QStringLiteral("MenuIKDriver"));
  ASSERT_NE(command, nullptr);
  ASSERT_TRUE(command->isEnabled());
  bool seen = false;
  // The function is held by a shared pointer so that it can pass itself to the timer again, every
  // 10 ms, until the screen is visible.
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [&window, &seen, poll] {
    auto* screen = window.findChild<TFormIKDriver*>();
    if (!screen || !screen->isVisible()) {
      QTimer::singleShot(10, *poll);
      return;
    }
    seen = true;
    EXPECT_EQ(screen->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(screen->nameEdit()->text(), QStringLiteral("이영희"));
    screen->close();
    *poll = nullptr;
  };
  // Scheduled before the command is triggered, because trigger() does not return while the modal
  // screen is open. The poll runs inside that screen's event loop and closes it.
  QTimer::singleShot(0, *poll);
  command->trigger();
  EXPECT_TRUE(seen);
  // The screen was a child of the main window while open; finding none now shows that it was
  // destroyed and not merely hidden, so repeated use does not pile up screens.
  EXPECT_EQ(window.findChild<TFormIKDriver*>(), nullptr);
}

// --- Find, sort and the kept order ---------------------------------------------------

TEST_F(CounsellorScreenTest, FindMovesToTheCounsellorChosenInThePicker) {
  TFormIKDriver screen;
  show(screen);
  // The handler has to be in place before F5 is pressed, since that key press returns only once
  // the modal picker has closed.
  onNextDialog([](QDialog& dialog) {
    auto& picker = static_cast<TFormIKDriverTable&>(dialog);
    EXPECT_TRUE(isActive(picker));
    QTest::keyClick(&picker, Qt::Key_F8);
    // Only one mobile, 010-1111-2222, contains these digits, so the search leaves a single row.
    QTest::keyClicks(picker.searchEdit(), QStringLiteral("1111"));
    QTest::keyClick(picker.searchEdit(), Qt::Key_Return);
    // One row left: the list has the focus, and Enter there chooses.
    EXPECT_EQ(picker.grid()->model()->rowCount(), 1);
    EXPECT_TRUE(picker.grid()->hasFocus());
    QTest::keyClick(picker.grid(), Qt::Key_Return);
    // Closes the picker if Enter did not. A broken choice then shows up as a failed expectation
    // below instead of a test that hangs.
    if (picker.isVisible()) picker.reject();
  });
  press(Qt::Key_F5);
  // The screen opened on record 3, so showing this name means that it moved to the row chosen in
  // the picker.
  EXPECT_EQ(screen.nameEdit()->text(), QStringLiteral("홍길동"));
  EXPECT_EQ(screen.counter()->text(), QStringLiteral("1 / 3"));
}

TEST_F(CounsellorScreenTest, SortSwitchesTheOrderAndTheScreenKeepsIt) {
  {
    TFormIKDriver screen;
    show(screen);
    onNextDialog([](QDialog& dialog) {
      EXPECT_TRUE(isActive(dialog));
      // The digit picks the item directly: 3 is the order by name, ILN03.
      QTest::keyClick(&dialog, Qt::Key_3);
      if (dialog.isVisible()) dialog.reject();
    });
    press(Qt::Key_F6);
    EXPECT_EQ(screen.table().orderTagName(), QStringLiteral("ILN03"));
    EXPECT_EQ(cell(screen.grid(), 0, 2), QStringLiteral("김철수"));
    EXPECT_EQ(screen.grid()->model()->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    // The first screen is closed and destroyed before the second is made, so the order can reach
    // the second only through the stored setting.
    screen.close();
  }
  EXPECT_EQ(xIniRead(QStringLiteral("IKDriver"), QStringLiteral("SORT"), QString()), QStringLiteral("3"));
  TFormIKDriver again;
  show(again);
  EXPECT_EQ(again.table().orderTagName(), QStringLiteral("ILN03"));
  // The last row of that order.
  EXPECT_EQ(again.nameEdit()->text(), QStringLiteral("홍길동"));
}

TEST_F(CounsellorScreenTest, SortDialogItemsSwitchAtOnceAndEscKeepsTheChoice) {
  dbf::Table table;
  xOpenILN(dataFolder(), table, false, false);
  // The dialog works on the table it is given and changes its order at each click. It has no
  // pending choice to confirm.
  TFormIKDriverSort dialog(table);
  dialog.show();
  const QList<QRadioButton*> items = dialog.findChildren<QRadioButton*>();
  ASSERT_EQ(items.size(), 3);
  EXPECT_TRUE(items[0]->isChecked());
  items[1]->click();
  EXPECT_EQ(table.order(), 2);
  QTest::keyClick(&dialog, Qt::Key_Escape);
  // Esc counts as accepted here, because the switch has already happened and is not undone.
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(table.order(), 2);
}

// --- The picker ------------------------------------------------------------------------

TEST_F(CounsellorScreenTest, PickerListsByNameAndReturnsTheRowUnderTheCursor) {
  {
    TFormIKDriverTable picker;
    show(picker);
    EXPECT_EQ(picker.windowTitle(), QStringLiteral(" 상담원 선택"));
    EXPECT_TRUE(picker.nameOrderBox()->isChecked());
    EXPECT_EQ(cell(picker.grid(), 0, 2), QStringLiteral("김철수"));
    picker.searchEdit()->setFocus();
    // The list starts on its first row, so one Down leads to the second in name order, record 3.
    // The search field passes the key on to the list along with the focus.
    QTest::keyClick(picker.searchEdit(), Qt::Key_Down);  // from outside the list: moves it
    EXPECT_TRUE(picker.grid()->hasFocus());
    QTest::keyClick(&picker, Qt::Key_F12);
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    // The chosen values are the raw field texts with their padding: ten bytes for the name,
    // fourteen for the mobile. Callers that compare or show them must trim.
    EXPECT_EQ(picker.ChosenName, QStringLiteral("이영희    "));
    EXPECT_EQ(picker.ChosenMobile, QStringLiteral("011-5555-6666 "));
    // This is the record number in the table, not the position in the list: the row is second in
    // the list and third in the file.
    EXPECT_EQ(picker.ChosenRecNo, 3);
  }
  {
    // Cancel still leaves the row under the cursor; clearing the box lists
    // by number, and the choice is kept.
    TFormIKDriverTable picker;
    show(picker);
    // Changing the order puts the cursor on the first row of the new order; it does not follow the
    // counsellor it was on. That is why record 1 is reported below.
    picker.nameOrderBox()->click();
    EXPECT_EQ(cell(picker.grid(), 0, 2), QStringLiteral("홍길동"));
    QTest::keyClick(picker.grid(), Qt::Key_Escape);
    EXPECT_EQ(picker.result(), QDialog::Rejected);
    // The chosen members are filled on Cancel too, so a caller must look at the dialog's result
    // and not at whether they are set.
    EXPECT_EQ(picker.ChosenRecNo, 1);
    EXPECT_EQ(picker.ChosenName.trimmed(), QStringLiteral("홍길동"));
  }
  EXPECT_EQ(xIniRead(QStringLiteral("IKDriverTable"), QStringLiteral("NAMESORT"), QString()), QStringLiteral("N"));
  TFormIKDriverTable picker;
  show(picker);
  EXPECT_FALSE(picker.nameOrderBox()->isChecked());
  EXPECT_EQ(cell(picker.grid(), 0, 2), QStringLiteral("홍길동"));
  // A search that keeps nothing: OK gives no row.
  picker.searchEdit()->setText(QStringLiteral("없는사람"));
  QTest::keyClick(picker.searchEdit(), Qt::Key_Return);
  EXPECT_EQ(picker.grid()->model()->rowCount(), 0);
  // Enter in the search field only searches, so an empty result does not close the picker and the
  // user can try other text.
  EXPECT_TRUE(picker.isVisible());
  picker.accept();
  // Record number 0 together with an empty name means that no row was chosen, even though the
  // dialog was accepted.
  EXPECT_EQ(picker.ChosenRecNo, 0);
  EXPECT_TRUE(picker.ChosenName.isEmpty());
}

TEST_F(CounsellorScreenTest, PickerDoubleClickChoosesAndABlankSearchShowsAll) {
  TFormIKDriverTable picker;
  show(picker);
  QTest::keyClick(&picker, Qt::Key_F8);
  picker.searchEdit()->setText(QStringLiteral("010"));
  QTest::keyClick(picker.searchEdit(), Qt::Key_Return);
  // Two mobiles start with 010; the third starts with 011 and no part of its key contains "010".
  // With more than one row left, the focus stays in the search field, unlike the single hit that
  // passes it to the list.
  EXPECT_EQ(picker.grid()->model()->rowCount(), 2);
  EXPECT_TRUE(picker.searchEdit()->hasFocus());
  picker.searchEdit()->clear();
  QTest::keyClick(picker.searchEdit(), Qt::Key_Return);
  EXPECT_EQ(picker.grid()->model()->rowCount(), 3);
  // The picker lists by name unless told otherwise, so the third row is record 1.
  const QModelIndex third = picker.grid()->model()->index(2, 0);
  const QRect cellRect = picker.grid()->visualRect(third);
  // The rectangle is in viewport coordinates, so the events go to the viewport and not to the grid
  // itself. The single click first puts the cursor on the row that the double click then chooses.
  QTest::mouseClick(picker.grid()->viewport(), Qt::LeftButton, {}, cellRect.center());
  QTest::mouseDClick(picker.grid()->viewport(), Qt::LeftButton, {}, cellRect.center());
  EXPECT_EQ(picker.result(), QDialog::Accepted);
  EXPECT_EQ(picker.ChosenName.trimmed(), QStringLiteral("홍길동"));
}

}  // namespace
