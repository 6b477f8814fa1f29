#pragma once

#include "tax/invoices/tax_settings.h"

#include <QString>

class CellSheet;
class InvoiceShowRules;
class TxPrtOn;
struct InvoicePage;
struct InvoiceRow;

namespace dbf {
class Table;
}

// TSLPrt3S: tax invoices of the book on pre-printed tax-invoice paper, each
// value at a fixed row and column of the line printer, one invoice a page,
// on the paper SGS_SFORM chooses:
//  "1" own A4 form, two copies (page-setup key SLPRT#S2.TXT);
//  "2" own continuous form, one copy (SLPRT#S3.TXT);
//  "3" bought sheet 183 x 133 mm, two copies, fine offsets in printer
//      pixels (SLPRT#S4.TXT);
//  "4" bought sheet 182 x 128 mm, two copies, the buyer's number digit by
//      digit and "○" beside the kind of issue (SLPRT#S5.TXT).
// Forms 1 to 3 print at 12 characters and 6 lines per inch; form 4 keeps
// what its page setup saved. Output goes through the card engine
// TxDBReport2 (printer, preview or text file; scope and copies). Another
// SGS_SFORM opens the page setup under the default key and prints nothing.
//
// An amount wider than its cell prints whole, reaching further left, and
// pushes the amount of the cell to its left further left still
// (CellSheet::placeAmountRow), so no digit is lost or hidden.
// The supplier is the one each invoice went out as (supplierAsSent), else
// the one the data folder holds when Print runs, whatever Settings holds;
// without its own business number, trade name or
// representative nothing prints (takeOfficeSupplier's Failure). Rows without an item line
// print nothing. Engine and printer failures
// throw Failure. User-interface thread only.
class TSLPrt3S {
 public:
  dbf::Table* Headers = nullptr;  // SLTAX.DBF, narrowed to the marked rows; not owned
  dbf::Table* Lines = nullptr;    // SLTAXB.DBF; not owned
  bool RecordFlag = true;         // the scope is the user's choice
  bool Marked = false;            // the scope starts at "처음부터"
  TSGSet Settings;

  void Print(const QString& title);

  // The page-setup key of SGS_SFORM; empty for another.
  static QString formKey(const QString& form);

 private:
  void PrintInvoice();
  void PrintFormA4(const InvoicePage& page, int offset, double x, double y);
  void PrintFormContinuous(const InvoicePage& page, int offset, double x, double y);
  void printOwnForm(const InvoicePage& page, int offset, double x, double y, bool split);
  void PrintForm183(const InvoicePage& page, int offset);
  void PrintForm182(const InvoicePage& page, int offset, double x, double y);

  TxPrtOn* m_prtOn = nullptr;  // while Print runs
  QString m_key;
  TSGSet m_invoiceSettings;  // Settings naming the supplier the invoice printed went out as (supplierAsSent)
};
