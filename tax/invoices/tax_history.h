#pragma once

#include "placement/views/row_list_window.h"

#include <QString>

// TFormSLTaxPri (" 개별 발행이력"): every document of the tax-invoice book
// issued to one business. The program creates one at start (instance());
// it stays on top, is shown without blocking the book and lives for the
// whole run. The book sets CompanyName and BusinessNo, shows it and calls
// ShowCompanyHistory; asked again while visible, it keeps its table open
// and shows the new business's rows.
//
// The grid shows the rows of SLTAX.DBF whose SLTAX04 equals the business
// number as stored, in issue-date order (its column yellow), with a
// navigator and the count. The pop-up menu exports the rows shown to a
// spreadsheet (TFormDBF2Excel, export name "SLTaxPri2", thirteen fields),
// changes the grid's font or resets its layout; "확인[Esc]" closes. Grid
// layout and place are kept under "SLTaxPri2". Failures of the engine end
// the command with their message. User-interface thread only.
class TFormSLTaxPri : public RowListWindow {
  Q_OBJECT

 public:
  explicit TFormSLTaxPri(QWidget* owner = nullptr);
  ~TFormSLTaxPri() override;

  // The history the program created; nullptr before it exists.
  static TFormSLTaxPri* instance();
  // The query of one business: its number as stored, as a literal.
  static QString historyFilter(const QString& businessNo);

  QString CompanyName;
  QString BusinessNo;

  // The caption " 개별발행이력 : " + the trimmed name and, while the
  // window is open, the business's rows.
  void ShowCompanyHistory();
  // The spreadsheet export of the rows shown.
  void exportRows();

 protected:
  void openDataSet() override;
  void applyRights() override {}
  void showOwner() override;
};

// The history as both programs create it at start, owned by owner.
QWidget* createTaxHistory(QWidget* owner);

// The same for a host window, as the screen registries take it.
template <typename Host>
QWidget* newTaxHistory(Host& host) {
  return createTaxHistory(&host);
}
