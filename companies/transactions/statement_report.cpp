/*
 * Prints a company's statement by handing the list report engine a description of the template and
 * two callbacks. For a row, the engine's callback first adds the current row to the running totals
 * and then returns that row's tokens; for a foot or closing block, the other callback returns the
 * totals as they stand. The totals live in Print and are shared by both callbacks, so the figures
 * depend on the row callback running once per printed row, in print order.
 */
#include "companies/transactions/statement_report.h"

#include "companies/transactions/transaction_entry.h"
#include "companies/transactions/transaction_settings.h"

#include "platform/dbf/table.h"
#include "placement/prints/template_list_report.h"
#include "foundation/routines/text_routines.h"

namespace {

constexpr int kFootReserve = 8;  // rows kept free at the foot of a page for the page foot

// A text field cut to width bytes without splitting a two-byte character.
QString cut(const QString& text, int width) {
  QString head, tail;
  xSplitAt(text, 1, width, head, tail);
  return head;
}

ExcelRowEntry entry(const char* token, QString value, const char* caption) {
  return {QString::fromLatin1(token), std::move(value), QString::fromUtf8(caption)};
}

// The totals of the rows printed so far in a copy.
struct StatementTotals {
  qint64 amount = 0;      // SLLST04
  qint64 receivable = 0;  // SLLST05
  qint64 deposit = 0;     // SLLST06
  qint64 quantity = 0;    // SLLST11
  qint64 price = 0;       // SLLST10
  qint64 vat = 0;         // SLLST12
  QString balance;        // SLLST07 of the last row, as printed in it

  // Takes in the dataset's current row, so it must run while the cursor still stands on the row
  // being printed.
  void add(const dbf::Table& rows) {
    amount += transactionMoney(rows, u"SLLST04");
    receivable += transactionMoney(rows, u"SLLST05");
    deposit += transactionMoney(rows, u"SLLST06");
    quantity += transactionMoney(rows, u"SLLST11");
    price += transactionMoney(rows, u"SLLST10");
    vat += transactionMoney(rows, u"SLLST12");
    // SLLST07 is already a running balance, so the latest row's value replaces the earlier one;
    // summing it would count old debts again.
    balance = wonText(transactionMoney(rows, u"SLLST07"), kAmountMask);
  }

  // The .LINE entry is present even when closingLine is empty, so the template's token is matched
  // with an empty text instead of being left out of the list.
  TemplateEntries tokens(const QString& closingLine) const {
    return {{QStringLiteral(".SUM04"), wonText(amount, kAmountMask), {}},
            {QStringLiteral(".SUM05"), wonText(receivable, kAmountMask), {}},
            {QStringLiteral(".SUM06"), wonText(deposit, kAmountMask), {}},
            {QStringLiteral(".SUM07"), balance, {}},
            {QStringLiteral(".SUM11"), wonText(quantity, kQuantityMask), {}},
            {QStringLiteral(".SUM10"), wonText(price, kPriceMask), {}},
            {QStringLiteral(".SUM12"), wonText(vat, kVatMask), {}},
            {QStringLiteral(".LINE"), closingLine, {}}};
  }
};

}  // namespace

TemplateEntries statementRowTokens(const dbf::Table& rows, int number) {
  const QString item = rows.text(u"SLLST03");
  const QString note = rows.text(u"SLLST09");
  const auto amount = [&rows](const char16_t* field) { return wonText(transactionMoney(rows, field), kAmountMask); };
  // The order matters: if .LST03 were replaced first, the token .LST03_20 would turn into the full
  // item followed by "_20". The same holds for the .LST09 group.
  return {entry(".SEQ", QStringLiteral("%1").arg(number, 3), "순번"),
          entry(".LST02", rows.text(u"SLLST02"), "적요일자"),
          entry(".LST03_20", cut(item, 20), "거래내용"),
          entry(".LST03_30", cut(item, 30), "거래내용"),
          entry(".LST03_40", cut(item, 40), "거래내용"),
          entry(".LST03", item, "거래내용"),
          entry(".LST04", amount(u"SLLST04"), "거래금액"),
          entry(".LST05", amount(u"SLLST05"), "외상금액"),
          entry(".LST06", amount(u"SLLST06"), "입금금액"),
          entry(".LST07", amount(u"SLLST07"), "미수잔액"),
          entry(".LST09_20", cut(note, 20), "비고1"),
          entry(".LST09_30", cut(note, 30), "비고2"),
          entry(".LST09_40", cut(note, 40), "비고3"),
          entry(".LST09", note, "비고4"),
          entry(".LST10", wonText(transactionMoney(rows, u"SLLST10"), kPriceMask), "거래단가"),
          entry(".LST11", wonText(transactionMoney(rows, u"SLLST11"), kQuantityMask), "거래수량"),
          entry(".LST12", wonText(transactionMoney(rows, u"SLLST12"), kVatMask), "부 가 세")};
}

void TSLPrtR0::Print(const QString& title) {
  // Read at the start of each print, so a template or closing line saved in the settings applies
  // from the next statement on.
  const StatementSettings settings = readStatementSettings();
  const QString closingLine = settings.closingLineOn ? settings.closingLine : QString();
  // Line numbers count from 1 and must stay in step with the templates: 1-6 head, 7 separator, 8
  // row, 9-10 closing block and 11-12 foot make up the 12 loaded lines.
  const ListTemplateLayout layout{.reportKey = statementTemplateName(settings.form),
                                  .loadedLines = 12,
                                  .headerLines = 6,
                                  .titleToken = QStringLiteral(".TITLE"),
                                  .titleLine = 4,
                                  .separatorLine = 7,
                                  .rowFrom = 8,
                                  .rowTo = 8,
                                  .closingLines = {9, 10},
                                  .footerLines = {11, 12},
                                  .footerReserve = kFootReserve};
  // Dataset must be set before Print is called, as it is used here without a test.
  dbf::Table& rows = *Dataset;
  // The callbacks below hold references to totals, rows and closingLine, so these locals must
  // outlive the report; they do, because the report is created and run within this function.
  StatementTotals totals;
  ListTemplateTokens tokens{{},
                            [&rows, &totals](int number) {
                              // Each copy numbers its rows from 1 and totals them anew.
                              if (number == 1) totals = {};
                              // Added before the tokens are built, so a foot printed after this
                              // row includes it. With rows of 1,000 and 2,000 a copy ends at
                              // 3,000, and the next copy's first row brings the total back to
                              // 1,000.
                              totals.add(rows);
                              return statementRowTokens(rows, number);
                            },
                            [&totals, &closingLine](bool atEnd) {
                              // Blocks before the end get the totals so far with an empty closing
                              // line; the text itself appears when the engine reports the end.
                              return totals.tokens(atEnd ? closingLine : QString());
                            }};
  TemplateListReport report(layout, std::move(tokens));
  report.Today = Today;
  report.Print(rows, title, StartChoice);
}
