#pragma once

#include "tax/invoices/tax_settings.h"

#include <QDialog>
#include <QList>
#include <utility>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QTabWidget;
class TxEdit;

// TFormSLTaxSet (" 세금계산서/거래명세서 환경설정"): the book's settings in
// four tabs. Shown, it fills from SLTYPE.INI with the dialog's defaults
// (tax_settings.h); "저장[F12]" (or F12) writes every key of this PC's in
// one pass, and of the office's supplier only the fields the user changed
// (asking first where another PC changed the same field since the dialog
// opened), and closes with result 1, after which the book reads its
// settings again;
// "취소[Esc]" closes without writing. Leaving either registration-number
// box checks the number and shows "사업자등록번호에 오류가 있습니다" beside
// it when it is wrong (the 종사업장 box also takes four digits, and keeps
// what it holds as it is); a wrong number does not stop the save. A failure to
// read or write the file is shown and keeps the dialog open (on a save) or
// closes it (on showing). The place is kept under "SGSet". User-interface
// thread only.
class TFormSLTaxSet : public QDialog {
 public:
  explicit TFormSLTaxSet(QWidget* parent = nullptr);

  // The page as the controls hold it now.
  TaxSettingsPage page() const;
  void save();

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* taxInvoiceTab();
  QWidget* statementTab();
  QWidget* commonTab();
  QWidget* supplierTab();
  QCheckBox* check(const QString& caption, QString TSGSet::* field);
  TxEdit* edit(int bytes, QString TSGSet::* field, const QString& mask = {});
  TxEdit* bizNoEdit(QString TSGSet::* field, QLabel* error, const QString& mask);
  // Shows error beside box while its number is no business number (nor,
  // for the 종사업장 box, a branch number).
  void markBizNo(TxEdit* box, QLabel* error);
  void fill(const TaxSettingsPage& page);

  QTabWidget* m_tabs;
  QList<std::pair<QCheckBox*, QString TSGSet::*>> m_checks;
  QList<std::pair<TxEdit*, QString TSGSet::*>> m_edits;
  QList<std::pair<TxEdit*, QLabel*>> m_bizNos;
  TxEdit* m_branchNo = nullptr;  // the 종사업장 box, which also takes four digits
  QComboBox* m_taxForm;
  QComboBox* m_statementForm;
  QRadioButton* m_details;
  QRadioButton* m_summary;
  QButtonGroup* m_misMode;
  TxEdit* m_tel2;
  TaxSettingsPage m_opened;  // as read when the dialog opened
};
