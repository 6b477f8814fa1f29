// What the fixed cells of the pre-printed forms a PC prints on refuse: the
// balances of statement form 1 only; a line's amounts print whole on every
// form, and the official layout and the template forms refuse nothing of
// their own.
#include "tax/prints/print_cell_limits.h"

#include "tax/invoices/tax_document.h"
#include "tax/invoices/tax_settings.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The amount is price times quantity, but the VAT is passed on its own, so a case can pair any
// price with any VAT.
TaxItemRow printCellRow(qint64 price, qint64 quantity, qint64 vat, bool gross = false) {
  TaxItemRow row;
  row.item = QStringLiteral("품목");
  row.price = price;
  row.quantity = quantity;
  row.amount = price * quantity;
  row.vat = vat;
  row.gross = gross;
  return row;
}

TEST(PrintCellLimitsTest, EachFormRefusesWhatItsCellsCannotHold) {
  struct Case {
    const char* what;
    std::function<void(TSGSet&)> settings;
    QList<TaxItemRow> rows;
    // Written straight into the document's amounts, not totalled from the rows, so a total or
    // balance can reach its limit with small rows.
    QList<std::pair<const char*, qint64>> amounts;
    QString problem;
  };
  // A line's amounts print whole on every form, up to their fields' limits.
  const auto everyForm = [](const char* invoiceForm, const char* statementForm) {
    // Captures by copy because the lambda outlives the everyForm call that made it.
    return [=](TSGSet& s) {
      s.SGS_SFORM = QString::fromLatin1(invoiceForm);
      s.SGS_GFORM = QString::fromLatin1(statementForm);
    };
  };
  // VAT is a tenth of the price; together they make 2,354,000,000, more than a signed 32-bit
  // number holds.
  const TaxItemRow widest = printCellRow(2'140'000'000, 1, 214'000'000);
  const QList<Case> cases = {
      {"the widest price on invoice form 1 and statement form 1", everyForm("1", "1"), {widest}, {}, QString()},
      {"on invoice form 2 and statement form 2", everyForm("2", "2"), {printCellRow(500, 1, 0), widest}, {}, QString()},
      {"on invoice form 3, as printed: (supply + VAT) / quantity",
       [](TSGSet& s) {
         s.SGS_SFORM = QStringLiteral("3");
         s.SGS_NEWDAN = QStringLiteral("Y");
       },
       {widest}, {}, QString()},
      {"the summary row's price, the supply total, on invoice form 4",
       [](TSGSet& s) {
         s.SGS_SFORM = QStringLiteral("4");
         // Replaces the Y that the loop sets for each case. The row comes to 200,000,000 only; the
         // ten-digit total is the SLTAX13 given beside it.
         s.SGS_DETOK = QStringLiteral("N");
       },
       {printCellRow(1000, 200'000, 0)}, {{"SLTAX13", 9'999'999'999}}, QString()},
      {"the balances on statement form 1",
       [](TSGSet& s) {
         s.SGS_GFORM = QStringLiteral("1");
         // SLTAX16 at 900,000,000 fits under 999,999,999 and SLTAX18 at 1,200,000,000 does not, so
         // the message names the second balance alone.
         s.SGS_GMISMODE = QStringLiteral("1");
       },
       {printCellRow(1000, 1, 100)}, {{"SLTAX16", 900'000'000}, {"SLTAX18", 1'200'000'000}},
       QStringLiteral("결제잔액(거래명세서 1번 양식)의 최대범위(999,999,999원)를 넘어섰습니다: 1,200,000,000원")},
      {"the official layout and the template statements",
       [](TSGSet& s) {
         s.SGS_SFORM = QStringLiteral("5");
         // The balance of 2,200,000,000 is larger than the one refused above, yet passes on this
         // form.
         s.SGS_GFORM = QStringLiteral("4");
       },
       {printCellRow(2'000'000'000, 1, 200'000'000)}, {{"SLTAX18", 2'200'000'000}}, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TSGSet settings;
    settings.SGS_DETOK = QStringLiteral("Y");
    settings.SGS_NODANS = QStringLiteral("N");
    // Runs after the common values so that a case can replace them, and on fresh settings so that
    // nothing carries over to the next case.
    c.settings(settings);
    TaxDocument document = blankTaxDocument();
    for (int n = 0; n < c.rows.size(); ++n) document.rows[n] = c.rows[n];
    for (const auto& [field, value] : c.amounts) document.amounts[QString::fromLatin1(field)] = value;
    EXPECT_EQ(taxPrintCellProblem(document, settings), c.problem);
  }
}

}  // namespace
