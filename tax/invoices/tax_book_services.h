#pragma once

#include "office/callbacks/record_callbacks.h"
#include "tax/invoices/tax_settings.h"

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace dbf {
class Table;
}

// What the tax-invoice book hands the screens, prints and links that work
// for it, and the hooks its host installs. Each receiver is optional: a
// command whose receiver is missing stays disabled.

// The book's selection as every receiver gets it: the current mark with
// the number of rows marked, and the range condition with the number of
// rows in range (0: no range). A receiver works on the marked rows (within
// the range) when rows are marked, else on the range, else on the current
// row.
struct TaxBookSelection {
  QString mark;
  int markedCount = 0;
  QString rangeCondition;
  int rangeRows = 0;
};

// A print of the documents the book's cursor shows: the header cursor
// narrowed to the marked rows when marked is true (count of them), else
// standing on the current document (count 1). The cursors are lent for the
// call.
struct TaxPrintRequest {
  dbf::Table* headers = nullptr;
  dbf::Table* lines = nullptr;
  bool marked = false;
  int count = 1;
  TSGSet settings;
};

// An issue list: its title, row filter and (for the period lists) the
// book's order. withItems: the period list with item lines; byCompany: the
// list of one company.
struct TaxReportRequest {
  QString title;
  QString officeName;  // the supplier's trade name of the book's settings, printed at each page foot
  QString rowFilter;
  int rowOrder = 1;
  bool withItems = false;
  bool byCompany = false;
};

// The answer of the e-tax service to the cancel of a registration.
struct TaxLinkCancelResult {
  bool ok = false;
  QString managementKey;
  QString resultText;  // the date of the cancel, or the service's error text
  // What became of the book's requests left open by earlier runs, settled
  // before the cancel: "<number>: <what>".
  QStringList settled;
  bool refused = false;  // nothing went to the service: resultText is shown whole, the row keeps its own
};

// The number-change callback: old number, new number and nine header texts
// as stored (SLTAX03, SLTAX04, SLTAX34, SLTAX06, SLTAX05, SLTAX07, SLTAX08,
// SLTAX09, SLTAX10).
using TaxRenumberHook = std::function<void(const QString& oldNumber, const QString& newNumber,
                                           const QStringList& headerTexts)>;

struct TaxBookServices {
  std::function<void(QWidget* owner, const TaxPrintRequest&)> printInvoices;    // "세금계산서 인쇄[F7]"
  std::function<void(QWidget* owner, const TaxPrintRequest&)> printStatements;  // "거래명세서 인쇄[F8]"
  std::function<void(QWidget* owner, const TaxReportRequest&)> printReport;     // F9, F10
  // The renumbering dialog (pop-up 4), modal over owner on the book's two
  // cursors.
  std::function<void(QWidget* owner, dbf::Table& headers, dbf::Table& lines, const TaxRenumberHook&)> renumber;
  // "개별발행이력": the company's history (trade name, business number).
  std::function<void(const QString& tradeName, const QString& businessNo)> showHistory;
  // "전자세금계산서": the link screen on the book's selection.
  std::function<void(const TSGSet& settings, const TaxBookSelection& selection)> showLink;
  // The cancel of a registration at the service (data folder, management
  // key trimmed); waits for the service without freezing the window.
  std::function<TaxLinkCancelResult(const QString& dataFolder, const QString& managementKey)> cancelLink;
};
