#pragma once

#include <QDialog>
#include <QList>

class TxEdit;

// TFormSLComSet (" 환경설정"): renames the twenty other-detail items for
// every company and every PC (SLCOM.INI, other_details.h). Each item's
// fixed label ("1. Computer" to "20. ETC(10)") stands beside an edit of
// its current name (12 bytes). "저장[F12]" stores all twenty names and
// closes with OK; "취소[Esc]" cancels. Position kept under "SLComSet".
// User-interface thread only.
class TFormSLComSet : public QDialog {
 public:
  explicit TFormSLComSet(QWidget* parent = nullptr);
  ~TFormSLComSet() override;

  // The name edit of item 2 to 21.
  TxEdit* nameEdit(int item) const;
  void save();

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QList<TxEdit*> m_edits;
  bool m_open = false;
};
