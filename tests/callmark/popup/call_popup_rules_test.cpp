// The call pop-up's rules without its windows: the pane text, the steps of
// an announcement, the windows the auto-close question counts and spares,
// the big window's texts, picture keys and settings, and the poll's rule
// for new rows of the shared call log.
#include "tests/callmark/callmark_fixture.h"
#include "callmark/calls/call_log_tail.h"
#include "callmark/calls/call_recorder.h"
#include "callmark/popup/big_caller_text.h"
#include "callmark/popup/big_window_settings.h"
#include "callmark/popup/call_announcement.h"
#include "callmark/settings/caller_settings.h"

#include <QDir>
#include <QSet>

namespace {

using Step = AnnouncementStep;

// Takes the memo as a QString because it holds Korean text, while the one-letter codes go through
// Latin-1. The number, the date and the arrival at this PC are the same for each call; tests that
// need another number, a name or an arrival time set it on the returned copy.
CallPopup call(const char* purpose, const char* status, const QString& memo, const char* buffer = "") {
  CallPopup popup;
  popup.purpose = QLatin1String(purpose);
  popup.status = QLatin1String(status);
  popup.memo = memo;
  popup.bufferMark = QLatin1String(buffer);
  popup.number = QStringLiteral("0212345678");
  popup.dateTimeText = QStringLiteral("2024.03.04 09:15");
  popup.takenHere = true;
  return popup;
}

// The same call shown before its caller's lookup answered.
CallPopup notLookedUp(CallPopup popup) {
  // An empty memo alone reads as a caller the lookup did not find; this flag is what tells a
  // lookup still without an answer from that.
  popup.callerNotLookedUp = true;
  return popup;
}

// The same call as another PC's, found by the poll.
CallPopup polled(CallPopup popup) {
  // Among the announcement steps this costs the call only NotifyAway, as the table of steps below
  // expects.
  popup.takenHere = false;
  return popup;
}

// The pane takes 09:15 from the end of dateTimeText and pads a Seoul area code to four places, so
// 0212345678 becomes "02  -1234-5678", while 01012345678 becomes "010-1234-5678". Status S changes
// both the label and the closing sentence. The calls of purpose D show dashes whether their number
// is empty, "?" or a text.
TEST(CallPaneText, TellsTheNumberTheTimeAndTheMemoOrThatTheCallerIsUnknown) {
  const QString memo = QStringLiteral("고객성명 : 홍길동");
  struct Case {
    CallPopup popup;
    const char* number;
    QString expected;
  } cases[] = {
      {call("C", "T", memo), "0212345678", QStringLiteral(" 수신번호 : 02  -1234-5678  ( 09:15 )\r\n\r\n") + memo},
      {call("C", "T", {}), "0212345678",
       QStringLiteral(" 수신번호 : 02  -1234-5678  ( 09:15 )\r\n\r\n 등록 안된 곳에서 전화가 걸려왔습니다.")},
      {call("C", "S", {}), "01012345678",
       QStringLiteral(" 문자수신 : 010-1234-5678  ( 09:15 )\r\n\r\n 등록 안된 곳에서 문자가 왔습니다.")},
      // The customer tables never answered: nothing is said of the caller.
      {notLookedUp(call("C", "T", {})), "0212345678", QStringLiteral(" 수신번호 : 02  -1234-5678  ( 09:15 )\r\n\r\n")},
      {call("D", "T", memo), "", QStringLiteral(" 발신자표시제한 : ---------  ( 09:15 )\r\n\r\n") + memo},
      {call("D", "T", memo), "?", QStringLiteral(" 발신자표시제한 : ---------  ( 09:15 )\r\n\r\n") + memo},
      {call("D", "T", memo), "발신자표시제한", QStringLiteral(" 발신자표시제한 : ---------  ( 09:15 )\r\n\r\n") + memo},
  };
  for (Case& c : cases) {
    // Replaces the number call() filled in. The array is not const for this reason, and UTF-8 is
    // needed because one of the numbers is Korean text.
    c.popup.number = QString::fromUtf8(c.number);
    EXPECT_EQ(callPaneText(c.popup), c.expected) << c.number;
  }
}

// The steps are compared as lists, so a right set in a wrong order fails too. Purpose C with
// status T is the announced kind; mark B, status S or purpose D each give an empty list even with
// every option on.
TEST(AnnouncementSteps, OnlyANewCallNotMarkedBIsAnnouncedInTheStepsOrder) {
  CallerSettings defaults;
  CallerSettings everything;
  // These three options are off by default, which is why the first case expects only three steps
  // although its caller is known and the call was taken here.
  everything.autoClose = everything.bigWindow = everything.awayNotifier = true;
  const QString memo = QStringLiteral("고객성명 : 홍길동");
  struct Case {
    const char* what;
    CallPopup popup;
    // A reference, so the settings objects must be declared before the table and outlive it.
    const CallerSettings& settings;
    QList<Step> steps;
  } cases[] = {
      {"a known caller, default settings", call("C", "T", memo), defaults,
       {Step::BringForward, Step::AlternateColour, Step::ShowOnStrip}},
      {"every option on, a known caller", call("C", "T", memo), everything,
       {Step::BringForward, Step::AlternateColour, Step::OfferAutoClose, Step::ShowBigWindow, Step::NotifyAway,
        Step::ShowOnStrip}},
      {"every option on, an unknown caller: no auto-close", call("C", "T", {}), everything,
       {Step::BringForward, Step::AlternateColour, Step::ShowBigWindow, Step::NotifyAway, Step::ShowOnStrip}},
      {"another PC's call: announced, its away notice that PC's", polled(call("C", "T", memo)), everything,
       {Step::BringForward, Step::AlternateColour, Step::OfferAutoClose, Step::ShowBigWindow, Step::ShowOnStrip}},
      {"a call marked B: logged only", call("C", "T", memo, "B"), everything, {}},
      {"a text message", call("C", "S", memo), everything, {}},
      {"a row shown again", call("D", "T", memo), everything, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(announcementSteps(c.popup, c.settings), c.steps) << c.what;

  // Switching off the three options that are on by default leaves no step at all: a call that
  // qualifies for an announcement still gets only what the settings ask for.
  CallerSettings quiet;
  quiet.bringForward = quiet.alternateColour = quiet.lastCallOnStrip = false;
  EXPECT_TRUE(announcementSteps(call("C", "T", memo), quiet).isEmpty());
}

// A call announced after it waited (an outage, a window held) sends its
// away notice only while it is younger than the limit; an older one is
// named instead.
TEST(AnnouncementSteps, AnAwayNoticeOlderThanTheLimitIsNamedNotSent) {
  // The current time is handed in, so the limit can be tested to the second without the real
  // clock.
  const QDateTime now(QDate(2024, 3, 4), QTime(9, 30));
  CallPopup late = call("C", "T", {});
  late.displayedNumber = QStringLiteral("02  -1234-5678");
  late.name = QStringLiteral("홍길동");
  const struct {
    const char* what;
    QDateTime arrived;
    bool named;
  } cases[] = {
      {"at the limit", now.addSecs(-10 * 60), false},
      {"a second past it", now.addSecs(-10 * 60 - 1), true},
      {"an arrival not known (a call of an earlier version's spool)", QDateTime(), false},
  };
  // An empty text means the notice is not late. With a limit of 10 minutes, 600 seconds still
  // passes and 601 does not; an invalid arrival time counts as not late, since no age can be
  // worked out from it.
  for (const auto& c : cases) {
    late.arrivedAt = c.arrived;
    EXPECT_EQ(lateAwayNotice(late, now, 10).isEmpty(), !c.named) << c.what;
  }
  // Eleven minutes before 09:30 is 09:19:00, the time the text must name. The call's dateTimeText
  // says 09:15, so the expected text also shows that the arrival time is used and not the logged
  // one.
  late.arrivedAt = now.addSecs(-11 * 60);
  EXPECT_EQ(lateAwayNotice(late, now, 10),
            QStringLiteral("10분이 넘게 지난 전화라 알림이 문자를 보내지 않았습니다: 09:19:00 02  -1234-5678 홍길동"));
}

// The away notice names the caller, says an unregistered number called
// only when the lookup found nothing, and gives the number alone for a call
// shown before its caller's lookup answered.
TEST(AnnouncementSteps, TheAwayNoticeClaimsNoUnknownCallerBeforeTheLookupAnswered) {
  // Keeps name and memo in step, as a found caller has both and an unfound one neither. The last
  // two cases below therefore differ only in callerNotLookedUp, which alone decides between the
  // sentence about an unregistered number and the bare number.
  const auto from = [](CallPopup popup) {
    popup.displayedNumber = QStringLiteral("031 -777-0000");
    popup.name = popup.memo.isEmpty() ? QString() : QStringLiteral("김구직");
    return popup;
  };
  const struct {
    const char* what;
    CallPopup popup;
    QString message;
  } cases[] = {
      {"a known caller", from(call("C", "T", QStringLiteral("고객성명 : 김구직"))), QStringLiteral("김구직")},
      {"a number the lookup did not find", from(call("C", "T", {})),
       QStringLiteral("등록 안된 곳에서 전화가 걸려왔습니다 [알림이]")},
      {"the lookup late", from(notLookedUp(call("C", "T", {}))), QStringLiteral("031 -777-0000")},
  };
  for (const auto& c : cases) EXPECT_EQ(awayNoticeText(c.popup), c.message) << c.what;
}

// The two answers are independent: TFormSLCallerMain counts as work and is still spared, while the
// settings and big windows count and are not spared. A window with an empty or blank name counts
// as work but is left open.
TEST(AutoCloseWindows, TheMainStripIsNoWorkAndTheCallWindowsStayOpen) {
  struct Case {
    const char* name;
    bool work;
    bool spared;
  } cases[] = {
      {"TFormMainCallmark", false, true}, {"FormMain", false, true},          {"TFormSLCallerMain", true, true},
      {"TFormSLCallerYN", true, true},    {"", true, true},                   {"  ", true, true},
      {"TFormIKSupMain", true, false},    {"TFormSLCallerSet", true, false},  {"TFormSLCallerBig", true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(countsAsWork(QString::fromLatin1(c.name)), c.work) << c.name;
    EXPECT_EQ(sparedByAutoClose(QString::fromLatin1(c.name)), c.spared) << c.name;
  }
}

// Each label looked for is eight bytes wide when a Hangul syllable counts as two: four syllables
// in 고객성명, or three and two spaces in 업 체 명. What follows on the line loses its colons and outer
// blanks, so "고객성명:홍:길동" gives 홍길동. A phone number in brackets after the name goes, but the
// brackets of (주) stay.
TEST(BigCallerText, TheNameStartsEightBytesAfterItsLabel) {
  struct Case {
    const char* details;
    const char* name;
  } cases[] = {
      {"고객성명 : 홍길동\r\n고객정보 : 구직 / 여\r\n", "홍길동"},
      {"업 체 명 : (주)한빛 \r\n대 표 자 : 김대표", "(주)한빛"},
      {"고 객 명: 김구직", "김구직"},
      // The first label of the list wins over an earlier line.
      {"업 체 명 : 회사\r\n고객성명 : 사람", "사람"},
      {"고객성명:홍:길동", "홍길동"},
      // The lookup's texts of a job seeker and a job offer.
      {" 관리번호 : 7\r\n 구직자명 : 김구직\r\n 전화번호 : 031-777-0000", "김구직"},
      {" 관리번호 : 56\r\n 구인자명 : 한빛상사 (010-1234-5678)\r\n", "한빛상사"},
      {"전화번호 : 02-123-4567", ""},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(callerNameIn(QString::fromUtf8(c.details)), QString::fromUtf8(c.name)) << c.details;
  // The customer line keeps its slashes and ends at the line break, which is not part of the
  // result.
  EXPECT_EQ(customerLineIn(QStringLiteral("고객성명 : 홍길동\r\n고객정보 : 구직 / 여 / 42세\r\n")),
            QStringLiteral("구직 / 여 / 42세"));
}

TEST(BigCallerText, TheAddressBoxDecidesBetweenTheAddressAndAnEmptyFirstLine) {
  const QString details = QStringLiteral("고객성명 : 홍길동\r\n고객정보 : 구직");
  BigCallerLines lines{QStringLiteral(" 02  -1234-5678 "), details, QStringLiteral(" 서울 중구 "), false, false};
  // Without the address the text opens with an empty line; with it that line goes and the address
  // comes last. The blanks around the number and the address are trimmed.
  EXPECT_EQ(bigCallerText(lines), QStringLiteral("\n02  -1234-5678\n홍길동"));
  lines.showCustomerLine = true;
  lines.showAddress = true;
  EXPECT_EQ(bigCallerText(lines), QStringLiteral("02  -1234-5678\n홍길동\n구직\n서울 중구"));
  lines = {QStringLiteral("발신자표시제한"), QString(), QString(), false, false};
  // With no details the name is empty, but its line break stays, so the number keeps its place on
  // the second line.
  EXPECT_EQ(bigCallerText(lines), QStringLiteral("\n발신자표시제한\n"));
}

TEST(CallerPictureKey, CompaniesAndOffersTakeTheirOwnKeySeekersFallBackToP) {
  // Seeker 7 has a picture under the plain code and seeker 8 only under P8, so the two show both
  // ways of finding one. Seeker 9 has neither and gets the plain key 9.
  const QSet<QString> pictures{QStringLiteral("7"), QStringLiteral("P8")};
  const auto has = [&pictures](const QString& key) { return pictures.contains(key); };
  struct Case {
    const char* mode;
    const char* code;
    const char* key;
  } cases[] = {
      {"C", "    12", "C12"}, {"Y", "5", "Y5"},  {"M", "7", "7"},   {"M", "8", "P8"},
      {"P", "9", "9"},       {"M", "", ""},     {"M", "../x", ""}, {"C", "1/2", ""},
      {"M", "12345678901", ""},
  };
  // The keys C12 and Y5 come back although the set lacks them: only seekers are looked up here.
  // Blanks before a code are dropped, and an empty code, one with other characters than digits or
  // one of eleven digits gives an empty key.
  for (const Case& c : cases)
    EXPECT_EQ(callerPictureKey(QLatin1String(c.mode), QLatin1String(c.code), has), QLatin1String(c.key))
        << c.mode << c.code;
}

// The size is cut to the available area first and the place moved after it. A stored 900,700 of
// 800x600 on 1280x1024 moves to 1280-800=480 and 1024-600=424; a height of 1500 becomes 1024,
// which leaves only 0 for the top.
TEST(ClampToScreen, AStoredPlaceBeyondTheScreenComesBackOnIt) {
  const QRect screen(0, 0, 1280, 1024);
  const QRect belowPanel(0, 28, 1280, 996);  // a panel along the top edge
  // Left, top, right, bottom. The placed rectangle is the window's inside, so a stored 10,10
  // becomes 10+1=11 and 10+21=31, and an 800x600 area leaves 798x578.
  const QMargins frame(1, 21, 1, 1);  // a title bar and thin borders
  struct Case {
    QRect stored;
    QRect available;
    QRect placed;
    // Cases that leave this out get zero margins, so there the inside and the whole window are the
    // same.
    QMargins frame;
  } cases[] = {
      {{10, 10, 800, 600}, screen, {10, 10, 800, 600}},
      {{-5, -20, 800, 600}, screen, {0, 0, 800, 600}},
      {{100, 200, 800, 1500}, screen, {100, 0, 800, 1024}},
      {{300, 50, 2000, 600}, screen, {0, 50, 1280, 600}},
      {{10, 10, 800, 600}, belowPanel, {10, 28, 800, 600}},
      {{900, 700, 800, 600}, screen, {480, 424, 800, 600}},
      // The frame's top-left is stored; the title bar stays on the screen.
      {{10, 10, 800, 600}, screen, {11, 31, 800, 600}, frame},
      {{-5, -20, 800, 600}, screen, {1, 21, 800, 600}, frame},
      {{0, 0, 800, 600}, QRect(0, 0, 800, 600), {1, 21, 798, 578}, frame},
      {{900, 700, 800, 600}, belowPanel, {479, 423, 800, 600}, frame},
  };
  for (const Case& c : cases)
    EXPECT_EQ(clampToScreen(c.stored, c.available, c.frame), c.placed) << c.stored.x() << "," << c.stored.y();
}

class BigWindowSettingsTest : public CallmarkTest {};

TEST_F(BigWindowSettingsTest, DefaultsWithoutAFileAndEveryKeyBackAfterAWrite) {
  const BigWindowSettings defaults = readBigWindowSettings(dataFolder());
  EXPECT_FALSE(defaults.showClock);
  EXPECT_EQ(defaults.callerFont, QStringLiteral("굴림체"));
  EXPECT_EQ(defaults.callerSize, 36);
  EXPECT_EQ(defaults.geometry, QRect(10, 10, 800, 600));

  BigWindowSettings changed;
  // Only two of the four switches are set, so the check after reading also catches a switch
  // written under another one's key.
  changed.showCustomerLine = changed.showPicture = true;
  changed.clockFont = QStringLiteral("돋움");
  changed.clockSize = 20;
  changed.geometry = QRect(30, 40, 900, 700);
  writeBigWindowSettings(dataFolder(), changed);
  const BigWindowSettings read = readBigWindowSettings(dataFolder());
  EXPECT_TRUE(read.showCustomerLine && read.showPicture && !read.showAddress && !read.showClock);
  EXPECT_EQ(read.clockFont, QStringLiteral("돋움"));
  EXPECT_EQ(read.clockSize, 20);
  EXPECT_EQ(read.geometry, QRect(30, 40, 900, 700));
  const QString file = bigWindowSettingsFile(dataFolder());
  EXPECT_TRUE(file.endsWith(QStringLiteral("/LOG/SLCALLER.INI")));
  writeFile(file, QStringLiteral("[big]\r\nformwidth=abc\r\nFormHeight=1500\r\n"));
  // A width that is not a number falls back to the default 800, and so do the missing left and top
  // to 10. The height of 1500 comes back as stored: reading does not fit it to a screen.
  EXPECT_EQ(readBigWindowSettings(dataFolder()).geometry, QRect(10, 10, 800, 1500));
}

class NewLogRowsTest : public CallmarkTest {};

// Rows appended with an older time are as new as any; deleted rows are
// passed over; a smaller count only moves the last seen count.
TEST_F(NewLogRowsTest, RowsPastTheLastSeenCountInRecordOrder) {
  createCallerTables();
  const auto row = [](const char* date, const char* time) {
    return addRow("SLCIDT.DBF", {{"CIDDATE", QLatin1String(date)}, {"CIDTIME", QLatin1String(time)}});
  };
  // Record 1 is in the log before the tail first counts it, so it must never be reported as new.
  row("2024.03.04", "10:00");
  dbf::Table log;
  log.setTableName(dataPath(QStringLiteral("SLCIDT.DBF")));
  log.open();
  CallLogTail tail;
  // One round of the poll: the new rows are fetched first and reported as shown after that. The
  // count is checked only after both calls.
  const auto take = [&] {
    const QList<qint64> rows = tail.newRecords(log);
    tail.shown();
    return rows;
  };
  tail.rememberCount(log);
  EXPECT_TRUE(take().isEmpty());

  row("2024.03.04", "10:05");
  row("2024.03.01", "08:00");  // from a box's memory
  // Record 4. Its number is kept so that it can be deleted below, between two rows that stay.
  const qint64 deleted = row("2024.03.04", "10:06");
  row("2024.03.04", "10:07");
  {
    // A second opening of the same file stands for another PC. The record is locked before the
    // change and committed before the lock is released; the scope ends this opening before the
    // next round.
    dbf::Table other;
    other.setTableName(dataPath(QStringLiteral("SLCIDT.DBF")));
    other.open();
    other.go(deleted);
    other.lockRecord();
    other.deleteRecord();
    other.commit();
    other.unlockRecord();
  }
  // Record order, not time order: record 3 is three days older than record 2 and still follows it.
  EXPECT_EQ(take(), (QList<qint64>{2, 3, 5}));
  // The deleted record 4 is counted too, since the count is of records in the file and not of rows
  // shown.
  EXPECT_EQ(tail.lastSeenCount(), 5);
  EXPECT_TRUE(take().isEmpty());

  tail.setLastSeenCount(9);  // rows removed elsewhere since
  EXPECT_TRUE(take().isEmpty());
  // The count comes down to the file's 5 records. Kept at 9, it would make the next rows appended,
  // from record 6 on, pass as already seen.
  EXPECT_EQ(tail.lastSeenCount(), 5);
}

}  // namespace
