#pragma once

#include "placement/views/row_list_window.h"

#include <QString>

// TFormSLECashPri (" 개별 발행이력"): the cash receipts of one customer. The
// program creates one at start (instance()); it stays on top, is shown
// without blocking the book and lives for the whole run. The book sets
// CustomerName and CustomerNo, shows it and calls LoadHistory; asked again
// while visible, it comes to the front with the new customer's rows.
//
// The grid DBGrid1 shows the rows of SLECASH.DBF whose SLEC14 equals the
// customer number as handed over, in issue-date order, with a navigator and
// the count StaticTextRec. The pop-up menu exports the rows shown to a
// spreadsheet (TFormDBF2Excel, export name "SLECashPri2", fourteen fields),
// changes the grid's font or resets its layout; "확인[Esc]" closes. Grid
// layout and place are kept under "SLECashPri2". Failures of the engine end
// the command with their message. User-interface thread only.
class TFormSLECashPri : public RowListWindow {
  Q_OBJECT

 public:
  explicit TFormSLECashPri(QWidget* owner = nullptr);
  ~TFormSLECashPri() override;

  // The history the program created; nullptr before it exists.
  static TFormSLECashPri* instance();

  QString CustomerName;
  QString CustomerNo;

  // TFormSLECashPri.LoadHistory: the caption " 개별발행이력 : " + the
  // trimmed name and, while the window is open, the customer's rows.
  void LoadHistory();
  // TFormSLECashPri.N11Click: the spreadsheet export of the rows shown.
  void exportRows();

 protected:
  void openDataSet() override;
  void applyRights() override {}
  void showOwner() override { LoadHistory(); }
};
