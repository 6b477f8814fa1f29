/*
 * Checks how a document's stored lines are gathered and which figures are printed for them. One
 * test writes lines of three documents to the table and reads one number back, comparing codes,
 * amounts and totals. The other needs no table: it passes single stored lines through
 * printedTaxLine and compares unit price, supply and VAT under combinations of the two price
 * flags.
 */
#include "tax/invoices/tax_line_reader.h"

#include "tests/tax/tax_fixture.h"

namespace {

using TaxLineReaderTest = TaxFolderTest;

TEST_F(TaxLineReaderTest, ReadsTheTwentyCodesPackedSkippingGapsAndOtherDocuments) {
  const QString number = QStringLiteral("1000-00001");
  addLine(number, {"1", 1000, false, 100});
  addLine(number, {"3", 11000, true, 1000});
  addLine(number, {"K", 500, false, 50});
  addLine(QStringLiteral("1000-00002"), {"2", 9999, false, 999});
  addLine(QStringLiteral("1000-0000"), {"11", 7, false, 0});  // a shorter number never joins in

  dbf::Table lines;
  xOpenSLTAXB(dataFolder(), lines, false, false);
  const TaxDocumentLines read = TaxLineReader(lines, false, false).read(number);
  QStringList codes;
  for (const TaxLine& line : read.lines) codes.append(line.code);
  EXPECT_EQ(codes, (QStringList{"1", "3", "K"}));
  // The stored amount 11000 is gross, so its VAT of 1000 comes off to leave the supply.
  EXPECT_EQ(read.lines[1].supply, 10000);
  EXPECT_EQ(read.lines[1].vat, 1000);
  EXPECT_EQ(read.totals.supply, 1000 + 10000 + 500);
  // 100 + 1000 + 50; the 999 stored under 1000-00002 stays out.
  EXPECT_EQ(read.totals.vat, 1150);
  EXPECT_EQ(read.totals.total, 11500 + 1150);
  // A number that has no lines gives an empty list, not a failure.
  EXPECT_TRUE(TaxLineReader(lines, false, false).read(QStringLiteral("9")).lines.isEmpty());
}

struct PriceCase {
  const char* name;
  TaxLine stored;
  bool orgdan, newdan;
  qint64 price, supply;
};

// With orgdan, a gross line's price is supply / quantity, rounded half to even: (11000 - 1000) / 4
// = 2500. With newdan it is the amount including VAT / quantity, fraction dropped: net 20 + 2 over
// 3 gives 7. Quantity 0 leaves the stored price, as there is nothing to divide by.
TEST(TaxLineRulesTest, UnitPricesFollowTheGrossAndPriceRules) {
  // stored: code, date, item, standard, unit, quantity, price, amount, VAT, gross
  const auto line = [](qint64 quantity, qint64 price, qint64 amount, qint64 vat, bool gross) {
    return TaxLine{"1", {}, {}, {}, {}, quantity, price, amount, vat, gross};
  };
  const QList<PriceCase> cases = {
      {"net, no rule", line(3, 7, 21, 2, false), false, false, 7, 21},
      {"net, orgdan only", line(3, 7, 21, 2, false), true, false, 7, 21},
      {"gross, no rule", line(4, 2750, 11000, 1000, true), false, false, 2750, 10000},
      {"gross, orgdan", line(4, 2750, 11000, 1000, true), true, false, 2500, 10000},
      {"gross, orgdan, half to even down", line(4, 0, 11, 1, true), true, false, 2, 10},   // 10 / 4 = 2.5
      {"gross, orgdan, half to even up", line(4, 0, 15, 1, true), true, false, 4, 14},     // 14 / 4 = 3.5
      {"net, newdan drops the fraction", line(3, 7, 20, 2, false), false, true, 7, 20},   // 22 / 3
      {"gross, both: newdan wins", line(3, 0, 11000, 1000, true), true, true, 3666, 10000},
      {"quantity 0 keeps the price", line(0, 123, 11000, 1000, true), true, true, 123, 10000},
      {"negative quantity", line(-2, 0, -1000, -100, false), false, true, 550, -1000},
  };
  for (const PriceCase& c : cases) {
    // Names the table row in a failure message, since all cases share the same expectations.
    SCOPED_TRACE(c.name);
    const TaxLine out = printedTaxLine(c.stored, c.orgdan, c.newdan);
    EXPECT_EQ(out.unitPrice, c.price);
    EXPECT_EQ(out.supply, c.supply);
    EXPECT_EQ(out.vat, c.stored.vat);
  }
}

}  // namespace
