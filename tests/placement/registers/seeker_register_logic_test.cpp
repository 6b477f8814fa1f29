// The job-seeker register's own logic over real tables: the quick find as
// one engine pass under the grid's filter, and the age recount with its
// stop and its right.
#include "placement/registers/seeker_age_recount.h"
#include "placement/registers/seeker_quick_find.h"

#include "office/agency/job_agency_openers.h"
#include "platform/dbf/table.h"
#include "tests/placement/ledger/ledger_fixture.h"

namespace {

class SeekerRegisterLogicTest : public LedgerFolderTest {
 protected:
  void SetUp() override {
    LedgerFolderTest::SetUp();
    //      code            name    SLM55 (as the save writes it)  state   birth date      age
    seeker("         1", "KIM", "KIMABC01011112222", "대기", "1990.06.15", "");
    seeker("         2", "LEE", "LEE01033334444", "완료", "    .  .  ", "33");
    seeker("         3", "PARK", "PARKABC01055556666", "대기", "2024.12.13", "9");
    seeker("         5", "CHOI", "CHOI01077778888", "완료", "1900.01.01", "99");
    seeker("        15", "HAN", "HANABC", "완료", "2000.01.01", "");
    xOpenILM(dataFolder(), m_seekers, false, false);
  }

  static void seeker(const char* code, const char* name, const char* key, const char* state, const char* birth,
                     const char* age) {
    addRow("ILM.DBF", {{"ILM01", QString::fromLatin1(code)},
                       {"ILM03", QString::fromLatin1(name)},
                       {"SLM55", QString::fromLatin1(key)},
                       {"ILM44", QString::fromUtf8(state)},
                       {"ILM04", QString::fromLatin1(birth)},
                       {"ILM07", QString::fromLatin1(age)}});
  }

  QString currentCode() const { return m_seekers.eof() ? QStringLiteral("end") : m_seekers.text(u"ILM01").trimmed(); }

  void goToCode(const char* code) {
    m_seekers.setOrder(m_seekers.orderOf(u"ILM01"));
    ASSERT_TRUE(m_seekers.seek(QString::fromLatin1(code).rightJustified(10, u' ')));
  }

  dbf::Table m_seekers;
};

struct FindCase {
  const char* typed;
  const char* filter;  // the grid's filter while the find runs
  const char* start;   // the code the cursor stands on
  bool fromTop;
  const char* found;   // the code the cursor stands on after
  bool match;
};

TEST_F(SeekerRegisterLogicTest, QuickFindIsOnePassUnderTheGridsFilter) {
  const FindCase cases[] = {
      // Lower case and dashes as typed against the upper-cased key without dashes.
      {"abc", "", "5", true, "1", true},
      {"010-5555", "", "1", true, "3", true},
      // "▷": after the current row, never the row itself, passing rows that do not match.
      {"abc", "", "1", false, "3", true},
      {"abc", "", "3", false, "15", true},
      // No match: the cursor stays where it stood.
      {"abc", "", "15", false, "15", false},
      {"zzz", "", "2", true, "2", false},
      {"  ", "", "2", true, "2", false},
      // A code after "/": right-aligned to the stored width, so "/5" is not "15".
      {"/5", "", "1", true, "5", true},
      {"/ 15", "", "1", true, "15", true},
      // Rows the grid's filter leaves out are not found; the filter stays.
      {"abc", "ILM44 = \"완료\"", "2", true, "15", true},
      {"park", "ILM44 = \"완료\"", "2", true, "2", false},
      // Typed quotes reach the engine as a literal.
      {"a\"b'c", "", "2", true, "2", false},
  };
  for (const FindCase& c : cases) {
    SCOPED_TRACE(c.typed);
    goToCode(c.start);
    m_seekers.setFilter(QString::fromUtf8(c.filter));
    EXPECT_EQ(findSeeker(m_seekers, QString::fromUtf8(c.typed), c.fromTop), c.match);
    EXPECT_EQ(currentCode(), QString::fromLatin1(c.found));
    EXPECT_EQ(m_seekers.filter(), QString::fromUtf8(c.filter));
  }
}

TEST_F(SeekerRegisterLogicTest, AgeRecountRewritesEveryAgeEvenInTheAgeOrder) {
  // Rewriting ILM07 while walking its own tag would skip or repeat rows.
  m_seekers.setOrder(m_seekers.orderOf(u"ILM07"));
  m_seekers.setFilter(QStringLiteral("ILM44 = \"대기\""));
  const QDate today(2025, 12, 13);
  const AgeRecountOutcome outcome = recountSeekerAges(m_seekers, today, {});
  EXPECT_EQ(outcome.end, AgeRecountEnd::Finished);
  EXPECT_EQ(outcome.seen, 5);
  EXPECT_EQ(outcome.rewritten, 3);
  EXPECT_EQ(m_seekers.orderTagName(), QStringLiteral("ILM07"));
  EXPECT_EQ(m_seekers.filter(), QStringLiteral("ILM44 = \"대기\""));
  m_seekers.close();
  // Empty and out-of-range birth dates keep their age; a child of one year is 0.
  EXPECT_EQ(rowsAsPeerReads("ILM.DBF", QStringList{"ILM01", "ILM07"}),
            (QStringList{"+1|35", "+2|33", "+3|1", "+5|99", "+15|25"}));
}

TEST_F(SeekerRegisterLogicTest, AgeRecountStoppedKeepsTheRowsDone) {
  const AgeRecountOutcome outcome =
      recountSeekerAges(m_seekers, QDate(2025, 12, 13), [](qint64 seen, qint64 rows) {
        EXPECT_EQ(rows, 5);
        return seen < 3;
      });
  EXPECT_EQ(outcome.end, AgeRecountEnd::Stopped);
  EXPECT_EQ(outcome.seen, 3);
  m_seekers.close();
  EXPECT_EQ(rowsAsPeerReads("ILM.DBF", QStringList{"ILM01", "ILM07"}),
            (QStringList{"+1|35", "+2|33", "+3|1", "+5|99", "+15|"}));
}

TEST_F(SeekerRegisterLogicTest, AgeRecountIsRefusedWithoutTheChangeRight) {
  writeFile(dataFolder() + QStringLiteral("/LOG/SLUSER.INI"), QStringLiteral("[PASS]\r\nPassNoUse=N\r\n"));
  writeFile(home() + QStringLiteral("LOG/SLSTRING.INI"), QStringLiteral("[PASS]\r\nREP=N\r\n"));
  bool asked = false;
  const AgeRecountOutcome outcome = recountSeekerAges(m_seekers, QDate(2025, 12, 13), [&](qint64, qint64) {
    asked = true;
    return true;
  });
  EXPECT_EQ(outcome.end, AgeRecountEnd::Refused);
  EXPECT_FALSE(asked);
  m_seekers.close();
  EXPECT_EQ(rowsAsPeerReads("ILM.DBF", QStringList{"ILM01", "ILM07"}),
            (QStringList{"+1|", "+2|33", "+3|9", "+5|99", "+15|"}));
}

}  // namespace
