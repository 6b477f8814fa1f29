// The keys of the sort-order dialogs and the orders their items select.
#include "placement/browse/sort_orders.h"

#include "tests/placement/browse/browse_fixture.h"

namespace {

TEST(SortItemForKey, DigitsThenCapitalsUpToEAndPastTheLastItemTheLast) {
  struct Case {
    char16_t key;
    int items;
    int item;
  };
  for (const Case& c : {Case{u'1', 11, 0}, {u'9', 11, 8}, {u'A', 11, 9}, {u'B', 11, 10}, {u'C', 11, 10},
                        {u'D', 11, 10}, {u'E', 11, 10}, {u'5', 5, 4}, {u'6', 5, 4}, {u'E', 5, 4}, {u'A', 9, 8},
                        // outside "1" to "E", or inside it but not a key
                        {u'F', 11, -1}, {u'0', 11, -1}, {u':', 11, -1}, {u'@', 11, -1}, {u'b', 11, -1},
                        {u'e', 11, -1}, {u' ', 11, -1}, {u'1', 0, -1}})
    EXPECT_EQ(sortItemForKey(QChar(c.key), c.items), c.item) << char(c.key) << " of " << c.items;
}

class SortOrdersTest : public BrowseFolderTest {};

// Item n selects the n-th tag each opener creates: the tags the items name.
TEST_F(SortOrdersTest, ItemsSelectTheTagsTheyName) {
  struct Ledger {
    const SortOrderLedger& orders;
    TableOpener open;
    QStringList tags;
  };
  const QList<Ledger> ledgers{
      {jobSeekerSortOrders(), xOpenILM,
       {"ILM01", "ILM02", "ILM03", "ILM26", "ILM07", "ILM10", "ILM43", "ILM44", "ILM22", "ILM25", "ILM20"}},
      {jobOfferSortOrders(), xOpenILY, {"ILY01", "ILY02", "ILY03", "ILY20", "SLM04"}},
      {placementSortOrders(), xOpenILS,
       {"ILS01", "ILS51", "ILS52", "ILS12", "ILS11", "ILS34", "ILS35", "ILS32", "ILS44"}}};
  for (const Ledger& ledger : ledgers) {
    dbf::Table table;
    ledger.open(dataFolder(), table, false, false);
    ASSERT_EQ(ledger.orders.items.size(), ledger.tags.size());
    for (int item = 0; item < ledger.tags.size(); ++item) {
      applySortItem(table, item);
      EXPECT_EQ(table.orderTagName(), ledger.tags[item]) << ledger.orders.items[item].toStdString();
      EXPECT_EQ(sortItemOfOrder(table, int(ledger.tags.size())), item);
    }
    table.setOrder(0);
    EXPECT_EQ(sortItemOfOrder(table, int(ledger.tags.size())), -1);
  }
}

// The seekers' table has tags past the eleventh item: none shows them.
TEST_F(SortOrdersTest, OrderBeyondTheItemsShowsNone) {
  dbf::Table table;
  xOpenILM(dataFolder(), table, false, false);
  table.setOrder(12);
  EXPECT_EQ(sortItemOfOrder(table, 11), -1);
}

}  // namespace
