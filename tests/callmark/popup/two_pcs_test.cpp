// Two PCs running callmark on one data folder, each a process of its own
// (tests/callmark/peers/callmark_pc.cpp): whatever the order in which they
// log and poll, both grids end holding every call of the log once, in the
// log's order.
#include "tests/callmark/callmark_fixture.h"
#include "tests/callmark/callmark_pc_process.h"

#include <memory>

namespace {

class TwoPcsTest : public CallmarkTest {
 protected:
  void SetUp() override {
    CallmarkTest::SetUp();
    createCallerTables();
    writeFile(home() + QStringLiteral("LOG/SLCALLER.INI"), QStringLiteral("[SET]\r\nCIDIS=5\r\nCIDP1=N\r\n"));
  }

  // The log's numbers in record order, as the grid writes them.
  static QStringList loggedNumbers() {
    dbf::Table log;
    log.setTableName(dataPath(QStringLiteral("SLCIDT.DBF")));
    log.open();
    QStringList numbers;
    for (log.goTop(); !log.eof(); log.skip()) numbers << log.text(QStringLiteral("CIDTELE")).remove(u'-').remove(u' ');
    return numbers;
  }
};

QByteArray callCommand(char pc, int call) {
  return QStringLiteral("call 031777%1%2 09:%3").arg(pc).arg(call, 3, 10, QChar(u'0')).arg(call % 60, 2, 10, QChar(u'0'))
      .toLatin1();
}

TEST_F(TwoPcsTest, BothGridsEndWithEveryCallOnceInTheLogsOrder) {
  // Both start at the same moment: one builds the tables' indexes while
  // the other waits for them.
  CallmarkPc first(home());
  CallmarkPc second(home());
  for (CallmarkPc* pc : {&first, &second}) ASSERT_TRUE(pc->answer().isEmpty());

  // One after the other, each logging its own before its poll saw the other's.
  first.run(callCommand('1', 1));
  second.run(callCommand('2', 2));
  first.run(callCommand('1', 3));
  second.run("poll");
  second.run(callCommand('2', 4));
  first.run("poll");

  // At the same moment: both log, and now and then both poll.
  for (int call = 5; call < 45; call += 2) {
    first.send(callCommand('1', call));
    second.send(callCommand('2', call + 1));
    first.answer();
    second.answer();
    if (call % 3 == 0) {
      first.send("poll");
      second.send("poll");
      first.answer();
      second.answer();
    }
  }
  for (CallmarkPc* pc : {&first, &second}) {
    pc->run("poll");
    pc->run("poll");
  }

  const QStringList logged = loggedNumbers();
  ASSERT_EQ(logged.size(), 44);
  EXPECT_EQ(first.run("grid"), logged);
  EXPECT_EQ(second.run("grid"), logged);
}

}  // namespace
