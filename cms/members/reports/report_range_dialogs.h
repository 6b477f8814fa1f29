#pragma once

#include "foundation/widgets/settings_dialog.h"

#include <QDate>
#include <QString>

class QButtonGroup;
class QComboBox;
class TxEdit;

// The range dialogs of the CMS reports. Each is modal: the caller creates
// it, runs exec(), reads the public results after OK and frees it. The
// choice is shown as last stored when the dialog is first shown and stored
// again by its confirming button (F12 from any control); Esc cancels and
// writes nothing. User-interface thread only.

// TFormSLScope05 (" 수납관리"): narrows the collection report to one person in
// charge or one customer class. Kept per PC in section SCOPE05 of
// SLSCOPE.INI: Mode ("1" 전체자료, "2" 담당자명, "3" 고객분류), Man and Bun
// (default "_"). The two lists offer, below an empty entry, the persons
// (ASM19) and the classes (SLM04) of SLWITH.DBF, one entry per row of the
// table. Place kept under "SLScope05".
class TFormSLScope05 : public SettingsDialog {
 public:
  explicit TFormSLScope05(QWidget* parent = nullptr);

  // After OK: the mode ("1", "2" or "3"), the person and the class as
  // typed or chosen (trimmed).
  QString ScopeMode;
  QString ScopeMan;
  QString ScopeBun;
  // The data folder, set when the dialog is shown.
  QString DataPath;

 protected:
  void showStored() override;
  void writeSettings() override;

 private:
  QButtonGroup* m_modes;
  QComboBox* m_man;
  QComboBox* m_bun;
};

// TFormSLScope07 (" 범위설정"): the withdrawal-end months and the member state
// of the account list. Kept for every PC in section SET of SLScope07.INI in
// the data folder's LOG folder: FDATE and TDATE (months "YYYY.MM", default
// the month of today) and STAT ("전체회원", the default, or "승인완료").
// Place kept under "SLScope07".
class TFormSLScope07 : public SettingsDialog {
 public:
  explicit TFormSLScope07(QWidget* parent = nullptr, QDate today = QDate::currentDate());

  // After OK: the two months as typed and the state word.
  QString FromMonth;
  QString ToMonth;
  QString StateText;

 protected:
  void showStored() override;
  void writeSettings() override;

 private:
  QDate m_today;
  TxEdit* m_from;
  TxEdit* m_to;
  QButtonGroup* m_states;
};
