#pragma once

#include <QDialog>
#include <QString>

#include <optional>

class QTableWidget;

// TFormSLCashBankMenu (" 은행선택"): a modal list of the CMS banks
// (SLCMSBK.DBF in code order, at most 100). With ListMode "VIRT" only the
// banks for virtual accounts are listed. "  선택[F12]", F12, Enter or a
// double-click take the selected row into SelectedBankCode and
// SelectedBankName (trimmed) and close with OK; "  취소[Esc]  " and Esc
// close with Cancel. Callers join the two as code + " " + name. The place
// is kept under "SLCashBankMenu". User-interface thread only.
class TFormSLCashBankMenu : public QDialog {
 public:
  explicit TFormSLCashBankMenu(QWidget* parent = nullptr);

  QString ListMode;  // "VIRT" or "CASH", set before exec()
  QString SelectedBankCode;
  QString SelectedBankName;

  void LoadBanks();
  void SelectClick();
  QTableWidget* grid() const { return m_grid; }

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QTableWidget* m_grid;
};

// Shows the picker in mode ("VIRT" or "CASH") over parent; the bank chosen
// as callers store it, code + " " + name, or none when it was cancelled.
// When the mode lists no bank, no empty picker is shown: a message says
// where banks are added (emptyBankPickerMessage), and none is chosen.
std::optional<QString> pickCmsBank(QWidget* parent, const QString& mode);

// What the picker says when it would list no bank.
QString emptyBankPickerMessage(bool virtualOnly);
