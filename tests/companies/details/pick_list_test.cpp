// The pick lists of the other details: deleting and inserting entries
// shifts one column of SLCOMT.DBF through the rows, whatever its length,
// leaving the other lists where they are; read back with python3-dbf.
#include "tests/companies/satellite_fixture.h"

#include "foundation/lookup_lists/list_columns.h"
#include "foundation/tables/table_openers.h"

namespace {

class PickListTest : public SatelliteTest {
 protected:
  // Rows of the two lists SLCOMT02 and SLCOMT03, one pair a row.
  void fill(const QList<std::pair<QString, QString>>& rows) {
    for (const auto& [first, second] : rows) addRow("SLCOMT.DBF", {{"SLCOMT02", first}, {"SLCOMT03", second}});
    m_lists.setTableName(QStringLiteral("SLCOMT.DBF"));
    xAttachTableShared(dataFolder(), m_lists, true, false);
  }

  static QStringList live(const QStringList& entries) {
    QStringList rows;
    for (const QString& entry : entries) rows << u'+' + entry;
    return rows;
  }

  dbf::Table m_lists;
};

TEST_F(PickListTest, DeleteAndInsertShiftOnlyTheirColumn) {
  struct Case {
    const char* what;
    bool insert;
    qint64 current;
    QStringList before;
    QStringList after;  // SLCOMT02 afterwards
    qint64 cursor;      // the row the cursor stands on afterwards
  };
  const Case cases[] = {
      {"delete row 2 of A, B, C", false, 2, {"A", "B", "C"}, {"A", "C", ""}, 2},
      {"delete the last row", false, 3, {"A", "B", "C"}, {"A", "B", ""}, 3},
      {"insert after row 1 of A, B", true, 1, {"A", "B"}, {"A", "", "B"}, 2},
      {"insert before the first", true, 0, {"A", "B"}, {"", "A", "B"}, 1},
      {"insert into an empty table", true, 0, {}, {""}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_lists.close();
    QFile::remove(dataPath(QStringLiteral("SLCOMT.DBF")));
    dbf::Table::create(dataPath(QStringLiteral("SLCOMT.DBF")), findTableLayout(u"SLCOMT.DBF")->fields);
    QList<std::pair<QString, QString>> rows;
    QStringList others;
    for (const QString& entry : c.before) {
      rows.append({entry, entry.toLower() + u'2'});
      others.append(entry.toLower() + u'2');
    }
    fill(rows);
    if (c.insert)
      insertBlankListEntry(m_lists, {QStringLiteral("SLCOMT02")}, c.current);
    else
      deleteListEntry(m_lists, {QStringLiteral("SLCOMT02")}, c.current);
    EXPECT_EQ(m_lists.recNo(), c.cursor);
    const QList<PeerRow> read = peerRecords("SLCOMT.DBF");
    EXPECT_EQ(peerColumn(read, "SLCOMT02"), live(c.after));
    // The other list keeps its entries in their rows; an inserted row is
    // blank in it.
    if (c.insert) others.append(QString());
    EXPECT_EQ(peerColumn(read, "SLCOMT03"), live(others));
  }
}

// A list far longer than any buffer: 1,200 entries shift as a whole.
TEST_F(PickListTest, ALongListShiftsWhole) {
  QList<std::pair<QString, QString>> rows;
  QStringList entries;
  for (int n = 1; n <= 1200; ++n) {
    entries << QStringLiteral("항목%1").arg(n);
    rows.append({entries.last(), QStringLiteral("x%1").arg(n)});
  }
  fill(rows);
  deleteListEntry(m_lists, {QStringLiteral("SLCOMT02")}, 3);
  insertBlankListEntry(m_lists, {QStringLiteral("SLCOMT02")}, 1199);
  EXPECT_EQ(m_lists.recNo(), 1200);
  entries.removeAt(2);
  entries.insert(1199, QString());
  entries.append(QString());
  const QList<PeerRow> read = peerRecords("SLCOMT.DBF");
  ASSERT_EQ(read.size(), 1201);
  EXPECT_EQ(peerColumn(read, "SLCOMT02"), live(entries));
  EXPECT_EQ(read[1199]["SLCOMT03"].trimmed(), QStringLiteral("x1200"));
  EXPECT_EQ(read[1200]["SLCOMT03"].trimmed(), QString());
}

}  // namespace
