#pragma once

#include "callmark/calls/call_statistics.h"

#include <QDialog>

class QPushButton;
class QTableWidget;

// TFormSLCallerSum (" 통화량 집계"): the calls of one year in the archive
// call log SLCID.DBF per day (rows) and month (columns), with the month
// totals below and the year's total in the corner; the busiest day red,
// today blue. The year buttons count another year; the count shows a
// progress window with a stop button. "보 고 서[F9]" prints the year shown
// (TSLPrt32) and needs the print right.
class TFormSLCallerSum : public QDialog {
 public:
  explicit TFormSLCallerSum(QWidget* parent = nullptr);

  // Counts year and shows it. Engine failures end it with a message.
  void ShowYear(int year);
  // Prints the year shown; nothing without the print right. Failures end
  // it with a message.
  void Print();
  int year() const { return m_year; }
  const CallCounts& counts() const { return m_counts; }
  QTableWidget* grid() const { return m_grid; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void fitGrid();
  void fillGrid();

  int m_year = 0;
  CallCounts m_counts;
  QTableWidget* m_grid = nullptr;
  QPushButton* m_print = nullptr;
};
