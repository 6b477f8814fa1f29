#pragma once

#include <QDialog>

class TxEdit;

// TFormSLDMSet " D.M'출력-환경설정": the sender's address that envelopes and
// postcards print (section DMINFO of SLDM.INI). "자료저장[F12]" writes the
// five lines and closes with Accepted; "저장취소[Esc]" closes with Rejected
// and writes nothing. The window keeps its place under "DMSet".
// User-interface thread only.
class TFormSLDMSet : public QDialog {
  Q_OBJECT

 public:
  explicit TFormSLDMSet(QWidget* parent = nullptr);

  TxEdit* edit(int line) const { return m_edits[line]; }  // 0-4: three lines, postcode, telephone

  // Writes the edits; closes when that worked, else shows why.
  void save();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void done(int result) override;

 private:
  TxEdit* m_edits[5];
  bool m_shown = false;
};
