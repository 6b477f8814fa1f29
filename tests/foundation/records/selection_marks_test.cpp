/*
 * The tests check how rows are marked for a group action by writing a four-digit mark into a field
 * of the table itself. A selection starts with a mark no row holds; rows are then marked by a
 * filter or toggled one by one, the view is narrowed to them, and finally the host's query and row
 * are put back. The host keeps the mark, count, query and flag and passes them from call to call.
 * Results are checked through a second reader of the file and by walking the filtered table.
 */
#include "foundation/records/selection_marks.h"

#include "platform/failure.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A company table with a code and a mark field; rows hold the given marks.
class SelectionMarksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    dbf::Table::create(path(), {{QStringLiteral("CODE"), 'C', 4, 0}, {QStringLiteral("SLM99"), 'C', 4, 0}});
    m_table.setTableName(path());
    m_table.open();
  }

  QString path() const { return m_dir.path() + QStringLiteral("/SLC.DBF"); }

  void addRows(const QStringList& marks) {
    // Fast mode is on only while adding rows, as one test adds nearly ten thousand of them.
    m_table.setFastMode(true);
    for (const QString& mark : marks) {
      m_table.append();
      m_table.setText(u"CODE", QString::number(m_table.recNo()));
      m_table.setText(u"SLM99", mark);
      m_table.commit();
    }
    m_table.setFastMode(false);
  }

  QStringList marksOnDisk() {
    // A second table object reads the file, so the marks must really have been written and not
    // just sit in the first table's buffer.
    dbf::Table reader;
    reader.setTableName(path());
    reader.open();
    QStringList marks;
    for (reader.goTop(); !reader.eof(); reader.skip()) marks << reader.text(u"SLM99").trimmed();
    return marks;
  }

  QStringList visibleCodes() {
    QStringList codes;
    for (m_table.goTop(); !m_table.eof(); m_table.skip()) codes << m_table.text(u"CODE").trimmed();
    return codes;
  }

  QTemporaryDir m_dir;
  dbf::Table m_table;
};

TEST_F(SelectionMarksTest, EveryRoutineRefusesAClosedTable) {
  m_table.close();
  QString mark, query;
  // The 5s show that a refused call leaves the host's count and flag alone.
  int count = 5, flag = 5;
  qint64 recNo = 0;
  EXPECT_FALSE(xSelectNew(m_table, QStringLiteral("SLM99"), mark, count, flag));
  EXPECT_FALSE(xMarkAll(m_table, QStringLiteral("SLM99"), QString(), mark, count, query, flag));
  EXPECT_FALSE(xSelectToggle(m_table, QStringLiteral("SLM99"), mark, count));
  EXPECT_FALSE(xSelectQuery(m_table, QStringLiteral("SLM99"), mark, 1, query, flag, recNo));
  EXPECT_FALSE(xSelectRestore(m_table, query, flag, 1));
  EXPECT_EQ(count, 5);
  EXPECT_EQ(flag, 5);
}

TEST_F(SelectionMarksTest, NewMarkIsOneNoRowHolds) {
  QStringList held;
  // Fills 0000 to 9998 with zero-padded marks and leaves a single gap at 4321.
  for (int value = 0; value <= 9998; ++value)
    if (value != 4321) held << QStringLiteral("%1").arg(value, 4, 10, QChar(u'0'));
  addRows(held);
  // The filter shows only the first row. Marks on hidden rows must count as held too, or a mark in
  // use could be given out.
  m_table.setFilter(QStringLiteral("CODE = \"1\""));

  QString mark;
  int count = 3, flag = 3;
  ASSERT_TRUE(xSelectNew(m_table, QStringLiteral("SLM99"), mark, count, flag));
  EXPECT_EQ(mark, u"4321");
  EXPECT_EQ(count, 0);
  EXPECT_EQ(flag, 0);
  EXPECT_TRUE(m_table.filter().isEmpty());
  EXPECT_EQ(m_table.recNo(), m_table.recordCount());  // on the last row

  addRows({QStringLiteral("4321")});
  // With the gap filled there is no mark left to give, although 9999 is held by no row: it lies
  // outside the range in use.
  EXPECT_THROW(xSelectNew(m_table, QStringLiteral("SLM99"), mark, count, flag), Failure);
}

TEST_F(SelectionMarksTest, MarkAllMarksWhatTheFilterFindsAndKeepsTheFilter) {
  addRows({QStringLiteral("0007"), QStringLiteral("0007"), QString(), QStringLiteral("0001")});
  QString mark, query;
  int count = 0, flag = 0;
  // Finds rows 1, 3 and 4, hence the count of 3. Row 2 has to keep its old mark.
  const QString filter = QStringLiteral("CODE <> \"2\"");
  ASSERT_TRUE(xMarkAll(m_table, QStringLiteral("SLM99"), filter, mark, count, query, flag));
  // The new mark must differ from those already held, otherwise row 2 with its 0007 would join the
  // selection unasked.
  EXPECT_NE(mark, u"0007");
  EXPECT_NE(mark, u"0001");
  EXPECT_EQ(count, 3);
  EXPECT_EQ(flag, 3);
  EXPECT_EQ(query, filter);
  EXPECT_EQ(m_table.filter(), filter);
  EXPECT_EQ(marksOnDisk(), (QStringList{mark, QStringLiteral("0007"), mark, mark}));
  EXPECT_EQ(xSelectAllReport(4, 3), u"전체 4개중에\n\n3개의 자료가 선택되었습니다.\n");

  // An incomplete expression is reported as a Failure, unlike a closed table, which gives false.
  EXPECT_THROW(xMarkAll(m_table, QStringLiteral("SLM99"), QStringLiteral("CODE = "), mark, count, query, flag),
               Failure);
}

TEST_F(SelectionMarksTest, ToggleReplacesAnOlderMarkAndClearsItsOwn) {
  addRows({QStringLiteral("0007"), QStringLiteral("1234"), QString()});
  const QString mark = QStringLiteral("1234");
  // Row 2 already holds 1234, so the count starts at 1.
  int count = 1;
  m_table.goTop();
  // A mark from another selection counts as unmarked: row 1 gets 1234, the count rises to 2 and
  // the table moves on to row 2.
  ASSERT_TRUE(xSelectToggle(m_table, QStringLiteral("SLM99"), mark, count));  // older mark: replaced
  EXPECT_EQ(count, 2);
  EXPECT_EQ(m_table.recNo(), 2);
  ASSERT_TRUE(xSelectToggle(m_table, QStringLiteral("SLM99"), mark, count));  // own mark: cleared
  EXPECT_EQ(count, 1);
  EXPECT_EQ(marksOnDisk(), (QStringList{mark, QString(), QString()}));

  // Skipping from the last row puts the table past its end, where there is no record to mark; the
  // call still returns true.
  m_table.goBottom();
  m_table.skip();
  ASSERT_TRUE(xSelectToggle(m_table, QStringLiteral("SLM99"), mark, count));  // at the end: nothing
  EXPECT_EQ(count, 1);
}

TEST_F(SelectionMarksTest, QueryShowsTheMarkedRowsWithinTheHostQueryAndRestorePutsItBack) {
  // Rows 1, 3 and 4 hold the mark, but the query allows only 1 to 3, so both conditions together
  // leave 1 and 3.
  addRows({QStringLiteral("1234"), QStringLiteral("0007"), QStringLiteral("1234"), QStringLiteral("1234")});
  const QString mark = QStringLiteral("1234");
  const QString query = QStringLiteral("CODE = \"1\" .or. CODE = \"2\" .or. CODE = \"3\"");
  qint64 recNo = 0;

  m_table.go(2);
  m_table.setFilter(query);
  // With a count of 0 there is nothing to narrow to and the host's filter stays. The current row
  // is still noted in recNo for the later restore.
  ASSERT_TRUE(xSelectQuery(m_table, QStringLiteral("SLM99"), mark, 0, query, 1, recNo));  // count 0
  EXPECT_EQ(recNo, 2);
  EXPECT_EQ(m_table.filter(), query);

  ASSERT_TRUE(xSelectQuery(m_table, QStringLiteral("SLM99"), mark, 3, query, 1, recNo));
  EXPECT_EQ(visibleCodes(), (QStringList{QStringLiteral("1"), QStringLiteral("3")}));

  ASSERT_TRUE(xSelectRestore(m_table, query, 1, recNo));
  EXPECT_EQ(m_table.filter(), query);
  EXPECT_EQ(m_table.recNo(), 2);
  // With a flag of 0 the query text is ignored and the filter is cleared.
  ASSERT_TRUE(xSelectRestore(m_table, query, 0, 4));
  EXPECT_TRUE(m_table.filter().isEmpty());
  EXPECT_EQ(m_table.recNo(), 4);

  // No row holds the mark: the host's query and row come back.
  m_table.go(3);
  // The count says 2, yet no row holds 5555. Instead of an empty view the host gets back its own.
  ASSERT_TRUE(xSelectQuery(m_table, QStringLiteral("SLM99"), QStringLiteral("5555"), 2, query, 1, recNo));
  EXPECT_EQ(m_table.filter(), query);
  EXPECT_EQ(m_table.recNo(), 3);
  // The same with no host query in force: the filter ends up empty, not left on the mark.
  ASSERT_TRUE(xSelectQuery(m_table, QStringLiteral("SLM99"), QStringLiteral("5555"), 2, QString(), 0, recNo));
  EXPECT_TRUE(m_table.filter().isEmpty());
}

}  // namespace
