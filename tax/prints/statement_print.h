#pragma once

#include "tax/invoices/tax_settings.h"

#include <QString>
#include <QStringList>

class TxPrtOn;
struct Statement;

namespace dbf {
class Table;
}

// TSLPrt3T: prints the documents of the tax-invoice book as transaction
// statements (거래명세서), one statement per document, on the form the
// setting SGS_GFORM chooses:
//  "1" two copies a sheet on pre-printed paper, 14 lines a copy, the page
//      label "1 / 2" on a statement of more pages (report key SLPRT#T2);
//  "2" one copy on pre-printed paper, 18 lines a form; a statement of more
//      lines goes on to a second form with its header (SLPRT#T3);
//  "3" and "4" the templates SLPRT#T4 (landscape) and SLPRT#T5 of the data
//      folder's sys folder, 15 lines a page, each line printed once; the
//      supply and VAT totals on the last page.
// Output goes through the card engine TxDBReport2, so the user chooses the
// printer, the preview or a text file, the scope and the copies. An amount
// wider than its cell prints whole, reaching further left and moving the
// amount or caption to its left along (form 1's balances with their
// captions), so no digit is lost or hidden.
//
// The caller sets the fields, calls Print and frees the object. A missing
// template of forms 3 and 4 is told by the loader and nothing prints; any
// other SGS_GFORM prints nothing. The supplier is the one each document
// went out as (supplierAsSent), else the one the data folder holds when
// Print runs, whatever Settings holds (takeOfficeSupplier);
// without its own business number, trade name or representative nothing
// prints (takeOfficeSupplier's Failure). Engine and printer failures throw Failure. User-interface
// thread only.
class TSLPrt3T {
 public:
  dbf::Table* Headers = nullptr;  // SLTAX.DBF as the book shows it; not owned
  dbf::Table* Lines = nullptr;    // SLTAXB.DBF; not owned
  bool ScopeFlag = true;          // the scope is the user's choice
  bool FromStart = false;         // the dialog starts at "처음부터" (marked rows)
  TSGSet Settings;

  void Print(const QString& title);

  // The template file of a form ("SLPRT#T2.TXT" ...); empty for another.
  static QString templateName(const QString& form);

 private:
  void PrintStatement();
  void PrintCopyT2(const Statement& s, int page, int pages, double y, int rowOffset, int firstLine);
  void PrintFormT3(const Statement& s, int page, int pages, int firstLine);
  void PrintPageTemplate(const Statement& s, int page, int pages, int firstLine);

  TxPrtOn* m_prtOn = nullptr;  // while Print runs
  QStringList m_template;
  TSGSet m_statementSettings;  // Settings naming the supplier the document printed went out as (supplierAsSent)
};
