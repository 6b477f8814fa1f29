/*
 * Adapts the shared quick search and sort-order dialogs to the tax book by passing them the
 * ledgers of tax_searches and copying the chosen row out on acceptance. Both searches hide the
 * name-order box when built and tick it when shown, once the base class has handled the show
 * event. Their done overrides read the result texts from the dialog's dataset before the base
 * class's done runs.
 */
#include "tax/invoices/tax_search_dialogs.h"

#include "tax/invoices/tax_searches.h"

#include <QCheckBox>

namespace {

// These searches start in their ledger's name order (number, trade name)
// and seek a "/"-code in the code tag; the dialog's name-order box stays
// hidden and ticked.
void hideNameOrderBox(QuickSearchDialog& dialog) {
  if (auto* box = dialog.findChild<QCheckBox*>(QStringLiteral("CheckBoxSort1"))) box->hide();
}

void startInNameOrder(QuickSearchDialog& dialog) {
  auto* box = dialog.findChild<QCheckBox*>(QStringLiteral("CheckBoxSort1"));
  // Without an open table there is nothing to order, so a failed opening leaves box and list
  // untouched.
  if (!box || !dialog.dataset().isOpen()) return;
  box->setChecked(true);
  dialog.applyNameOrder();
}

QString resultText(const dbf::Table& table, const QString& field, bool trimmed) {
  const QString text = table.text(field);
  return trimmed ? text.trimmed() : text;
}

}  // namespace

TFormSLTaxSeek::TFormSLTaxSeek(QWidget* parent) : QuickSearchDialog(taxDocumentSearch(), parent) {
  hideNameOrderBox(*this);
}

void TFormSLTaxSeek::showEvent(QShowEvent* event) {
  // The range restricts the first list only; searches look through every
  // document.
  FilterOn = RangeRows > 0 ? 1 : 0;
  Filter = RangeCondition;
  QuickSearchDialog::showEvent(event);
  // Must stay behind the base showEvent, which is to see the range, and ahead of any search, which
  // is not.
  FilterOn = 0;
  startInNameOrder(*this);
}

void TFormSLTaxSeek::done(int result) {
  if (result == Accepted && ResultRecNo > 0 && dataset().isOpen()) {
    // The texts are appended, so a second acceptance of the same dialog would otherwise leave
    // thirty entries instead of fifteen.
    Results.clear();
    for (const QString& field : taxDocumentResultFields())
      Results.append(resultText(dataset(), field, taxDocumentResultTrimmed(field)));
  }
  QuickSearchDialog::done(result);
}

TFormSLSaupSeek::TFormSLSaupSeek(QWidget* parent) : QuickSearchDialog(businessSearch(), parent) {
  hideNameOrderBox(*this);
}

void TFormSLSaupSeek::showEvent(QShowEvent* event) {
  QuickSearchDialog::showEvent(event);
  startInNameOrder(*this);
}

void TFormSLSaupSeek::done(int result) {
  if (result == Accepted && ResultRecNo > 0 && dataset().isOpen()) {
    const QStringList& fields = businessResultFields();
    // Position i of the field list goes to slot i of the record, so the list may not be longer
    // than a BusinessRegistration. Each listed slot is overwritten, which makes clearing needless.
    for (qsizetype i = 0; i < fields.size(); ++i)
      Results[size_t(i)] = resultText(dataset(), fields[i], businessResultTrimmed(fields[i]));
  }
  QuickSearchDialog::done(result);
}

TFormSLTaxSort::TFormSLTaxSort(QWidget* owner) : SortOrderDialog(taxSortOrders(), owner) {}
