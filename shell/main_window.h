#pragma once

#include <QMainWindow>

// The main window of placeon.
class TFormMainIK : public QMainWindow {
  Q_OBJECT

 public:
  explicit TFormMainIK(QWidget* parent = nullptr);
};
