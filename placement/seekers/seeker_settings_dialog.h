#pragma once

#include "placement/seekers/seeker_settings.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QLineEdit;
class QTabWidget;

// TFormIKSupSet (" 환경설정"): edits iKSup.INI (seeker_settings.h).
// "저장[F12]" (also F12) writes every key and accepts; a text that cannot
// be stored is named in a message and the dialog stays. "취소[Esc]" closes
// without writing. Position kept under "iKSupSet".
class TFormIKSupSet : public QDialog {
 public:
  explicit TFormIKSupSet(QWidget* owner);

  void save();

  struct LabelRow {
    QCheckBox* shown;
    QLineEdit* label;
    QCheckBox* english;
  };
  QCheckBox* goMemo() const { return m_goMemo; }
  QCheckBox* addPic() const { return m_addPic; }
  QCheckBox* supMode() const { return m_supMode; }
  QLineEdit* supTitle() const { return m_supTitle; }
  const QList<LabelRow>& labelRows() const { return m_rows; }

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  SeekerSettings m_settings;
  QTabWidget* m_pages;
  QCheckBox* m_goMemo;
  QCheckBox* m_addPic;
  QCheckBox* m_supMode;
  QLineEdit* m_supTitle;
  QList<LabelRow> m_rows;
};
