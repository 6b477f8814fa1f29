#pragma once

#include "tax/invoices/tax_settings.h"
#include "tax/prints/form_sheet.h"

#include <QString>

class QPaintDevice;
class QPrinter;
class QWidget;

namespace dbf {
class Table;
}

// TFormSLPrt3SQuick (" 세금계산서"): tax invoices of the book in the official
// layout on blank A4 paper, one invoice a page, each page with the buyer's
// copy in navy above the supplier's copy in red. Opened in Qt's print
// preview, owned by the window that printed, from which the user prints.
//
// Every run of the report (the preview's and every print from it) makes
// the same pages: with Marked the invoice cursor returns to its first row
// and InvoiceCount invoices print, one after the other; without it the one
// invoice the cursor stands on prints and the cursor does not move.
//
// The supplier is the one each invoice went out as (supplierAsSent), else
// the one the data folder holds when each run of the report starts
// (takeOfficeSupplier: the preview's and every print from it), not the one
// of Settings; without its own
// business number, trade name or representative, or with one its page
// could not have saved, nothing prints: Preview and Print throw
// takeOfficeSupplier's Failure first.
// Every amount of an item row and the grand total prints whole inside its
// cell, in smaller type where it must (FormSheet); an invoice with a value
// that fits its cell at no size is not printed and the print ends there:
// Failure(InvalidArgument) names the invoice, the cells and the values.
// Engine failures throw Failure out of Print, and out of Preview after
// closing the preview.
// User-interface thread only.
class TFormSLPrt3SQuick {
 public:
  explicit TFormSLPrt3SQuick(QWidget* owner = nullptr);

  dbf::Table* Headers = nullptr;  // SLTAX.DBF, narrowed to the marked rows; not owned
  dbf::Table* Lines = nullptr;    // SLTAXB.DBF; not owned
  bool Marked = false;
  int InvoiceCount = 1;
  TSGSet Settings;

  // Shows the modal preview (1024 x 768 at 100 %).
  void Preview();
  // Draws every page on printer, which must not be printing yet; the number
  // of pages.
  int Print(QPrinter& printer);

 private:
  void QuickRep1BeforePrint();
  bool QuickRep1NeedData();
  void FillInvoicePage();
  // Throws the refusal of the page filled when a value of it fits its cell
  // at no size on device.
  void refuseOverflowing(const QPaintDevice& device, double pixelsPerMm) const;
  int run(QPrinter& printer);

  QWidget* m_owner;
  FormSheet m_form;
  QString m_number;  // of the invoice the form is filled with
  int m_pagesDone = 0;
};
