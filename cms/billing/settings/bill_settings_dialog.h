#pragma once

#include "cms/billing/settings/collection_settings.h"

#include <QDialog>
#include <QList>

#include <functional>
#include <utility>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QTabWidget;
class TxEdit;

// TFormSLCashBillSet (" 환경설정"): the collection settings of
// SLCashBill.INI (collection_settings.h) in five tabs: the cell layout of
// the result paste, the report form, the arrears mode, the slip texts of
// the collection month (CollectionMonth, set by the caller before showing)
// and the giro slip form. Shown, it fills with the file's values or their
// defaults and opens on its first tab: CELL "1"-"4" select layouts 1 to 4
// and any other value layout 5, RFORM "1"-"3" forms 1 to 3 and any other
// form 4, MStat "1" mode 1 and any other mode 2, GFORM the giro form list's
// item. " 저장[F12]" (or F12) writes every key and closes with OK; Esc closes
// without writing. No value is checked.
//
// Failures of the file are shown and keep the dialog open. Position key
// "SLCashBillSet". User-interface thread only.
class TFormSLCashBillSet : public QDialog {
 public:
  explicit TFormSLCashBillSet(QWidget* parent = nullptr);

  // The month the collection screen shows, "yyyy.mm".
  QString CollectionMonth;

  CashBillSettings page() const;
  void LoadSettings();
  void SaveSettings();

  QTabWidget* tabs() const { return m_tabs; }
  QButtonGroup* cellButtons() const { return m_cell; }
  QButtonGroup* reportButtons() const { return m_report; }
  QButtonGroup* arrearsButtons() const { return m_arrears; }
  QComboBox* giroForms() const { return m_giroForm; }

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QWidget* cellTab();
  QWidget* reportTab();
  QWidget* arrearsTab();
  QWidget* slipTab();
  QWidget* giroTab();
  QButtonGroup* choices(QLayout* layout, const QStringList& captions);
  // An edit of the text that field gives of the settings.
  TxEdit* edit(std::function<QString&(CashBillSettings&)> field, int bytes, const QString& mask = {});
  void fill(const CashBillSettings& settings);

  QTabWidget* m_tabs;
  QButtonGroup* m_cell = nullptr;
  QButtonGroup* m_report = nullptr;
  QButtonGroup* m_arrears = nullptr;
  QCheckBox* m_titleOk = nullptr;
  QCheckBox* m_noLine = nullptr;
  QComboBox* m_giroForm = nullptr;
  QList<std::pair<TxEdit*, std::function<QString&(CashBillSettings&)>>> m_edits;
};
