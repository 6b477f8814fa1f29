/*
 * Connects the tax-invoice book's requests to the forms, reports and dialogs that carry them out.
 * addTaxBookPrintReceivers stores plain functions in the services; each copies its request's
 * fields into the target object before starting it. Nothing is kept here between calls.
 */
#include "tax/invoices/tax_book_receivers.h"

#include "foundation/widgets/dialog_owner.h"
#include "tax/invoices/tax_history.h"
#include "tax/invoices/tax_renumber_dialog.h"
#include "tax/prints/issue_list_reports.h"
#include "tax/prints/official_invoice_print.h"
#include "tax/prints/preprinted_invoice_print.h"
#include "tax/prints/statement_print.h"

namespace {

// Form "5" draws the official layout on blank paper; the others print on
// pre-printed paper.
void printInvoices(QWidget* owner, const TaxPrintRequest& request) {
  // The setting is read from the request at each print, so a changed form number counts from the
  // next request that carries it.
  if (request.settings.SGS_SFORM.trimmed() == u"5") {
    TFormSLPrt3SQuick form(owner);
    form.Headers = request.headers;
    form.Lines = request.lines;
    form.Marked = request.marked;
    form.InvoiceCount = request.count;
    form.Settings = request.settings;
    form.Preview();
    return;
  }
  TSLPrt3S print;
  print.Headers = request.headers;
  print.Lines = request.lines;
  print.RecordFlag = true;
  print.Marked = request.marked;
  print.Settings = request.settings;
  print.Print(QStringLiteral("세금계산서 인쇄"));
}

void printStatements(QWidget*, const TaxPrintRequest& request) {
  TSLPrt3T print;
  print.Headers = request.headers;
  print.Lines = request.lines;
  print.ScopeFlag = true;
  // The marked choice goes into FromStart here, whereas the invoice prints take it as Marked.
  print.FromStart = request.marked;
  print.Settings = request.settings;
  print.Print(QStringLiteral("거래명세서 인쇄"));
}

void printReport(QWidget*, const TaxReportRequest& request) {
  // byCompany is tested first, so withItems has no effect on a company list; that report is also
  // given no row order.
  if (request.byCompany) {
    TSLPrt52 report;
    report.OfficeName = request.officeName;
    report.RowFilter = request.rowFilter;
    report.Print(request.title);
  } else if (request.withItems) {
    TSLPrt53 report;
    report.OfficeName = request.officeName;
    report.RowOrder = request.rowOrder;
    report.RowFilter = request.rowFilter;
    report.Print(request.title);
  } else {
    TSLPrt51 report;
    report.OfficeName = request.officeName;
    report.RowOrder = request.rowOrder;
    report.RowFilter = request.rowFilter;
    report.Print(request.title);
  }
}

void renumber(QWidget* owner, dbf::Table& headers, dbf::Table& lines, const TaxRenumberHook& hook) {
  TFormSLTaxChange dialog(owner);
  // The dialog gets pointers to the caller's own tables, not copies. exec returns only when the
  // dialog closes, so both tables must stay open and in place until then.
  dialog.Headers = &headers;
  dialog.Lines = &lines;
  dialog.RenumberHook = hook;
  dialog.exec();
}

void showHistory(const QString& tradeName, const QString& businessNo) {
  TFormSLTaxPri* history = TFormSLTaxPri::instance();
  // The history window is one shared instance that this function does not create; without it the
  // request ends quietly.
  if (!history) return;
  history->CompanyName = tradeName;
  history->BusinessNo = businessNo;
  showInFront(history);
  // Comes last because the company must already be set; the same window may still hold the one
  // shown before.
  history->ShowCompanyHistory();
}

}  // namespace

// Replaces whatever these five entries held, so a receiver of the caller's own for one of them
// must be set after this call.
void addTaxBookPrintReceivers(TaxBookServices& services) {
  services.printInvoices = printInvoices;
  services.printStatements = printStatements;
  services.printReport = printReport;
  services.renumber = renumber;
  services.showHistory = showHistory;
}
