/*
 * Appends audit rows through xLogEvent to a real SLEVENT.DBF and reads them back field by field
 * and through the index. Each test starts with an empty table made by the fixture and opens it
 * with xOpenSLEVENT before logging. The last test has two worker processes append to the same file
 * alongside this one, then compares the rows found with the full set expected.
 */
#include "foundation/audit/audit_log.h"

#include "tests/support/catalogue_fixture.h"
#include "tests/support/catalogue_worker_process.h"
#include "foundation/routines/date_routines.h"

#include <QRegularExpression>

#include <set>
#include <utility>

namespace {

class AuditLogTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    // The table has to be made here because xOpenSLEVENT fails on a missing file.
    dbf::Table::create(dataPath(QStringLiteral("SLEVENT.DBF")), auditLogLayout().fields);
  }
};

TEST_F(AuditLogTest, WritesOneRowWithDateTimeAndUserCuttingLongValues) {
  // The user name logged with each row comes from this file; kim01 is stored in capitals and
  // padded with blanks.
  writeFile(home() + QStringLiteral("LOG/SLSTRING.INI"), QStringLiteral("[PASS]\r\nID=kim01\r\n"));
  dbf::Table audit;
  xOpenSLEVENT(dataFolder(), audit, true, false);
  EXPECT_EQ(audit.orderTagName(), u"SLEVENT01");
  const QString today = xDateToStr(QDate::currentDate());
  // The same event is logged twice on purpose: repeats are not merged, so three calls give three
  // rows.
  xLogEvent(QStringLiteral("ILM"), QStringLiteral("입력"), QStringLiteral("12345678901234"), QString(), audit);
  xLogEvent(QStringLiteral("ILM"), QStringLiteral("입력"), QStringLiteral("12345678901234"), QString(), audit);
  xLogEvent(QStringLiteral("ONE"), QStringLiteral("변경"), QStringLiteral("         7"), QStringLiteral("        70"),
            audit);
  ASSERT_EQ(audit.recordCount(), 3);

  // Order 0 is the order of appending, so goTop reaches the first call's row and goBottom the
  // third's.
  audit.setOrder(0);
  audit.goTop();
  EXPECT_EQ(audit.text(u"SLEVENT01"), today);
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d$")).match(audit.text(u"SLEVENT02")).hasMatch());
  EXPECT_EQ(audit.text(u"SLEVENT03"), u"ILM");
  EXPECT_EQ(audit.text(u"SLEVENT04"), u"입력");
  // Fourteen characters went in and the first ten are kept; an empty value is stored as ten
  // blanks.
  EXPECT_EQ(audit.text(u"SLEVENT05"), u"1234567890");
  EXPECT_EQ(audit.text(u"SLEVENT06"), QString(10, u' '));
  EXPECT_EQ(audit.text(u"SLEVENT07"), u"KIM01         ");
  audit.goBottom();
  EXPECT_EQ(audit.text(u"SLEVENT05"), u"         7");
  EXPECT_EQ(audit.text(u"SLEVENT06"), u"        70");
  // Order 2 is searched by the SLEVENT05 text, so the key is the value as cut to ten characters.
  audit.setOrder(2);
  EXPECT_TRUE(audit.seek(u"1234567890"));  // the index follows every row

  // A text the table cannot hold is refused before anything is appended.
  EXPECT_EQ(failureOf([&] { xLogEvent(QStringLiteral("ILM"), QStringLiteral("삭제"), QStringLiteral("😀"), {}, audit); }),
            Failure::Kind::InvalidArgument);
  EXPECT_EQ(audit.recordCount(), 3);
}

TEST_F(AuditLogTest, MissingLogIsNotCreatedHere) {
  QFile::remove(dataPath(QStringLiteral("SLEVENT.DBF")));
  dbf::Table audit;
  EXPECT_EQ(failureOf([&] { xOpenSLEVENT(dataFolder(), audit, true, false); }), Failure::Kind::NotFound);
  EXPECT_FALSE(QFileInfo::exists(dataPath(QStringLiteral("SLEVENT.DBF"))));
}

// Two processes and this one append at once; every row arrives whole, and
// the index holds them all.
TEST_F(AuditLogTest, RowsOfSeveralProcessesWritingAtOnceAreAllThere) {
  constexpr int kRows = 150;
  dbf::Table audit;
  xOpenSLEVENT(dataFolder(), audit, true, false);  // the index exists before the writers start
  {
    CatalogueWorker first({QStringLiteral("log"), dataFolder(), QStringLiteral("A"), QString::number(kRows)});
    CatalogueWorker second({QStringLiteral("log"), dataFolder(), QStringLiteral("B"), QString::number(kRows)});
    for (int n = 1; n <= kRows; ++n) xLogEvent(QStringLiteral("W"), QStringLiteral("TEST"), QStringLiteral("C"),
                                                QString::number(n), audit);
    // Both workers must report before the rows are read, or the count could be taken while they
    // still append.
    EXPECT_EQ(first.nextLine(), u"done");
    EXPECT_EQ(second.nextLine(), u"done");
  }
  // Pairs of writer and row number: a lost or garbled row leaves one of the 3 x 150 = 450 pairs
  // missing.
  std::set<std::pair<QString, int>> rows;
  audit.setOrder(0);
  for (audit.goTop(); !audit.eof(); audit.skip()) {
    EXPECT_EQ(audit.text(u"SLEVENT03"), u"W  ");
    EXPECT_EQ(audit.text(u"SLEVENT04"), u"TEST");
    rows.emplace(audit.text(u"SLEVENT05").trimmed(), audit.text(u"SLEVENT06").trimmed().toInt());
  }
  EXPECT_EQ(rows.size(), size_t(3 * kRows));
  for (const char* worker : {"A", "B", "C"})
    for (int n = 1; n <= kRows; ++n) EXPECT_EQ(rows.count({QString::fromLatin1(worker), n}), 1u) << worker << n;
  // The set would hide a row written twice; counting 450 rows through the index rules that out as
  // well.
  audit.setOrder(1);
  EXPECT_EQ(audit.visibleCount(), 3 * kRows);
}

}  // namespace
