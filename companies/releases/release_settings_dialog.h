#pragma once

#include "releases/release_settings.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class TxEdit;

// TFormSLModelSet (" 환경설정"): the per-PC settings of the release ledger
// (release_settings.h). Under " 화면에 표시되는 내용을 변경합니다 ", one row
// for each of the model, the specification and the importer: its switch
// ("1.모 델 명" ...), its own caption (at most 8 bytes) and "영문으로
// 입력합니다.".
//
// Shown with the stored settings. "저장[F12]" (also F12) writes every key
// and accepts, after which the ledger applies them again; "취소[Esc]" writes
// nothing. A failure to read or write the file is told in the OK box; a
// failed save keeps the dialog open. The window's place is kept under
// "SLModelSet". User-interface thread only.
class TFormSLModelSet : public QDialog {
 public:
  explicit TFormSLModelSet(QWidget* parent = nullptr);

  // The settings as the controls hold them now.
  QList<ReleaseFieldSetting> settings() const;
  // Writes settings() and accepts the dialog; false (dialog open) on a failure.
  bool saveSettings();

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  struct Row {
    QCheckBox* own;
    TxEdit* caption;
    QCheckBox* english;
  };

  QList<Row> m_rows;
  bool m_placed = false;
};
