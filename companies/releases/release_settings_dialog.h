#pragma once

#include "companies/releases/release_settings.h"

#include "foundation/widgets/settings_dialog.h"

#include <QList>

class QCheckBox;
class TxEdit;

// TFormSLModelSet (" 환경설정"): the per-PC settings of the release ledger
// (release_settings.h). Under " 화면에 표시되는 내용을 변경합니다 ", one row
// for each of the model, the product specs and the importer: its switch
// ("1.모 델 명" ...), its own caption (at most 8 bytes) and "영문으로
// 입력합니다.".
//
// Shown with the stored settings; "저장[F12]" writes every key, as
// SettingsDialog tells, after which the ledger applies them again. The
// window's place is kept under "SLModelSet". User-interface thread only.
class TFormSLModelSet : public SettingsDialog {
 public:
  explicit TFormSLModelSet(QWidget* parent = nullptr);

  // The settings as the controls hold them now.
  QList<ReleaseFieldSetting> settings() const;

 protected:
  void showStored() override;
  void writeSettings() override;

 private:
  struct Row {
    QCheckBox* own;
    TxEdit* caption;
    QCheckBox* english;
  };

  QList<Row> m_rows;
};
