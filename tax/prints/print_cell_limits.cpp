#include "tax/prints/print_cell_limits.h"

#include "foundation/routines/amount_limits.h"

#include "tax/invoices/tax_document.h"
#include "tax/invoices/tax_line_reader.h"
#include "tax/invoices/tax_settings.h"

#include <optional>

namespace {

constexpr qint64 kSixDigits = 999'999;
constexpr qint64 kEightDigits = 99'999'999;
constexpr qint64 kNineDigits = 999'999'999;

struct FormCell {
  qint64 limit;
  QString form;  // how the message names the form
};

std::optional<FormCell> invoicePriceCell(const TSGSet& settings) {
  const QString form = settings.SGS_SFORM.trimmed();
  if (settings.SGS_NODANS == u"Y") return std::nullopt;
  const QString name = QStringLiteral("세금계산서 %1번 양식").arg(form);
  if (form == u"1" || form == u"2") return FormCell{kNineDigits, name};
  if (form == u"3" || form == u"4") return FormCell{kEightDigits, name};
  return std::nullopt;
}

std::optional<FormCell> statementPriceCell(const TSGSet& settings) {
  const QString form = settings.SGS_GFORM.trimmed();
  const QString name = QStringLiteral("거래명세서 %1번 양식").arg(form);
  if (form == u"1" && settings.SGS_NODANS == u"N") return FormCell{kNineDigits, name};
  if (form == u"2") return FormCell{kSixDigits, name};
  return std::nullopt;
}

QString cellProblem(const QString& what, qint64 value, const std::optional<FormCell>& cell) {
  if (!cell) return QString();
  return amountLimitProblem(QStringLiteral("%1(%2)").arg(what, cell->form), value, cell->limit);
}

}  // namespace

QString taxPrintCellProblem(const TaxDocument& document, const TSGSet& settings) {
  const std::optional<FormCell> invoicePrice = invoicePriceCell(settings);
  const std::optional<FormCell> statementPrice = statementPriceCell(settings);
  const bool orgdan = settings.SGS_ORGDAN == u"Y";
  const bool newdan = settings.SGS_NEWDAN == u"Y";
  const bool detail = settings.SGS_DETOK == u"Y";
  int lines = 0;
  for (int n = 1; n <= document.rows.size(); ++n) {
    const TaxItemRow& row = document.rows[n - 1];
    if (!row.stored()) continue;
    ++lines;
    const TaxLine printed =
        printedTaxLine({{}, row.date, row.item, row.standard, row.unit, row.quantity, row.price, row.amount, row.vat,
                        row.gross},
                       orgdan, newdan);
    const QString what = QStringLiteral("%1번째 품목 단가").arg(n);
    for (const QString& problem : {detail ? cellProblem(what, printed.unitPrice, invoicePrice) : QString(),
                                   cellProblem(what, printed.unitPrice, statementPrice)})
      if (!problem.isEmpty()) return problem;
  }
  // The summary row of one line, or of a setting other than "N", shows the
  // supply total as its unit price.
  if (!detail && (lines < 2 || settings.SGS_DETOK != u"N"))
    if (const QString problem =
            cellProblem(QStringLiteral("합계 단가"), document.amount(QStringLiteral("SLTAX13")), invoicePrice);
        !problem.isEmpty())
      return problem;
  if (settings.SGS_GFORM.trimmed() == u"1") {
    const QString mode = settings.SGS_GMISMODE.trimmed();
    const std::optional<FormCell> balanceCell = FormCell{kNineDigits, QStringLiteral("거래명세서 1번 양식")};
    if (mode == u"1" || mode == u"2")
      if (const QString problem =
              cellProblem(QStringLiteral("이전미수"), document.amount(QStringLiteral("SLTAX16")), balanceCell);
          !problem.isEmpty())
        return problem;
    if (mode == u"1")
      return cellProblem(QStringLiteral("결제잔액"), document.amount(QStringLiteral("SLTAX18")), balanceCell);
  }
  return QString();
}
