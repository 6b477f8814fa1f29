#include "tests/callmark/callmark_fixture.h"
#include "callmark/calls/call_log_cleanup.h"
#include "callmark/calls/caller_recheck.h"
#include "platform/dbf/environment.h"
#include "platform/failure.h"
#include "foundation/tables/table_openers.h"

#include <QFile>
#include <QJsonObject>

#include <chrono>

namespace {

// The calls of either log, appended out of date order; keys name the log
// and the date ("T2a": current log, 2 March, first of the day).
const QList<std::pair<const char*, const char*>> kCalls{
    {"2024.03.03", "3"}, {"2024.03.01", "1"}, {"2024.03.02", "2a"}, {"2024.03.05", "5"}, {"2024.03.02", "2b"}};

class CallLogCleanupTest : public CallmarkTest {
 protected:
  void SetUp() override {
    CallmarkTest::SetUp();
    createCallerTables();
    createLogs();
  }

  // Both logs afresh, holding kCalls.
  static void createLogs() {
    for (const char* file : {"SLCIDT.DBF", "SLCID.DBF", "SLCIDT.NSX", "SLCID.NSX", "SLCIDT.SMT"})
      QFile::remove(dataPath(QString::fromLatin1(file)));
    dbf::Table::create(dataPath(QStringLiteral("SLCIDT.DBF")), findTableLayout(u"SLCIDT.DBF")->fields);
    createArchiveLog();
    for (const auto& [file, prefix] : {std::pair{"SLCIDT.DBF", "T"}, std::pair{"SLCID.DBF", "D"}})
      for (const auto& [date, key] : kCalls)
        addRow(file, {{"CIDDATE", QLatin1String(date)},
                      {"CIDTIME", QStringLiteral("09:00")},
                      {"CIDSNUM", QLatin1String(prefix) + QLatin1String(key)}});
  }

  // The keys of the rows of file that carry the deleted mark.
  static QStringList deletedKeys(const char* file) {
    QStringList keys;
    for (const QJsonValue& row : peerCallRows(file))
      if (row.toObject().value(u"deleted").toBool()) keys.append(row.toObject().value(u"CIDSNUM").toString());
    return keys;
  }
};

TEST_F(CallLogCleanupTest, ARangeDeletesItsCallsFromTheChosenLogOnly) {
  struct Case {
    const char* kind;
    const char* from;
    const char* to;
    QStringList current;  // deleted in SLCIDT.DBF
    QStringList archive;  // deleted in SLCID.DBF
  };
  const QList<Case> cases{
      {"T", "2024.03.02", "2024.03.03", {"T3", "T2a", "T2b"}, {}},
      {"A", "2024.03.02", "2024.03.02", {}, {"D2a", "D2b"}},
      {"A", "2024.03.04", "2024.03.04", {}, {}},  // no call that day: 5 March stays
      {"A", "2024.03.03", "2024.03.02", {}, {}},  // the end before the start
      {"A", "2024.01.01", "2024.12.31", {}, {"D3", "D1", "D2a", "D5", "D2b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + c.from + c.to);
    createLogs();
    dbf::Table log;
    openCallLogOfKind(dataFolder(), QLatin1String(c.kind), log);
    EXPECT_EQ(DeleteCallsBetween(log, QLatin1String(c.from), QLatin1String(c.to)),
              c.current.size() + c.archive.size());
    log.close();
    EXPECT_EQ(deletedKeys("SLCIDT.DBF"), c.current);
    EXPECT_EQ(deletedKeys("SLCID.DBF"), c.archive);
  }
}

// Another PC holding a call of the range (its company screen writing into
// it) is waited for; a row that stays locked is not deleted, the command
// fails, and the calls before it stay deleted.
TEST_F(CallLogCleanupTest, ARowLockedElsewhereIsNotDeletedUnderItsHolder) {
  dbf::Table holder;
  xOpenSLCIDT(dataFolder(), holder, false, false);
  holder.go(1);  // 3 March
  holder.lockRecord();
  const auto timeout = dbf::Environment::lockTimeout();
  dbf::Environment::setLockTimeout(std::chrono::milliseconds(200));
  dbf::Table log;
  openCallLogOfKind(dataFolder(), QStringLiteral("T"), log);
  try {
    DeleteCallsBetween(log, QStringLiteral("2024.03.01"), QStringLiteral("2024.03.31"));
    ADD_FAILURE() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.kind(), Failure::Kind::Busy);
  }
  dbf::Environment::setLockTimeout(timeout);
  log.close();
  holder.close();
  EXPECT_EQ(deletedKeys("SLCIDT.DBF"), (QStringList{"T1", "T2a", "T2b"}));
}

// The re-check names the customer of a call from an unregistered number
// only; a call that has one keeps it, and a number still unknown is left.
TEST_F(CallLogCleanupTest, TheRecheckFillsOnlyCallsWithoutACustomer) {
  const QList<std::pair<const char*, const char*>> calls{{"0317770000 ", ""}, {"0317770000", "5"}, {"0299998888", ""}};
  for (const auto& [number, customer] : calls)
    addRow("SLCID.DBF", {{"CIDDATE", QStringLiteral("2024.04.01")},
                         {"CIDDATA", QLatin1String(number)},
                         {"CIDSERI", QLatin1String(customer)}});
  QStringList asked;
  const CallerLookupFunction lookup = [&asked](const QString& number) {
    asked.append(number);
    TCallerData found;
    if (number != u"0317770000") return found;
    found.CustomerNo = QStringLiteral("         7");
    found.Name = QStringLiteral("김구직");
    found.Address1 = QStringLiteral("서울 중구 ");
    found.Address2 = QStringLiteral(" 1층");
    found.Mode = QStringLiteral("M");
    return found;
  };
  dbf::Table log;
  xOpenSLCID(dataFolder(), log, true, false);
  QList<bool> changed;
  for (qint64 recNo = 6; recNo <= 8; ++recNo) {
    log.go(recNo);
    changed.append(RecheckCallCustomer(log, lookup));
  }
  log.close();
  EXPECT_EQ(changed, (QList<bool>{true, false, false}));
  EXPECT_EQ(asked, (QStringList{"0317770000", "0299998888"}));
  const QJsonArray rows = peerCallRows("SLCID.DBF");
  const QJsonObject named = rows[5].toObject();
  EXPECT_EQ(named.value(u"CIDSERI").toString(), u"7");
  EXPECT_EQ(named.value(u"CIDNAME").toString(), QStringLiteral("김구직"));
  EXPECT_EQ(named.value(u"CIDADDR").toString(), QStringLiteral("서울 중구 1층"));
  EXPECT_EQ(named.value(u"CIDMODE").toString(), u"M");
  EXPECT_EQ(rows[6].toObject().value(u"CIDSERI").toString(), u"5");
  EXPECT_TRUE(rows[7].toObject().value(u"CIDSERI").toString().isEmpty());
}

}  // namespace
