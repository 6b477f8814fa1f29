#pragma once

#include <QMainWindow>

// The window of callmark, the caller-ID companion.
class TFormMainCallmark : public QMainWindow {
  Q_OBJECT

 public:
  explicit TFormMainCallmark(QWidget* parent = nullptr);
};
