// The planner screen and the anniversary and family dialogs, offscreen:
// the slot order and the focus after a time box is left, memo mode, an
// empty year, and the two dialogs writing their rows and planner lines.
#include "organiser/family/family_dialogs.h"
#include "organiser/planner/planner_dialogs.h"
#include "organiser/planner/year_file.h"
#include "organiser/planner/year_planner_screen.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/widgets/message_boxes.h"
#include "office/agency/job_agency_openers.h"

#include "tests/organiser/planner/planner_fixture.h"
#include "tests/support/next_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace {

// The zero-padded form matters: the tests pass it to seekPlannerDay() as the key and compare it
// with the DATE texts that daysOf() returns.
QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")); }

class PlannerScreenTest : public PlannerFolderTest {
 protected:
  // The base SetUp comes first because it prepares the folder the year file goes into. Today's day
  // is appended before its slots are written: writePlannerSlots() gets no date and so works on the
  // record the table stands on.
  void SetUp() override {
    PlannerFolderTest::SetUp();
    dbf::Table file;
    openYearFile(dataFolder(), file, thisYear());
    appendPlannerDay(file, today(), plannerLunarOf(today()));
    // Slots 2, 3 and 5 stay blank between filled ones, so ordering has to close gaps as well as
    // sort. Slot 6 has a text without a time and must end up behind the timed slots.
    QList<PlannerSlot> entries(kPlannerSlots, PlannerSlot{QStringLiteral("  :  "), QString()});
    entries[0] = {QStringLiteral("14:00"), QStringLiteral("회의")};
    entries[1] = {QStringLiteral("09:30"), QStringLiteral("상담")};
    entries[4] = {QStringLiteral("10:00"), QStringLiteral("면접")};
    entries[6] = {QStringLiteral("  :  "), QStringLiteral("시간없음")};
    writePlannerSlots(file, entries);
  }

  // The window has to be active, not just visible, since focus changes reach its boxes only then.
  // A failed ASSERT here leaves show() but not the calling test, which runs on.
  void show() {
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    screen.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &screen; }));
  }

  // Opens the year file through a table of its own, so the result is what the screen has written
  // and not what its boxes hold. A missing day is reported, but the read still goes on.
  static QList<PlannerSlot> storedSlots() {
    dbf::Table file;
    openYearFile(dataFolder(), file, thisYear());
    EXPECT_TRUE(seekPlannerDay(file, today()));
    return plannerSlots(file);
  }

  // Built with the fixture object, before SetUp() fills the year file, so a test has to call
  // show() before it looks at the boxes.
  TFormYearMain screen;
};

TEST_F(PlannerScreenTest, LeavingATimeBoxOrdersTheSlotsAndFollowsTheTime) {
  show();
  EXPECT_EQ(screen.yearLabel()->text(), QString::number(thisYear()));
  EXPECT_EQ(screen.timeEdit(0)->text(), u"14:00");
  // A text box left: the texts are written, nothing is reordered.
  screen.textEdit(0)->setFocus();
  // setText() alone does not count as leaving the box; the focus moving to text box 1 on the next
  // line is what causes the write. The time 14:00 stays in slot 0, ahead of 09:30.
  screen.textEdit(0)->setText(QStringLiteral("중요회의"));
  screen.textEdit(1)->setFocus();
  EXPECT_EQ(storedSlots()[0].time, u"14:00");
  EXPECT_EQ(storedSlots()[0].text, u"중요회의");

  // The time box is left unchanged, and that is enough to sort. 14:00 moves from slot 0 to slot 2,
  // behind 09:30 and 10:00, and takes its text along.
  screen.timeEdit(0)->setFocus();
  screen.textEdit(9)->setFocus();
  // Read without waiting, so the sorted slots have to be in the file by the time setFocus()
  // returns. The focus, in contrast, is waited for below.
  const QList<PlannerSlot> stored = storedSlots();
  EXPECT_EQ((QStringList{stored[0].time, stored[1].time, stored[2].time, stored[3].time.trimmed()}),
            (QStringList{"09:30", "10:00", "14:00", ":"}));
  EXPECT_EQ((QStringList{stored[0].text, stored[1].text, stored[2].text}), (QStringList{"상담", "면접", "중요회의"}));
  // The slots without a time keep no order among themselves.
  EXPECT_EQ(std::count_if(stored.begin() + 3, stored.end(), [](const PlannerSlot& s) { return s.text == u"시간없음"; }), 1);
  // The test asked for text box 9, but the focus goes to the text beside the time that was left,
  // now in slot 2.
  EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == screen.textEdit(2); }));
  EXPECT_EQ(screen.timeEdit(2)->text(), u"14:00");

  // Leaving an empty time box: the first slot without a time.
  screen.timeEdit(20)->setFocus();
  // Slots 0 to 2 hold times, so the first one without a time is 3, and the focus goes there
  // instead of to 25.
  screen.textEdit(25)->setFocus();
  EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == screen.textEdit(3); }));
}

// Memo mode by keyboard alone: Tab leaves the memo for its buttons, Esc
// leaves the memo unsaved and keeps the planner open; Esc again closes it.
TEST_F(PlannerScreenTest, TheMemoIsLeftByTabAndEscWithoutTheMouse) {
  show();
  // Taken before typing, to show that Esc wrote nothing. It covers the dates and the STR1
  // summaries, not the memo text itself.
  const QStringList before = daysOf(thisYear());
  screen.memoEdit()->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(screen.memoEdit(), Qt::Key_X);
  ASSERT_TRUE(screen.memoMode());
  QList<QWidget*> reached;
  // Tabs until a widget comes round a second time; the limit of 100 only guards against an endless
  // walk. If the memo kept Tab for itself, the loop would end after one turn with neither button
  // reached.
  for (int tab = 0; tab < 100 && !reached.contains(QApplication::focusWidget()); ++tab) {
    reached.append(QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  EXPECT_TRUE(reached.contains(screen.button(QStringLiteral("BitBtnMemoOK"))));
  EXPECT_TRUE(reached.contains(screen.button(QStringLiteral("BitBtnMemoCancel"))));
  // Sent to whichever widget the Tab round ended on, so memo mode has to catch Esc there before it
  // can close the planner.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(screen.memoMode());
  EXPECT_TRUE(screen.isVisible());
  EXPECT_EQ(daysOf(thisYear()), before);
  QTest::keyClick(screen.grid(), Qt::Key_Escape);
  EXPECT_FALSE(screen.isVisible());
}

TEST_F(PlannerScreenTest, MemoModeHoldsTheGridUntilTheMemoIsSavedAndAnEmptyYearHasNothingToDelete) {
  show();
  // The keyboard coming back to the memo by itself (a box or another window
  // closed, the planner shown again) is no entering.
  for (const Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::OtherFocusReason, Qt::PopupFocusReason}) {
    // The focus goes back to the grid in each turn because setFocus() on a widget that already has
    // it changes nothing, and the reason under test would never arrive.
    screen.grid()->setFocus();
    screen.memoEdit()->setFocus(reason);
    EXPECT_FALSE(screen.memoMode()) << reason;
  }
  QTest::keyClick(screen.memoEdit(), Qt::Key_X);
  EXPECT_TRUE(screen.memoMode()) << "typing in the memo enters it";
  // Cancel ends memo mode, so the entry by mouse below starts from the normal state.
  screen.button(QStringLiteral("BitBtnMemoCancel"))->click();
  ASSERT_FALSE(screen.memoMode());
  screen.grid()->setFocus();
  // The same call as in the loop, but a mouse click does count as entering.
  screen.memoEdit()->setFocus(Qt::MouseFocusReason);
  EXPECT_TRUE(screen.memoMode());
  EXPECT_FALSE(screen.grid()->isEnabled());
  EXPECT_FALSE(screen.button(QStringLiteral("BitBtnAddDate"))->isEnabled());
  screen.memoEdit()->setPlainText(QStringLiteral("A\n\n  B  "));
  screen.button(QStringLiteral("BitBtnMemoOK"))->click();
  EXPECT_FALSE(screen.memoMode());
  EXPECT_TRUE(screen.grid()->isEnabled());
  // The summary drops the empty line, trims "  B  " and joins the rest with a comma. The slot
  // texts from SetUp() do not show up in it.
  EXPECT_EQ(daysOf(thisYear()), QStringList{today() + QStringLiteral("|A,B")});

  // A year never opened: its file is made, empty, and delete says so.
  ScriptedMessageBoxes boxes;
  // The boxes are scripted before this call, and the count of one below therefore also shows that
  // moving to the prior year brings up no message.
  screen.PriorYear();
  EXPECT_TRUE(QFile::exists(dataFolder() + u'/' + yearFile(thisYear() - 1)));
  screen.DeleteDate();
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].message, QStringLiteral("삭제할 자료가 없습니다.\r\r확인 후 다시 작업바랍니다."));

  // Adding 03.05 twice gives two days of that date.
  for (int i = 0; i < 2; ++i) {
    // Set anew in each turn and before AddDate(), since it serves one dialog, the next to open.
    // The cast relies on that dialog being the TFormDateAdd.
    onNextDialog([](QDialog& dialog) {
      auto& add = static_cast<TFormDateAdd&>(dialog);
      add.monthEdit()->setText(QStringLiteral("03"));
      add.dayEdit()->setText(QStringLiteral("05"));
      add.accept();
    });
    screen.AddDate();
  }
  const QString day = QStringLiteral("%1.03.05|").arg(thisYear() - 1);
  // daysOf() sorts but does not merge, so the two rows stay visible as two equal texts. Nothing
  // follows the bar because a new day has no summary yet.
  EXPECT_EQ(daysOf(thisYear() - 1), (QStringList{day, day}));

  // A day the year does not have is refused, the dialog staying; a single
  // digit is taken as the day it names.
  const struct {
    // The year decides about 02.29: refused for 2025, accepted for the leap year 2024.
    int year;
    const char* month;
    const char* day;
    bool accepted;
  } days[] = {{2025, "13", "13", false}, {2025, "02", "29", false}, {2024, "02", "29", true},
              {2025, "00", "10", false}, {2025, "4", "31", false}, {2025, "4", "3", true}};
  for (const auto& c : days) {
    SCOPED_TRACE(std::string(c.month) + "." + c.day);
    ScriptedMessageBoxes refusals;
    // A new dialog for each case, never shown. Its result is Rejected from the start, so a refusal
    // is proved by the message box counted below and not by the result alone.
    TFormDateAdd add(c.year);
    add.monthEdit()->setText(QString::fromLatin1(c.month));
    add.dayEdit()->setText(QString::fromLatin1(c.day));
    // The button is found by its caption and clicked, so the check behind it runs; accept() called
    // directly, as above, would not show that the button refuses.
    for (QPushButton* button : add.findChildren<QPushButton*>())
      if (button->text() == u"확인[F12]") button->click();
    EXPECT_EQ(add.result(), c.accepted ? QDialog::Accepted : QDialog::Rejected);
    EXPECT_EQ(refusals.shown().size(), c.accepted ? 0 : 1);
    // Month and day come back padded: "4" and "3" have to give five characters, as in 04.03.
    if (c.accepted) { EXPECT_EQ(add.monthDay().size(), 5); }
  }
  screen.close();
}

class FamilyDialogsTest : public PlannerFolderTest {};

// The seeker is added because the saved row also takes a telephone number and an address, which
// ReadSeekerLabel supplies. The owner's fields are set before show(), and New comes before the
// boxes are filled.
TEST_F(FamilyDialogsTest, AnniversaryDialogSavesTheRowAndItsLinesWithTheOwnersLabel) {
  addSeeker(7, QStringLiteral("홍길동"));
  TFormSLDays days;
  days.OwnerKey = QStringLiteral("M") + code(7);
  days.OwnerName = QStringLiteral("홍길동");
  days.OpenMaster = xOpenILM;
  days.MasterKeyField = QStringLiteral("ILM01");
  days.ReadLabel = ReadSeekerLabel;
  days.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&days));
  days.run(ScreenCommand::New);
  days.dateEdit()->setText(QStringLiteral("2010.05.05"));
  days.markEdit()->setText(QStringLiteral("양"));
  days.textEdit()->setText(QStringLiteral("결혼기념"));
  days.yearlyButton()->setChecked(true);
  days.run(ScreenCommand::Save);
  EXPECT_EQ(days.mode(), ScreenMode::Browse);
  // The line is posted in the year of the date itself, 2010, with the owner's name behind the text
  // in brackets.
  EXPECT_EQ(daysOf(2010), QStringList{"2010.05.05|(결혼기념)홍길동"});
  const auto rows = anniversariesAsPeerReads();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0]["SLDM11"], u"010-1234-0007");
  EXPECT_EQ(rows[0]["SLDM32"], u"서울시 강남구");

  ScriptedMessageBoxes boxes;
  // Delete asks first, so the yes has to be queued before the command runs.
  boxes.queueAnswers({true});
  days.run(ScreenCommand::Delete);
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].message, QStringLiteral("2010.05.05 / 결혼기념            \r\r확실히 삭제하겠습니까?"));
  // Once its last line is gone the day itself goes too, not just its text. This year's file is
  // checked as well because the anniversary was saved as yearly.
  EXPECT_EQ(daysOf(2010), QStringList{});
  EXPECT_EQ(daysOf(thisYear()), QStringList{});
  days.close();
}

// Columns 0, 1 and 2 of a row take the name, the relation and the birthday. The second row gets no
// relation and, in the end, no birthday.
TEST_F(FamilyDialogsTest, FamilyDialogSavesTheRowsTypedAndCloses) {
  TFormSLFam family;
  family.OwnerKey = QStringLiteral("M") + code(7);
  family.OwnerName = QStringLiteral("홍길동");
  family.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&family));
  family.field(0, 0)->setText(QStringLiteral("홍아들"));
  family.field(0, 1)->setText(QStringLiteral("장남"));
  family.field(0, 2)->setText(QStringLiteral("2001.03.04"));
  family.field(1, 0)->setText(QStringLiteral("홍딸"));
  {
    // An impossible birthday is refused, and nothing is written.
    ScriptedMessageBoxes refusal;
    family.field(1, 2)->setText(QStringLiteral("2010.13.32"));
    family.save();
    ASSERT_EQ(refusal.shown().size(), 1);
    EXPECT_TRUE(refusal.shown()[0].message.contains(u"2010.13.32"));
    EXPECT_TRUE(family.isVisible());
    // The first row was valid, yet it is not in the table either: one bad birthday holds back the
    // whole save.
    EXPECT_TRUE(rowsAsPeerReads("SLFAM.DBF", {"SLFAM02"}).isEmpty());
    family.field(1, 2)->setText(QString());
  }
  family.save();
  EXPECT_FALSE(family.isVisible());
  // The missing relation of the second row comes back as an empty text after the last bar.
  EXPECT_EQ(rowsAsPeerReads("SLFAM.DBF", {"SLFAM02", "SLFAM07", "SLFAM03"}),
            (QStringList{"+1|홍아들|장남", "+2|홍딸|"}));
  // The 2001 birthday is posted in the current year, with the relation and the owner's name, not
  // the child's. The row without a birthday posts nothing.
  EXPECT_EQ(daysOf(thisYear()), QStringList{QStringLiteral("%1.03.04|(생일기념/장남)홍길동").arg(thisYear())});
}

}  // namespace
