#pragma once

#include "tax/cash_receipts/receipt_printer_bytes.h"

#include <QString>

namespace dbf {
class Table;
}

// TFormSLECashPrint: prints one cash receipt of the book from the template
// "SLPRT#56.TXT" (the data folder's sys, else the program's own), or the
// printer's test sheet. With a receipt printer (PR1ON "Y") the current row
// goes as ESC/POS bytes to P1Port (receipt_printer_port.h); otherwise the
// rows of the dataset go on paper through the card engine, each receipt
// under the heading of its kind. Made for one printing and dropped; a
// missing template or an unreachable printer is told in the OK box and
// prints nothing. User-interface thread only.
class TFormSLECashPrint {
 public:
  // The book's dataset, on the row to print; not owned.
  dbf::Table* DataSet = nullptr;
  TECashSet Settings;

  void LoadSettings();
  // Loads the settings and prints the current row (see above).
  void PrintReceipt();
  // Loads the settings and sends the test sheet to the receipt printer.
  void TestPrint();

 private:
  void PrintOnReceiptPrinter(const QStringList& lines);
  void PrintOnPaper();
};
