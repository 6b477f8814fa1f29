/*
 * Checks two rules against a real SLEVENT table: how a viewing period becomes a table filter, and
 * how a deletion row is restored through a callback. Rows go in through addRow(), the rule under
 * test runs on the shared table m_log, and the results are read back from the same table. Because
 * m_log also carries the current record and the filter, each helper that moves or filters it
 * affects what the next call sees. The last test opens a second handle on the table to prove when
 * a row is locked and when it is free.
 */
#include "foundation/audit/event_viewer_rules.h"

#include "foundation/audit/audit_log.h"
#include "tests/support/catalogue_fixture.h"
#include "platform/dbf/environment.h"

#include <chrono>

namespace {

// An audit log with one row per (date, kind, action, code), in that order.
class EventViewerRulesTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    // The table file has to exist before xOpenSLEVENT can open it, so it is created from the audit
    // log's own field layout first.
    dbf::Table::create(dataPath(QStringLiteral("SLEVENT.DBF")), auditLogLayout().fields);
    xOpenSLEVENT(dataFolder(), m_log, false, false);
  }

  void TearDown() override {
    // The lock timeout is static and outlives the test. One test cuts it to 100 ms, so 60 seconds
    // is set here to keep that from reaching later tests.
    dbf::Environment::setLockTimeout(std::chrono::seconds(60));
    CatalogueTest::TearDown();
  }

  void addRow(const QString& date, const QString& kind, const QString& action, const QString& code) {
    m_log.append();
    m_log.setText(u"SLEVENT01", date);
    m_log.setText(u"SLEVENT03", kind);
    m_log.setText(u"SLEVENT04", action);
    m_log.setText(u"SLEVENT05", code);
    // SLEVENT06, the outcome column, is not set here, so a row that no restore has touched reads
    // back as empty text.
    m_log.commit();
  }

  QStringList datesUnder(const QString& filter) {
    m_log.setFilter(filter);
    QStringList dates;
    for (m_log.goTop(); !m_log.eof(); m_log.skip()) dates.append(m_log.text(u"SLEVENT01"));
    // Clearing the filter lets the next case start from the whole table.
    m_log.setFilter(QString());
    return dates;
  }

  // Moves m_log to the given record, so check recNo() before calling this.
  QString outcomeOf(qint64 recNo) {
    m_log.go(recNo);
    return m_log.text(u"SLEVENT06").trimmed();
  }

  dbf::Table m_log;
};

TEST_F(EventViewerRulesTest, PeriodFiltersIncludeBothEndDays) {
  for (const char* date : {"2023.12.31", "2024.01.01", "2024.01.15", "2024.01.31", "2024.02.01"})
    addRow(QString::fromLatin1(date), QStringLiteral("ILM"), QStringLiteral("수정"), QStringLiteral("1"));
  // Mode 1 matches one exact day, so "2024.01" finds nothing there, while mode 2 takes the same
  // text as a month and finds its three days. Mode 3 is a range that includes both ends.
  const struct {
    int mode;
    const char* from;
    const char* to;
    QStringList expected;
  } cases[] = {
      {1, "2024.01.15", "", {QStringLiteral("2024.01.15")}},
      {1, "2024.01", "", {}},
      {2, "2024.01", "", {QStringLiteral("2024.01.01"), QStringLiteral("2024.01.15"), QStringLiteral("2024.01.31")}},
      {3,
       "2024.01.01",
       "2024.01.31",
       {QStringLiteral("2024.01.01"), QStringLiteral("2024.01.15"), QStringLiteral("2024.01.31")}},
      {3, "2023.12.31", "2023.12.31", {QStringLiteral("2023.12.31")}},
      {3, "2024.01.31", "2024.01.01", {}},  // backwards, as typed: nothing
      // Typed text stays a literal: it cannot widen the filter.
      {1, "2024\" .OR. \"1\"=\"1", "", {}},
      {3, "2024.01.01' .OR. '1'='1", "2024.01.01", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    const QString filter = eventPeriodFilter(c.mode, QString::fromUtf8(c.from), QString::fromUtf8(c.to));
    EXPECT_TRUE(filter.startsWith(u"SLEVENT01 ")) << filter.toStdString();
    EXPECT_EQ(datesUnder(filter), c.expected);
  }
  // Mode 0 sets no period: the filter is empty even though a date is passed.
  EXPECT_EQ(eventPeriodFilter(0, QStringLiteral("2024.01.01"), QString()), QString());
}

TEST_F(EventViewerRulesTest, RestoreWritesTheOutcomeAndMovesOn) {
  addRow(QStringLiteral("2024.01.01"), QStringLiteral("ILM"), QStringLiteral("삭제"), QStringLiteral("        12"));
  addRow(QStringLiteral("2024.01.02"), QStringLiteral("ILY"), QStringLiteral("삭제"), QStringLiteral("        34"));
  addRow(QStringLiteral("2024.01.03"), QStringLiteral("CRD"), QStringLiteral("삭제"), QStringLiteral("        56"));
  addRow(QStringLiteral("2024.01.04"), QStringLiteral("ILM"), QStringLiteral("수정"), QStringLiteral("        78"));
  QStringList calls;
  // Builds a callback with a fixed answer that logs its arguments in calls, so the test can tell a
  // refused row from one that was really handed over.
  const auto restorer = [&](bool result) {
    return [&calls, result](const QString& code, const QString& kind) {
      calls.append(kind + u'|' + code);
      return result;
    };
  };

  m_log.go(1);
  EXPECT_EQ(restoreDeletedRecord(m_log, restorer(true)), EventRestore::Restored);
  EXPECT_EQ(m_log.recNo(), 2);
  EXPECT_EQ(restoreDeletedRecord(m_log, restorer(false)), EventRestore::Failed);
  EXPECT_EQ(m_log.recNo(), 3);
  // The third row is a deletion, but its kind CRD cannot be restored. The callback is not run,
  // which is why calls ends with two entries.
  EXPECT_EQ(restoreDeletedRecord(m_log, restorer(true)), EventRestore::Unsupported);
  m_log.go(4);
  EXPECT_EQ(restoreDeletedRecord(m_log, restorer(true)), EventRestore::NotADeletion);
  EXPECT_EQ(calls, (QStringList{QStringLiteral("ILM|        12"), QStringLiteral("ILY|        34")}));
  EXPECT_EQ(outcomeOf(1), u"복구성공");
  EXPECT_EQ(outcomeOf(2), u"복구실패");
  EXPECT_EQ(outcomeOf(3), u"");
  EXPECT_EQ(outcomeOf(4), u"");
  EXPECT_FALSE(m_log.isRecordLocked());
}

TEST_F(EventViewerRulesTest, RestoreThatFailsLeavesTheRowAsItWasAndFree) {
  addRow(QStringLiteral("2024.01.01"), QStringLiteral("ILM"), QStringLiteral("삭제"), QStringLiteral("        12"));
  m_log.go(1);
  EXPECT_EQ(failureOf([&] {
              restoreDeletedRecord(m_log, [](const QString&, const QString&) -> bool {
                throw Failure(Failure::Kind::Busy, QStringLiteral("잠김"));
              });
            }),
            Failure::Kind::Busy);
  EXPECT_EQ(outcomeOf(1), u"");
  // Set before either handle asks for a lock, so that the conflict below is reported after 100 ms
  // instead of a long wait.
  dbf::Environment::setLockTimeout(std::chrono::milliseconds(100));
  dbf::Table other;
  xOpenSLEVENT(dataFolder(), other, false, false);
  other.setOrder(0);
  other.go(1);
  other.lockRecord();  // the failed restore released the row

  // While another PC holds the row, the restore gives up without calling back.
  bool called = false;
  // The callback would return true, so Busy can only come from the attempt to lock the row that
  // the other handle holds.
  EXPECT_EQ(
      failureOf([&] { restoreDeletedRecord(m_log, [&](const QString&, const QString&) { return called = true; }); }),
      Failure::Kind::Busy);
  EXPECT_FALSE(called);
}

}  // namespace
