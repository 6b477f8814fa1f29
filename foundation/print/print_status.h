#pragma once

#include <QWidget>

class QGroupBox;
class QLabel;
class QPushButton;

// TFormPrtStat " 인쇄중": the small window a report run shows while it runs,
// with a status line and the stop button "인쇄취소[F12]". The run reads
// Stopped before every record.
//
// Created by the report engine without owner, shown non-modally on top,
// hidden and freed at the end of the run. User-interface thread only.
class TFormPrtStat : public QWidget {
  Q_OBJECT

 public:
  // jobTitle is the caption of the group box (the current print job's title).
  explicit TFormPrtStat(const QString& jobTitle = QString(), QWidget* parent = nullptr);

  bool Stopped = false;

  // Lets pending window messages run, then shows text in the status field.
  void SetStatus(const QString& text);
  QString status() const;

  // The stop button: "인쇄가 취소되었습니다.", Stopped := true, hides.
  void stop();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QGroupBox* m_group;
  QLabel* m_status;
  QPushButton* m_cancel;
};
