#pragma once

#include <QDate>
#include <QString>

#include "cms/billing/settings/collection_settings.h"
#include "office/callbacks/record_callbacks.h"

class QAbstractItemModel;
class TxGridReport2;

namespace dbf {
class Table;
}

// TWWPrtB0: the payment slips (고지서) of the bills listed in a grid of the
// collection screen, printed at fixed places of a pre-printed giro form.
// The form is the settings' GFORM ("0" form 1: one slip a page, report key
// "WWPRT#B1.TXT"; "1" form 2: up to three slips a page, "WWPRT#B2.TXT"); any
// other value prints nothing. The texts come from SLCashBill.INI: [SET] and
// the month's section (PDATE, the usage month, and NDATE, the due date,
// which default to this month and today).
//
// A grid row is printed when its tick column holds a clear tick box (a box
// that is ticked is a bill kept out of the withdrawal); its customer column
// names the bill, found in the month's bill file. A row whose bill is gone
// leaves its slip's place empty.
//
// The caller sets the fields, calls Print and frees the object. Failures
// of the tables or the printer throw Failure. User-interface thread only.
class TWWPrtB0 {
 public:
  QString DataFolder;
  QString Month;                             // "yyyy.mm"
  const QAbstractItemModel* Grid = nullptr;  // not owned
  int SelectedRow = 0;                       // the grid's current row
  int CustomerColumn = 2;
  int TickColumn = 1;
  // 1: the print-job dialog keeps the range last chosen ("현재위치" is not
  // preselected).
  int Option = 1;
  LookupSeekerAddressCallback LookupAddress;  // may be empty
  QDate Today;                                // invalid: the clock's

  // Prints with title as the print job's title. Refuses with a message
  // when the month's usage month was stored as the text "YYYY.MM".
  void Print(const QString& title);

 private:
  void PrintPage();
  bool RowWanted() const;
  bool NextWantedRow();
  void PrintSlip(const QString& position);
  void PrintSlipB1(const SeekerAddress& address);
  void PrintSlipB2(const QString& position, const SeekerAddress& address);

  CashBillSettings m_settings;
  int m_form = 0;
  dbf::Table* m_bills = nullptr;
  TxGridReport2* m_engine = nullptr;
};
