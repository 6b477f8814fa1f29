// The next code of a ledger: the last code over every row, deleted ones
// included, whatever order, filter and row the screen's table has.
#include "placement/records/record_numbering.h"

#include "tests/placement/records/records_fixture.h"

namespace {

using RecordNumberingTest = RecordsFolderTest;

TEST_F(RecordNumberingTest, CountsOnFromTheLastCodeOfEveryRow) {
  struct Case {
    const char* what;
    QList<std::pair<int, bool>> rows;  // code, deleted
    const char* last;
    const char* next;
  } cases[] = {
      {"an empty table", {}, "         0", "         1"},
      {"a code of two digits grows a digit", {{5, false}, {99, false}}, "        99", "       100"},
      {"a deleted last row keeps its code", {{5, false}, {12, true}}, "        12", "        13"},
      {"code order, not row order", {{30, false}, {4, false}}, "        30", "        31"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    offers.close();
    QFile::remove(dataPath("ILY.DBF"));
    QFile::remove(dataPath("ILY.NSX"));
    dbf::Table::create(dataPath("ILY.DBF"), findTableLayout(u"ILY.DBF")->fields);
    for (const auto& [number, deleted] : c.rows) addRow("ILY.DBF", {{"ILY01", code(number)}}, deleted);
    xOpenILY(dataFolder(), offers, true, false);
    const CodeProposal proposal = NextOfferCode(offers);
    EXPECT_EQ(proposal.lastCode, QString::fromLatin1(c.last));
    EXPECT_EQ(proposal.nextCode, QString::fromLatin1(c.next));
  }
}

// The screen's order, filter and row are its own again afterwards; a
// filter that hides the last code does not hide it from the numbering.
TEST_F(RecordNumberingTest, LeavesTheScreensOrderFilterAndRowAlone) {
  for (int number : {3, 8, 5}) addSeeker(number, QStringLiteral("이름%1").arg(number));
  seekers.setOrder(seekers.orderOf(u"ILM03"));
  seekers.setFilter(QStringLiteral("ILM01 <> \"         8\""));
  seekers.goTop();
  seekers.skip();
  const qint64 row = seekers.recNo();

  EXPECT_EQ(NextSeekerCode(seekers).nextCode, QStringLiteral("         9"));
  EXPECT_EQ(seekers.orderTagName(), QStringLiteral("ILM03"));
  EXPECT_EQ(seekers.filter(), QStringLiteral("ILM01 <> \"         8\""));
  EXPECT_EQ(seekers.recNo(), row);
}

}  // namespace
