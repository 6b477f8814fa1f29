#pragma once

#include <QDialog>

// " 자동색상표 보기": the twelve colours the screens take in turn when the
// automatic colours are chosen, each captioned with its eight-digit
// 0x00BBGGRR value, and a button "확인[Esc]". It has no other behaviour.
class TFormColorTable : public QDialog {
  Q_OBJECT

 public:
  explicit TFormColorTable(QWidget* parent = nullptr);
};
