// The sort-order dialogs of the three ledgers on real tables: keys, clicks
// and the item shown for the data set's order.
#include "placement/browse/sort_order_dialogs.h"

#include "tests/placement/browse/browse_fixture.h"

#include <QRadioButton>
#include <QTest>

#include <memory>

namespace {

// Checks that a sort-order dialog reorders the table it is lent, by key or by click, and shows
// that table's order as its selected item. The enum values are also indexes into the fixture's
// open tables, so one name picks both the dialog and its table. Items count from 0 and orders from
// 1, with order 0 for none, which is why the checks shift by one.
enum SortedLedger { Seekers, Offers, Placements };

class SortOrderDialogTest : public BrowseFolderTest {
 protected:
  void SetUp() override {
    BrowseFolderTest::SetUp();
    xOpenILM(dataFolder(), tables[Seekers], false, false);
    xOpenILY(dataFolder(), tables[Offers], false, false);
    xOpenILS(dataFolder(), tables[Placements], false, false);
  }

  std::unique_ptr<SortOrderDialog> dialogOf(SortedLedger ledger) {
    std::unique_ptr<SortOrderDialog> dialog;
    if (ledger == Seekers) dialog = std::make_unique<TFormIkSupSort>(nullptr);
    if (ledger == Offers) dialog = std::make_unique<TFormIKCliSort>(nullptr);
    if (ledger == Placements) dialog = std::make_unique<TFormIKSerSort>(nullptr);
    // Only a pointer is lent; the array belongs to the fixture and outlives the dialogs made in a
    // test.
    dialog->DataSet = &tables[ledger];
    return dialog;
  }

  dbf::Table tables[3];
};

// One key press selects, sorts and closes; a key of the range that is not
// an item's key, or a lower-case letter, does nothing at all.
TEST_F(SortOrderDialogTest, KeysSelectSortAndClose) {
  struct Case {
    SortedLedger ledger;
    char key;
    const char* tag;
    bool closes;
  };
  // "1" to "9" are items 0 to 8, "A" is 9 and "B" is 10. Later letters fall back to the last item,
  // so with five offer items "7" gives SLM04. ":" and "@" lie between "9" and "A" and are no keys.
  for (const Case& c : {Case{Seekers, '1', "ILM01", true}, {Seekers, '9', "ILM22", true}, {Seekers, 'A', "ILM25", true},
                        {Seekers, 'B', "ILM20", true}, {Seekers, 'C', "ILM20", true}, {Seekers, 'D', "ILM20", true},
                        {Seekers, 'E', "ILM20", true}, {Offers, '5', "SLM04", true}, {Offers, '7', "SLM04", true},
                        {Placements, '9', "ILS44", true}, {Placements, 'A', "ILS44", true},
                        {Seekers, ':', "ILM03", false}, {Seekers, 'b', "ILM03", false},
                        {Seekers, 'F', "ILM03", false}, {Offers, '@', "ILY03", false}}) {
    SCOPED_TRACE(std::string(1, c.key) + " in dialog " + std::to_string(c.ledger));
    // No accepted case selects order 3, so a tag still ending in 03 proves that the key was
    // ignored.
    tables[c.ledger].setOrder(3);
    auto dialog = dialogOf(c.ledger);
    dialog->show();
    QTest::keyClick(dialog->item(0), c.key);  // from a control, as typed
    EXPECT_EQ(tables[c.ledger].orderTagName(), QLatin1String(c.tag));
    EXPECT_EQ(dialog->isVisible(), !c.closes);
    if (c.closes) {
      EXPECT_EQ(dialog->result(), QDialog::Accepted);
    }
    EXPECT_EQ(dialog->selectedItem(), tables[c.ledger].order() - 1);
  }
}

TEST_F(SortOrderDialogTest, ShowsTheCurrentOrderOrNoneAndAppliesAClickAtOnce) {
  tables[Seekers].setOrder(0);
  {
    auto dialog = dialogOf(Seekers);
    dialog->show();
    EXPECT_EQ(dialog->selectedItem(), -1);
  }
  tables[Seekers].setOrder(8);
  auto dialog = dialogOf(Seekers);
  dialog->show();
  EXPECT_EQ(dialog->selectedItem(), 7);
  EXPECT_EQ(dialog->item(7)->text(), QStringLiteral("8.알선상태순"));
  dialog->item(5)->click();
  EXPECT_EQ(tables[Seekers].orderTagName(), QStringLiteral("ILM10"));
  EXPECT_TRUE(dialog->isVisible());
  QTest::keyClick(dialog->item(5), Qt::Key_Escape);
  EXPECT_FALSE(dialog->isVisible());
  // Escape also ends as Accepted: the click has already sorted the table and closing does not undo
  // it.
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(tables[Seekers].orderTagName(), QStringLiteral("ILM10"));
}

}  // namespace
