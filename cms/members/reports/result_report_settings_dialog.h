#pragma once

#include "foundation/widgets/settings_dialog.h"

class QButtonGroup;
class QCheckBox;
class TxEdit;

// TFormSLCashShowSet (" 환경설정"): the withdrawal-result report's settings
// (cms_report_settings.h) on the tab " 1.보 고 서 ": its form (one line a
// row, or two with the customer's address), an own title and whether rows
// are separated. "  저장[F12]" writes BFORM, BTITLEOK, BTITLE and BNOLINE and
// accepts, as SettingsDialog tells; " 취소[Esc]" writes nothing. Place kept
// under "SLCashShowSet". User-interface thread only.
class TFormSLCashShowSet : public SettingsDialog {
 public:
  explicit TFormSLCashShowSet(QWidget* parent = nullptr);

 protected:
  void showStored() override;
  void writeSettings() override;

 private:
  QButtonGroup* m_forms;
  QCheckBox* m_ownTitle;
  TxEdit* m_title;
  QCheckBox* m_noLine;
};
