// Numbering and writing consultations over a real ILH.DBF, read back through
// python3-dbf.
#include "placement/history/history_records.h"

#include "office/agency/job_agency_openers.h"
#include "tests/placement/ledger/ledger_fixture.h"

namespace {

const QString kSeeker = QStringLiteral("M         7");

class HistoryRecordsTest : public LedgerFolderTest {
 protected:
  // Rows numbered as stored, all of kSeeker.
  void numbered(const QStringList& numbers) {
    for (const QString& number : numbers) addRow("ILH.DBF", {{"ILH01", number}, {"ILH02", kSeeker}});
  }
  void open() { xOpenILH(dataFolder(), history, false, false); }

  static HistoryEntry entry(const QString& number, const QString& content) {
    return {number, QStringLiteral("2024.03.05"), QStringLiteral("10:30"), QStringLiteral("김상담"),
            QStringLiteral("전화"), QStringLiteral("취업"), {content, QStringLiteral("둘째 줄"), QString()}};
  }

  dbf::Table history;
};

// Numbers stored right-justified follow in number order; one stored
// left-aligned (an import) sorts last, so the numbers after it may be
// taken already, live or deleted.
TEST_F(HistoryRecordsTest, NextNumberFollowsTheLastAndPassesTakenOnes) {
  struct Case {
    const char* name;
    QStringList stored;
    QList<bool> deleted;
    QString proposed;
    bool exhausted;
  };
  QStringList twenty = {QStringLiteral("1         ")};
  for (int n = 2; n <= 21; ++n) twenty << QStringLiteral("%1").arg(n, 10);
  const Case cases[] = {
      {"empty table", {}, {}, "1", false},
      {"after the last", {"         9", "         3"}, {}, "10", false},
      {"past taken numbers", {"3         ", "         4", "         5", "         7"}, {}, "6", false},
      {"a deleted number is free", {"3         ", "         4"}, {false, true}, "4", false},
      {"twenty taken: the twentieth stays", twenty, {}, "21", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    history.close();
    for (const char* file : {"ILH.DBF", "ILH.NSX"}) QFile::remove(dataPath(file));
    dbf::Table::create(dataPath("ILH.DBF"), findTableLayout(QStringLiteral("ILH.DBF"))->fields);
    for (qsizetype i = 0; i < c.stored.size(); ++i)
      addRow("ILH.DBF", {{"ILH01", c.stored[i]}, {"ILH02", kSeeker}}, c.deleted.value(i));
    open();
    const ProposedNumber proposed = proposeHistoryNumber(history);
    EXPECT_EQ(proposed.number, c.proposed);
    EXPECT_EQ(proposed.exhausted, c.exhausted);
  }
}

TEST_F(HistoryRecordsTest, NewRowIsStoredPaddedWithItsOwnerAndSearchKey) {
  open();
  history.setOrder(3);  // the caller's order is left alone
  ASSERT_EQ(writeHistoryEntry(history, entry(QStringLiteral("1"), QStringLiteral(" 첫 상담 ")), kSeeker, {}),
            HistoryWrite::Saved);
  EXPECT_EQ(history.order(), 3);
  EXPECT_EQ(rowsAsPeerReads("ILH.DBF", "ILH01"), QStringList{QStringLiteral("+1")});
  history.goTop();
  EXPECT_EQ(history.text(u"ILH01"), QStringLiteral("         1"));
  EXPECT_EQ(history.text(u"ILH02"), kSeeker);
  EXPECT_EQ(history.text(u"ILH65").trimmed(), QStringLiteral("첫 상담,둘째 줄,"));
  EXPECT_FALSE(history.isRecordLocked());
}

// A changed number renumbers the consultation: one row, not a copy beside
// the old one.
TEST_F(HistoryRecordsTest, RenumberedRowLeavesNoCopy) {
  numbered({QStringLiteral("         1"), QStringLiteral("         2")});
  open();
  ASSERT_EQ(writeHistoryEntry(history, entry(QStringLiteral("12"), QStringLiteral("바뀐 내용")), QStringLiteral("Y other"),
                              QStringLiteral("         2")),
            HistoryWrite::Saved);
  EXPECT_EQ(rowsAsPeerReads("ILH.DBF", "ILH01"), (QStringList{QStringLiteral("+1"), QStringLiteral("+12")}));
  EXPECT_EQ(rowsAsPeerReads("ILH.DBF", "ILH02"), (QStringList{QStringLiteral("+") + kSeeker, QStringLiteral("+") + kSeeker}));
  EXPECT_EQ(rowsAsPeerReads("ILH.DBF", "ILH21"), (QStringList{QStringLiteral("+"), QStringLiteral("+바뀐 내용")}));
}

// Another user deleted the row while its editor was open: nothing is
// written, neither to the row nor as a new one.
TEST_F(HistoryRecordsTest, RowDeletedElsewhereIsNotWrittenAgain) {
  numbered({QStringLiteral("         1"), QStringLiteral("         2")});
  open();
  dbf::Table other;
  xOpenILH(dataFolder(), other, false, false);
  ASSERT_TRUE(seekHistoryNumber(other, QStringLiteral("         2")));
  other.lockRecord();
  other.deleteRecord();
  other.unlockRecord();
  EXPECT_EQ(writeHistoryEntry(history, entry(QStringLiteral("2"), QStringLiteral("늦은 수정")), kSeeker,
                              QStringLiteral("         2")),
            HistoryWrite::Vanished);
  EXPECT_EQ(rowsAsPeerReads("ILH.DBF", "ILH21"), (QStringList{QStringLiteral("+"), QStringLiteral("-")}));
}

// An owner key reaches the filter only as a quoted literal.
TEST_F(HistoryRecordsTest, OwnerFilterTakesOnlyThatOwner) {
  const QString quoted = QStringLiteral("M\"a\" .or. ");
  numbered({QStringLiteral("         1")});
  addRow("ILH.DBF", {{"ILH01", QStringLiteral("         2")}, {"ILH02", quoted}});
  addRow("ILH.DBF", {{"ILH01", QStringLiteral("         3")}, {"ILH02", QStringLiteral("Y         7")}});
  open();
  for (const QString& owner : {kSeeker, quoted}) {
    history.setFilter(ownerHistoryFilter(owner));
    EXPECT_EQ(history.visibleCount(), 1);
    history.goTop();
    EXPECT_EQ(history.text(u"ILH02"), owner.leftJustified(11));
  }
}

}  // namespace
