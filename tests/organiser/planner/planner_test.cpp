// The year planner without windows: the order of the time entries, the day
// memo and its summary, posting whole lines, the monthly event and the
// yearly copy, over year files read back through python3-dbf.
#include "organiser/planner/planner_events.h"
#include "organiser/planner/planner_memo.h"
#include "organiser/anniversaries/anniversary_dates.h"
#include "organiser/planner/planner_posting.h"
#include "organiser/planner/year_file.h"
#include "foundation/routines/lunar_calendar.h"

#include "tests/organiser/planner/planner_fixture.h"

namespace {

// The time of an empty slot, made a QString once so that it can be compared with the slots' times.
const QString kBlank = QString::fromUtf16(kBlankSlotTime);

// Puts the given pairs into the first slots and leaves the others blank, so orderedSlots() gets a
// list of full length. The list must not be longer than kPlannerSlots. Times are plain ASCII;
// texts are UTF-8 because they are Korean.
QList<PlannerSlot> slotsOf(const QList<std::pair<const char*, const char*>>& filled) {
  QList<PlannerSlot> entries(kPlannerSlots, PlannerSlot{kBlank, QString()});
  for (qsizetype i = 0; i < filled.size(); ++i)
    entries[i] = {QString::fromLatin1(filled[i].first), QString::fromUtf8(filled[i].second)};
  return entries;
}

TEST(PlannerSlots, TimedSlotsComeFirstInOrderAndFocusFollowsTheTimeLeft) {
  struct Case {
    const char* what;
    QList<std::pair<const char*, const char*>> entries;
    QStringList times;  // the first entries after ordering
    // Runs parallel to times: the loop reads both with the same index, so the two lists need the
    // same length.
    QStringList texts;
    const char* left;   // the time of the box left
    int focus;          // the slot that takes the focus; -1 none
  };
  // In the first case 14:00 starts in slot 0 and ends in slot 2, and the focus with it. In the
  // second the box left was blank, so the first blank slot, 1, is meant. In the third no slot
  // holds 12:00, which gives -1.
  const Case cases[] = {
      {"times out of order, a gap",
       {{"14:00", "회의"}, {"09:30", "상담"}, {"  :  ", ""}, {"  :  ", ""}, {"10:00", "면접"}},
       {"09:30", "10:00", "14:00", kBlank},
       {"상담", "면접", "회의", ""},
       "14:00",
       2},
      {"a text without a time goes after the timed ones",
       {{"  :  ", "메모"}, {"08:00", "출근"}},
       {"08:00", kBlank},
       {"출근", "메모"},
       "  :  ",
       1},
      {"a time no slot holds any more", {{"11:00", "가"}}, {"11:00"}, {"가"}, "12:00", -1},
  };
  for (const Case& c : cases) {
    const QList<PlannerSlot> ordered = orderedSlots(slotsOf(c.entries));
    // Compares just the leading slots that a case lists; what comes after them is not checked.
    for (qsizetype i = 0; i < c.times.size(); ++i) {
      EXPECT_EQ(ordered[i].time, c.times[i]) << c.what << " slot " << i;
      EXPECT_EQ(ordered[i].text, c.texts[i]) << c.what << " slot " << i;
    }
    EXPECT_EQ(slotOfTime(ordered, QString::fromLatin1(c.left)), c.focus) << c.what;
  }
}

TEST(PlannerMemo, SummaryAndWholeLines) {
  // The blank line vanishes instead of leaving an empty place between commas, and the blanks
  // around B are trimmed.
  EXPECT_EQ(plannerMemoSummary(QStringLiteral("A\r\n\r\n  B  ")), u"A,B");
  const QString longer = QStringLiteral("(생일)홍길동");
  struct Case {
    // Both results start from memo: with is the memo after posting line, without is the memo after
    // removing it. Neither is built on the other.
    QString memo, line, with, without;
  };
  const Case cases[] = {
      // A line inside a longer line of another customer is left whole.
      {longer, QStringLiteral("생일"), longer + QStringLiteral("\r\n생일"), longer},
      // Posting again moves the line to the end, once.
      {QStringLiteral("가\r\n나\r\n다"), QStringLiteral("나"), QStringLiteral("가\r\n다\r\n나"), QStringLiteral("가\r\n다")},
      // Letter case does not matter; an empty line is neither posted nor removed.
      {QStringLiteral("Abc\r\nx"), QStringLiteral("ABC"), QStringLiteral("x\r\nABC"), QStringLiteral("x")},
      {QStringLiteral("가\r\n\r\n나"), QString(), QStringLiteral("가\r\n\r\n나"), QStringLiteral("가\r\n\r\n나")},
  };
  for (const Case& c : cases) {
    // Posting removes an equal line first and then appends. "Abc", "x" with "ABC" therefore gives
    // "x", "ABC", in the spelling posted last.
    EXPECT_EQ(plannerMemoWith(c.memo, c.line), c.with) << c.line.toStdString();
    EXPECT_EQ(plannerMemoWithout(c.memo, c.line), c.without) << c.line.toStdString();
  }
  // A date mask with no digits counts as empty, so no slash part appears inside the brackets, and
  // the blanks around the text are trimmed.
  EXPECT_EQ(anniversaryPlannerLine(QStringLiteral(" 결혼 "), QStringLiteral("    .  .  "), QStringLiteral("김")),
            u"(결혼)김");
  // Without a customer name the line is the bare text, and the second argument is dropped. With a
  // name, as in the next check, it follows the slash.
  EXPECT_EQ(eventPlannerLine(QStringLiteral("삼일절"), QStringLiteral("국경일"), QString()), u"삼일절");
  EXPECT_EQ(eventPlannerLine(QStringLiteral("생일"), QStringLiteral("처"), QStringLiteral("이")), u"(생일/처)이");
}

class PlannerEventsTest : public PlannerFolderTest {};

TEST_F(PlannerEventsTest, MonthlyEventTakesEachMonthsLastDayForDay32AndPostsOnce) {
  // The day 15 is valid here, so the refusal comes from the text, which is nothing but blanks.
  EXPECT_FALSE(monthlyEventRefusal(QStringLiteral("15"), QStringLiteral("  ")).isEmpty());
  // The day needs two digits: "1" is refused although it could name a day, and 33 lies just past
  // the highest value allowed.
  for (const char* day : {"00", "33", "", "1", "ab"})
    EXPECT_FALSE(monthlyEventRefusal(QString::fromLatin1(day), QStringLiteral("월례회")).isEmpty()) << day;
  // 32 is no day of any month; it is accepted as the sign for the last one.
  EXPECT_TRUE(monthlyEventRefusal(QStringLiteral("32"), QStringLiteral("월례회")).isEmpty());

  // A leap year and a common year, so that February ends once on the 29th and once on the 28th.
  for (const int year : {2024, 2023}) {
    dbf::Table file;
    openYearFile(dataFolder(), file, year);
    postMonthlyEvent(file, year, QStringLiteral("32"), QStringLiteral(" 월말정산 "));
    // The same event without the blanks around it. It has to count as equal to the first, or each
    // memo would hold the line twice.
    postMonthlyEvent(file, year, QStringLiteral("32"), QStringLiteral("월말정산"));
    file.close();
    const QStringList days = daysOf(year);
    ASSERT_EQ(days.size(), 12) << year;
    // daysOf() sorts by date, so with one day a month index 1 is February and index 3 is April.
    EXPECT_EQ(days[1], QStringLiteral("%1.02.%2|월말정산").arg(year).arg(year == 2024 ? 29 : 28));
    EXPECT_EQ(days[3], QStringLiteral("%1.04.30|월말정산").arg(year));
    // The whole memo is compared, so a second copy of the line would fail here even though the
    // count of days stayed at 12.
    EXPECT_EQ(memoOn(QStringLiteral("%1.12.31").arg(year)), u"월말정산");
  }
}

TEST_F(PlannerEventsTest, YearlyCopyRunTwiceEqualsOnceAndSkipsWhatItCannotConvert) {
  // A row without a customer name; it is expected below as the bare text, while the next row gets
  // brackets, relation and name.
  addRow("SLMS.DBF", {{"SLMS02M", "03.01"}, {"SLMS03", "양"}, {"SLMS04", "삼일절"}, {"SLMS05", "Y"}});
  addRow("SLMS.DBF", {{"SLMS02M", "05.05"}, {"SLMS03", "양"}, {"SLMS04", "생일"}, {"SLMS05", "Y"},
                      {"SLMS06", "홍길동"}, {"SLMS08", "장남"}});
  addRow("SLMS.DBF", {{"SLMS02M", "05.05"}, {"SLMS03", "양"}, {"SLMS04", "일회"}, {"SLMS05", "N"},
                      {"SLMS06", "김"}});
  // The lunar new year: 2024.02.10. Lunar 2024.12.29 falls in 2025, so the
  // copy takes lunar 2023.12.29: 2024.02.08.
  addRow("SLMS.DBF", {{"SLMS02M", "01.01"}, {"SLMS03", "음"}, {"SLMS04", "설날"}, {"SLMS05", "Y"}});
  addRow("SLMS.DBF", {{"SLMS02M", "12.29"}, {"SLMS03", "음"}, {"SLMS04", "그믐"}, {"SLMS05", "Y"}});
  // There is no month 13, so this row cannot be converted. It is the one that the copy counts in
  // its result.
  addRow("SLMS.DBF", {{"SLMS02M", "13.01"}, {"SLMS03", "음"}, {"SLMS04", "없는날"}, {"SLMS05", "Y"}});

  dbf::Table anniversaries, file;
  xOpenSLMS(dataFolder(), anniversaries, true, false);
  openYearFile(dataFolder(), file, 2024);
  // The result is the number of rows that could not be converted, not of those posted. The row
  // marked N is passed over without being counted.
  EXPECT_EQ(copyYearlyEvents(anniversaries, file, 2024), 1);
  const QStringList once = daysOf(2024);
  // The second run meets its own lines. It reports the same one failure and must leave the days as
  // the first run did.
  EXPECT_EQ(copyYearlyEvents(anniversaries, file, 2024), 1);
  file.close();
  EXPECT_EQ(daysOf(2024), once);
  EXPECT_EQ(once, (QStringList{"2024.02.08|그믐", "2024.02.10|설날", "2024.03.01|삼일절", "2024.05.05|(생일/장남)홍길동"}));
}

TEST_F(PlannerEventsTest, PostedTextLeavesALongerLineThatHoldsItWhole) {
  dbf::Table file;
  openYearFile(dataFolder(), file, 2026);
  // With a customer name the text is wrapped into "(어린이날)홍길동"; the next call posts the same text
  // bare.
  PostEvent(file, QStringLiteral("2026.05.05"), plannerLunarOf(QStringLiteral("2026.05.05")), QString(),
            QStringLiteral("홍길동"), QStringLiteral("어린이날"));
  PostEvent(file, QStringLiteral("2026.05.05"), QString(), QString(), QString(), QStringLiteral("어린이날"));
  file.close();
  // Both lines remain. If posting looked for the text anywhere in a line, the second call would
  // have removed the first line, which contains it.
  EXPECT_EQ(memoOn(QStringLiteral("2026.05.05")), u"(어린이날)홍길동\r\n어린이날");
  EXPECT_EQ(daysOf(2026), QStringList{"2026.05.05|(어린이날)홍길동,어린이날"});
}

TEST_F(PlannerEventsTest, DaysThatAYearLacksFallOnTheLastDayItHas) {
  // 29 February in a common year, and lunar 12.30 in 2026 of a lunar
  // 2025.12 of 29 days (lunar new year's day 2026.02.17).
  addRow("SLMS.DBF", {{"SLMS02M", "02.29"}, {"SLMS03", "양"}, {"SLMS04", "윤일"}, {"SLMS05", "Y"}});
  // Lunar 12.30 of 2025 would be the day after its 29th, which is already the new year, so it is
  // moved back to 2026.02.16.
  addRow("SLMS.DBF", {{"SLMS02M", "12.30"}, {"SLMS03", "음"}, {"SLMS04", "섣달"}, {"SLMS05", "Y"}});
  dbf::Table anniversaries, file;
  xOpenSLMS(dataFolder(), anniversaries, true, false);
  openYearFile(dataFolder(), file, 2026);
  // Moving a day back to the last one available is no failure, so neither row is counted.
  EXPECT_EQ(copyYearlyEvents(anniversaries, file, 2026), 0);
  ASSERT_TRUE(seekPlannerDay(file, QStringLiteral("2026.02.16")));
  // The day carries the lunar date it really has, 12.29, and not the 12.30 written in the row.
  EXPECT_EQ(file.text(u"LUNAR").trimmed(), QStringLiteral("2025.12.29"));
  file.close();
  // A customer's yearly birthday of 2000.02.29, posted into 2026.
  PostYearlyToPlanner(dataFolder(), QStringLiteral("A"), 2026, QStringLiteral("2000.02.29"), QStringLiteral("생일"),
                      QString(), QStringLiteral("홍길동"), QStringLiteral("양"));
  // The birthday of 02.29 joins the day that the copy had already made for 02.28, so there is one
  // row with two lines.
  EXPECT_EQ(daysOf(2026), (QStringList{"2026.02.16|섣달", "2026.02.28|윤일,(생일)홍길동"}));
  openYearFile(dataFolder(), file, 2026);
  ASSERT_TRUE(seekPlannerDay(file, QStringLiteral("2026.02.28")));
  // The lunar date has to belong to 02.28, the day used; 02.29 does not exist in 2026 and would
  // have none.
  EXPECT_NE(file.text(u"LUNAR").trimmed(), QString::fromUtf16(kNoLunarDate));
  file.close();
  // The same arguments with D instead of A take the line away again. It has to find 02.28 from
  // 02.29 by the same rule as the posting; the day stays because another line is left.
  PostYearlyToPlanner(dataFolder(), QStringLiteral("D"), 2026, QStringLiteral("2000.02.29"), QStringLiteral("생일"),
                      QString(), QStringLiteral("홍길동"), QStringLiteral("양"));
  EXPECT_EQ(daysOf(2026), (QStringList{"2026.02.16|섣달", "2026.02.28|윤일"}));
}

// A customer's lunar 12.30 is listed for 2026 on 2026.02.16 (lunar
// 2025.12.29); its yearly copy goes there, not to the day lunar 2026.12.30
// falls on in 2027, and goes away from there.
TEST_F(PlannerEventsTest, AYearlyLunarAnniversaryIsPostedOnTheDayTheListShows) {
  // The date comes from the function behind the list, so the test ties posting to listing instead
  // of checking each against its own number.
  const AnniversaryDates listed =
      anniversaryDatesIn(2026, QStringLiteral("1990.12.30"), QStringLiteral("음"), QStringLiteral("Y"));
  ASSERT_EQ(listed.solar, QStringLiteral("2026.02.16"));
  PostYearlyToPlanner(dataFolder(), QStringLiteral("A"), 2026, QStringLiteral("1990.12.30"), QStringLiteral("제사"),
                      QString(), QStringLiteral("홍길동"), QStringLiteral("음"));
  EXPECT_EQ(daysOf(2026), QStringList{"2026.02.16|(제사)홍길동"});
  // daysOf() also returns an empty list when the file is missing, so this holds whether or not a
  // file for 2027 was made.
  EXPECT_EQ(daysOf(2027), QStringList());
  PostYearlyToPlanner(dataFolder(), QStringLiteral("D"), 2026, QStringLiteral("1990.12.30"), QStringLiteral("제사"),
                      QString(), QStringLiteral("홍길동"), QStringLiteral("음"));
  // The line was the day's last one, so the day disappears with it.
  EXPECT_EQ(daysOf(2026), QStringList());
}

// A year's planner holds that year's days only: lunar 11.25 falls on
// 2024.12.25 (lunar 2024) and in January 2026 (lunar 2025), neither in 2025.
TEST_F(PlannerEventsTest, TheYearlyCopyPostsNoDayOfAnotherYear) {
  addRow("SLMS.DBF", {{"SLMS02M", "11.25"}, {"SLMS03", "음"}, {"SLMS04", "동지모임"}, {"SLMS05", "Y"}});
  dbf::Table anniversaries, file;
  xOpenSLMS(dataFolder(), anniversaries, true, false);
  openYearFile(dataFolder(), file, 2025);
  // The row is skipped, not failed: lunar 11.25 is a valid date that merely falls outside 2025.
  // Compare the 13.01 row above, which is counted.
  EXPECT_EQ(copyYearlyEvents(anniversaries, file, 2025), 0);
  file.close();
  EXPECT_EQ(daysOf(2025), QStringList());
}

}  // namespace
