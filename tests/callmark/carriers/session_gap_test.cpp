#include "tests/callmark/callmark_fixture.h"
#include "callmark/carriers/session_gap.h"
#include "foundation/tables/table_openers.h"
#include "platform/dbf/table.h"

#include <QFile>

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

}  // namespace
