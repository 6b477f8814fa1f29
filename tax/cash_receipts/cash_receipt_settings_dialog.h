#pragma once

#include "tax/cash_receipts/cash_receipt_settings.h"

#include <QDialog>
#include <QList>
#include <utility>

class QCheckBox;
class QComboBox;
class QLabel;
class QTabWidget;
class TxEdit;

// TFormSLECashSet (" 현금영수증 환경설정"): the cash-receipt settings of
// this PC in two tabs, the receipt form and printer, and the issuer printed
// on receipts. Shown, it fills from SLTYPE.INI [ECASH] with the dialog's
// defaults (cash_receipt_settings.h); "저장[F12]" (or F12) writes every key
// in one pass and closes with OK; "취소[Esc]" closes without writing.
// "양식변경" opens the data folder's copy of the receipt template
// "SLPRT#56.TXT" in the built-in template editor (nothing when no template
// is there); "시험인쇄" saves and prints the test sheet. Leaving 등록번호 shows "사업자등록번호에 오류가 있습니다" when
// the number fails the check digit; a wrong number does not stop the save.
// A failure to read or write the file is shown and keeps the dialog open
// (on a save) or closes it (on showing). The place is kept under
// "SLECashSet". User-interface thread only.
class TFormSLECashSet : public QDialog {
 public:
  static inline const QString kBizNoError = QStringLiteral("사업자등록번호에 오류가 있습니다");

  explicit TFormSLECashSet(QWidget* parent = nullptr);

  // The settings as the controls hold them now.
  ECashSettings settings() const;
  // TFormSLECashSet.SaveSettings, then closes with OK.
  void save();
  void changeTemplate();
  // "시험인쇄": saves the settings, then sends the test sheet to the receipt
  // printer they name.
  void testPrint();

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* receiptTab();
  QWidget* issuerTab();
  TxEdit* edit(int bytes, QString ECashSettings::* field, const char* name = nullptr);
  QComboBox* choice(const QStringList& items, QString ECashSettings::* field, const char* name);
  void fill(const ECashSettings& settings);

  QTabWidget* m_tabs;
  QComboBox* m_form;
  QCheckBox* m_receiptPrinter;
  QList<std::pair<TxEdit*, QString ECashSettings::*>> m_edits;
  QList<std::pair<QComboBox*, QString ECashSettings::*>> m_choices;
  TxEdit* m_bizNo = nullptr;
  QLabel* m_bizNoError;
};
