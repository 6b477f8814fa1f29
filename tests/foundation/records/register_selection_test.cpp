// Which rows a register's group action covers: the marks joined with the
// filter the grid shows, and with nothing once a new selection dropped it.
#include "foundation/records/register_selection.h"

#include "platform/dbf/table.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

// The fixture holds six rows with codes 1 to 6, equal to their record numbers, and alternating
// kinds, so odd rows are A and even rows B. SLM99 starts blank and takes the marks.
class RegisterSelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    const QString path = m_dir.path() + QStringLiteral("/ILY.DBF");
    dbf::Table::create(path, {{QStringLiteral("CODE"), 'C', 2, 0},
                              {QStringLiteral("KIND"), 'C', 1, 0},
                              {QStringLiteral("SLM99"), 'C', 4, 0}});
    m_table.setTableName(path);
    m_table.open();
    for (const char* kind : {"A", "B", "A", "B", "A", "B"}) {
      m_table.append();
      m_table.setText(u"CODE", QString::number(m_table.recNo()));
      m_table.setText(u"KIND", QString::fromLatin1(kind));
      m_table.commit();
    }
  }

  void toggleRow(RegisterSelection& selection, qint64 recNo) {
    // toggle works on the current record, so the table has to stand on the row first.
    m_table.go(recNo);
    selection.toggle(m_table);
  }

  // The codes the action visits, in table order.
  QString rowsOfAction(const RegisterSelection& selection) {
    QStringList codes;
    // The callback sees the table while it is narrowed. The codes must be collected inside it,
    // because the old view is back once runNarrowed returns.
    selection.runNarrowed(m_table, [&] {
      for (m_table.goTop(); !m_table.eof(); m_table.skip()) codes << m_table.text(u"CODE").trimmed();
    });
    return codes.join(u',');
  }

  QTemporaryDir m_dir;
  dbf::Table m_table;
};

TEST_F(RegisterSelectionTest, GroupActionsCoverTheMarkedRowsWithinTheFilterShown) {
  const QString kindA = QStringLiteral("KIND = \"A\"");
  const struct {
    const char* name;
    std::function<void(RegisterSelection&)> setUp;
    const char* rows;
    const char* filterAfter;
  } cases[] = {
      {"no marks: every row shown", [](RegisterSelection&) {}, "1,2,3,4,5,6", ""},
      {"marks: the marked rows",
       [&](RegisterSelection& s) {
         toggleRow(s, 2);
         toggleRow(s, 4);
       },
       "2,4", ""},
      {"a multi-condition query in force: its marked rows",
       [&](RegisterSelection& s) {
         // Marks rows 1, 3 and 5; toggling 3 takes its mark away and leaves 1 and 5.
         s.markAll(m_table, kindA);
         toggleRow(s, 3);  // unmarked again
       },
       "1,5", "KIND = \"A\""},
      {"the query in force with every mark taken back: the rows it shows",
       [&](RegisterSelection& s) {
         s.markAll(m_table, kindA);
         // With no mark left the action falls back to the rows of the query, not to an empty set
         // and not to the whole table.
         for (qint64 recNo : {1, 3, 5}) toggleRow(s, recNo);
       },
       "1,3,5", "KIND = \"A\""},
      {"after all rows: the marks alone, the old query dropped",
       [&](RegisterSelection& s) {
         // If the old query stayed in force, row 2 of kind B would be lost and only row 3 visited.
         s.markAll(m_table, kindA);
         s.startNew(m_table);
         toggleRow(s, 2);
         toggleRow(s, 3);
       },
       "2,3", ""},
  };
  for (const auto& c : cases) {
    // All cases share one table, so marks left by earlier cases must not count for the new
    // selection.
    RegisterSelection selection(QStringLiteral("SLM99"));
    selection.startNew(m_table);
    c.setUp(selection);
    m_table.setFilter(selection.query());  // what the grid shows
    m_table.goTop();
    // Noted before the action, whose walk runs to the end of the table, to check that the row
    // comes back.
    const qint64 standing = m_table.recNo();
    EXPECT_EQ(rowsOfAction(selection), QString::fromLatin1(c.rows)) << c.name;
    EXPECT_EQ(m_table.filter(), QString::fromLatin1(c.filterAfter)) << c.name;
    EXPECT_EQ(m_table.recNo(), standing) << c.name;
  }
}

TEST_F(RegisterSelectionTest, AFailingActionStillPutsTheViewBack) {
  RegisterSelection selection(QStringLiteral("SLM99"));
  selection.startNew(m_table);
  toggleRow(selection, 6);
  m_table.go(2);
  // The exception must reach the caller unchanged, and the filter and row must be restored on the
  // way out.
  EXPECT_THROW(selection.runNarrowed(m_table, [] { throw std::runtime_error("printer gone"); }), std::runtime_error);
  EXPECT_EQ(m_table.filter(), QString());
  // Row 2 is where the table stood before the action; the marked row 6 would show that the
  // narrowed view had leaked.
  EXPECT_EQ(m_table.recNo(), 2);
  EXPECT_EQ(selection.markFilter(), QStringLiteral("SLM99 = \"%1\"").arg(selection.mark()));
}

}  // namespace
