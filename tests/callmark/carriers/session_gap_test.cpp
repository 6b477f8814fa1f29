#include "tests/callmark/callmark_fixture.h"
#include "callmark/carriers/session_gap.h"
#include "foundation/tables/table_openers.h"
#include "platform/dbf/table.h"

#include <QFile>

#include <future>
#include <optional>

namespace {

class SessionGapTest : public CallmarkTest {
 protected:
  void SetUp() override {
    CallmarkTest::SetUp();
    QFile::remove(dataPath(QStringLiteral("SLCIDT.DBF")));
    dbf::Table::create(dataPath(QStringLiteral("SLCIDT.DBF")), findTableLayout(u"SLCIDT.DBF")->fields);
    // Oldest first: line A twice, then B, then rows of no line asked for.
    for (const auto& [line, time] : {std::pair{"A", "08:00"}, {"A", "09:30"}, {"B", "10:15"}, {"X", "11:00"},
                                     {"X", "11:05"}})
      addRow("SLCIDT.DBF", {{"CIDDATE", QStringLiteral("2024.03.04")},
                            {"CIDTIME", QLatin1String(time)},
                            {"CIDLINE", QLatin1String(line)}});
  }

  static LineTest onLine(const char* line) {
    return [line](const dbf::Table& row) { return row.text(u"CIDLINE").trimmed() == QLatin1String(line); };
  }
};

// Every line's newest call comes from one pass from the last row; a line
// whose newest call lies past the rows searched tells of none.
TEST_F(SessionGapTest, EachLinesNewestCallWithinTheRowsSearched) {
  struct Case {
    const char* name;
    qint64 mostRows;
    QStringList newest;  // per line A, B, C ("" for none)
  };
  const QList<Case> cases{
      {"all rows", kMostRowsSearchedForGaps, {"09:30", "10:15", ""}},
      {"the newest three", 3, {"", "10:15", ""}},
      {"the newest four", 4, {"09:30", "10:15", ""}},
  };
  dbf::Table log;
  xOpenSLCIDT(dataFolder(), log, false, false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QStringList found;
    for (const QDateTime& at : newestCallsOn(log, {onLine("A"), onLine("B"), onLine("C")}, c.mostRows))
      found << (at.isValid() ? at.toString(QStringLiteral("HH:mm")) : QString());
    EXPECT_EQ(found, c.newest);
  }
}

// A line whose account another program held until the login (as its mark
// told it then) tells of no newest call; one whose verdict never came, or
// came as no, tells as any line.
TEST_F(SessionGapTest, ALineHeldElsewhereUntilTheLoginTellsOfNoNewestCall) {
  const auto told = [](std::optional<bool> verdict) {
    std::promise<bool> promise;
    std::shared_future<bool> future = promise.get_future().share();
    if (verdict) promise.set_value(*verdict);
    return future;  // no verdict: the promise went without one
  };
  const struct {
    const char* what;
    std::shared_future<bool> heldElsewhere;
    QString newest;
  } cases[] = {
      {"held elsewhere", told(true), {}},
      {"held by none", told(false), QStringLiteral("09:30")},
      {"the watch went without a verdict", told(std::nullopt), QStringLiteral("09:30")},
      {"no login", std::shared_future<bool>(), QStringLiteral("09:30")},
  };
  dbf::Table log;
  xOpenSLCIDT(dataFolder(), log, false, false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QDateTime at = newestCallsOn(log, {unlessHeldElsewhere(c.heldElsewhere, onLine("A"))}).value(0);
    EXPECT_EQ(at.isValid() ? at.toString(QStringLiteral("HH:mm")) : QString(), c.newest);
  }
}

// The note names the time from the line's newest call to the login, only
// when there was a minute or more of it.
TEST(SessionGapNote, TellsOnlyOfAMinuteOrMoreBeforeTheLogin) {
  const QDateTime login = QDateTime::fromString(QStringLiteral("2024.03.04 10:05:30"), QStringLiteral("yyyy.MM.dd HH:mm:ss"));
  const struct {
    const char* what;
    QDateTime newest;
    QString duration;  // empty: no note
  } cases[] = {
      {"the login's own minute", login.addSecs(-30), {}},
      {"59 seconds before", login.addSecs(-59), {}},
      {"a minute before", login.addSecs(-60), QStringLiteral("1분")},
      {"two hours and five minutes before", login.addSecs(-(2 * 60 + 5) * 60), QStringLiteral("2시간 5분")},
      {"after the login", login.addSecs(60), {}},
      {"no call", QDateTime(), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString note = sessionGapNote(QStringLiteral("KT OPEN API"), c.newest, login);
    if (c.duration.isEmpty())
      EXPECT_TRUE(note.isEmpty()) << note.toStdString();
    else
      EXPECT_TRUE(note.contains(QStringLiteral(")까지 ") + c.duration + QStringLiteral(" 동안"))) << note.toStdString();
  }
}

}  // namespace
