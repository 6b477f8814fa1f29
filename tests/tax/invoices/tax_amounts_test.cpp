/*
 * Checks the arithmetic and text rules behind a tax invoice on plain values, without tables or a
 * screen. The settings give a VAT rule, the rule and a line's amount give that line's VAT, and the
 * totals take this VAT as given when they add up supply and tax. Division with halves to even is
 * also pinned by itself. The rest covers the running balance, amounts in print masks, line codes
 * and the search key, and no test depends on another.
 */
#include "tax/invoices/tax_amounts.h"

#include "tax/invoices/tax_settings.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Positions count from 1: the nine digits fill 1 to 9, so 10 is "A", and the eleven capitals end
// at 20 with "K".
TEST(TaxAmountsTest, LineCodesAreTheDigitsThenTheCapitalsAToK) {
  EXPECT_EQ(taxLineCodes().size(), kTaxLineCount);
  EXPECT_EQ(taxLineCodes().join(QString()), u"123456789ABCDEFGHIJK");
  EXPECT_EQ(taxLineCode(10), u"A");
  EXPECT_EQ(taxLineCode(20), u"K");
}

struct VatCase {
  qint64 amount;
  bool gross;
  VatRule rule;
  qint64 vat;
};

// A net line takes amount x rate / 100. A gross line takes what its rounded-up supply leaves: 1000
// x 10 / 11 = 909.09 becomes 910, so the VAT is 90.
TEST(TaxAmountsTest, LineVatFollowsTheRateHalvesToEvenAndGrossLinesCarryOneEleventh) {
  const VatRule tenPercent{true, 10};
  const QList<VatCase> cases = {
      {1005, false, tenPercent, 100},  // 100.5 -> 100
      {1015, false, tenPercent, 102},  // 101.5 -> 102
      {1016, false, tenPercent, 102},
      {-1005, false, tenPercent, -100},
      {1000, false, {true, 0}, 0},     // a blank rate box reads as 0 %
      {1000, false, {true, 5}, 50},
      {11000, true, tenPercent, 1000},
      {1000, true, tenPercent, 90},
      {10, true, tenPercent, 0},       // supply: 10 x 10 / 11 rounded up is 10
      {11000, true, {true, 5}, 1000},  // the rate never changes a gross line
      {9'999'999'999LL, false, tenPercent, 1'000'000'000LL},  // 999,999,999.9: past 32 bits
      {11000, true, {false, 10}, 0},
      {1005, false, {false, 10}, 0},
  };
  for (const VatCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.amount << (c.gross ? " gross" : " net") << " at " << c.rule.ratePercent);
    EXPECT_EQ(taxLineVat(c.amount, c.gross, c.rule), c.vat);
  }
}

// A blank rate box does not switch VAT off: the rule stays on and gives 0 %.
TEST(TaxAmountsTest, TheVatRuleComesFromTheSwitchAndTheRateBox) {
  TSGSet settings;
  settings.SGS_BUGAOK = QStringLiteral("N");
  settings.SGS_BUGAPER = QStringLiteral("10");
  EXPECT_FALSE(vatRuleOf(settings).on);
  settings.SGS_BUGAOK = QStringLiteral("Y");
  settings.SGS_BUGAPER = QStringLiteral("  ");
  EXPECT_TRUE(vatRuleOf(settings).on);
  EXPECT_EQ(vatRuleOf(settings).ratePercent, 0);
}

// Only exact halves look at the neighbour's parity; 10 / 3 and 11 / 3 go to the nearest. The sign
// may sit on either operand.
TEST(TaxAmountsTest, DivisionHalvesGoToTheEvenNeighbour) {
  const QList<std::array<qint64, 3>> cases = {{5, 2, 2}, {7, 2, 4}, {-5, 2, -2}, {-7, 2, -4},
                                              {10, 3, 3}, {11, 3, 4}, {5, -2, -2}, {0, 7, 0}};
  for (const auto& [numerator, denominator, quotient] : cases)
    EXPECT_EQ(divideHalfEven(numerator, denominator), quotient) << numerator << " / " << denominator;
}

TEST(TaxAmountsTest, TotalsCountGrossLinesWithoutTheirVat) {
  EXPECT_EQ(taxTotals({}).total, 0);
  // The third value is the line's VAT, already worked out. The gross 11000 adds 11000 - 1000 =
  // 10000 to the supply, so its VAT is not counted twice in the total.
  const TaxTotals totals = taxTotals({{11000, true, 1000}, {1005, false, 100}, {500, false, 0}});
  EXPECT_EQ(totals.supply, 10000 + 1005 + 500);
  EXPECT_EQ(totals.vat, 1100);
  EXPECT_EQ(totals.total, 11505 + 1100);
  // VAT switched off: the grand total is the supply total.
  const TaxTotals off = taxTotals({{1005, false, 0}, {2000, false, 0}});
  EXPECT_EQ(off.total, off.supply);
  // Amounts beyond 32 bits add up.
  EXPECT_EQ(taxTotals({{9'000'000'000LL, false, 900'000'000LL}}).total, 9'900'000'000LL);
}

TEST(TaxAmountsTest, TheBalanceFollowsThePreviousBalanceOnlyWhenAboveZero) {
  // 500 + 1100 - 600 = 1000. With a previous balance of 0 or less, the last argument comes back
  // unchanged.
  EXPECT_EQ(taxBalance(1100, 500, 600, 77), 1000);
  EXPECT_EQ(taxBalance(1100, 0, 600, 77), 77);
  EXPECT_EQ(taxBalance(1100, -5, 600, 77), 77);
}

// A print mask never loses a digit: an amount wider than its mask gets the
// mask widened on the left.
TEST(TaxAmountsTest, AnAmountInAPrintMaskKeepsEveryDigit) {
  // Short amounts are padded with blanks to the mask's width. The ten-digit mask with a four-digit
  // first group keeps that grouping, so 8978675645 gets no comma after the 8.
  const struct {
    qint64 value;
    const char* mask;
    const char* text;
  } cases[] = {
      {1234, "999,999,999", "      1,234"},
      {999'999'999, "999,999,999", "999,999,999"},
      {9'876'543'210, "999,999,999", "9,876,543,210"},
      {12'345'678, "9,999,999", "12,345,678"},
      {-1'234'567, "999,999", "-1,234,567"},
      {8'978'675'645, "9999,999,999", "8978,675,645"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(taxAmountText(c.value, QString::fromLatin1(c.mask)), QString::fromLatin1(c.text)) << c.value;
}

TEST(TaxAmountsTest, TheSearchKeyHasNoBlanksOrDashesAndKeepsTheCase) {
  // Blanks and dashes go from inside each part as well as from its ends; the commas between the
  // parts stay.
  EXPECT_EQ(taxSearchKey(QStringLiteral("1000-00001"), QStringLiteral("000-00-00000"), QStringLiteral("가나 다")),
            u"100000001,0000000000,가나다");
  EXPECT_EQ(taxSearchKey(QStringLiteral("A-7"), QStringLiteral(" 123-45 "), QStringLiteral("Ab - c")),
            u"A7,12345,Abc");
}

}  // namespace
