#pragma once

#include <QString>
#include <QWidget>

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// The progress windows of long loops, captioned " 진행상태": a titled box
// with a bar that shows its percentage and a count label. Created without a
// parent, shown non-modally (show()), they stay on top of the program's
// windows and open at top 100, left 100 in the form colour (xColor); the
// caller frees the window when the loop ends.
//
// The usual loop:
//   TFormProgressTerm progress;
//   progress.show();
//   progress.SetTitle(QStringLiteral("자료 변환"));
//   progress.SetMax(rowCount);
//   for (...) { progress.StepIt(); if (progress.Stopped()) break; ... }
//
// Every update lets pending events run (so the window paints and its stop
// key works); callers must expect the rest of the program to react to
// events meanwhile. User-interface thread only.
class ProgressWindow : public QWidget {
 public:
  // The title box's caption becomes " " + trimmed title + " ".
  void SetTitle(const QString& title);
  // The bar runs from 0 to n (a negative n counts as 0); its position stays,
  // within the new range.
  void SetMax(int n);
  int maximum() const { return m_maximum; }

 protected:
  ProgressWindow();

  // Shows value (kept within 0..maximum) on the bar.
  void showOnBar(int value);
  QLabel* countLabel() const { return m_count; }
  // Puts button at the right, below the title box.
  void addButton(QPushButton* button);

  void showEvent(QShowEvent* event) override;

 private:
  QVBoxLayout* m_layout;
  QGroupBox* m_titleBox;
  QProgressBar* m_bar;
  QLabel* m_count;
  int m_maximum = 0;
};

// The progress window with a stop button "작업중단[F12]". The button, F12,
// Esc or closing the window sets Stopped() for good and hides the window;
// the loop ends at its next test.
class TFormProgressTerm : public ProgressWindow {
 public:
  TFormProgressTerm();

  // Sets the counter that StepIt counts on from.
  void SetCount(int n) { m_counter = n; }
  // Counts one more: the label shows "counter / maximum", the bar the
  // counter; then lets events run.
  void StepIt();
  // Shows n on the bar and "n / maximum" in the label; then lets events run.
  void SetPosition(int n);
  bool Stopped() const { return m_stopped; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void stop();

  int m_counter = 0;
  bool m_stopped = false;
};

// The progress window of a step that cannot be interrupted (saving a
// spreadsheet): no stop button, and the close box does nothing. The count
// label shows the position only when the maximum is above 100.
class TFormProgress : public ProgressWindow {
 public:
  TFormProgress();

  // As ProgressWindow::SetMax; a maximum of 100 or less clears the label.
  void SetMax(int n);
  // Lets events run, then shows n on the bar and, when the maximum is above
  // 100, in the label.
  void SetPosition(int n);

 protected:
  void closeEvent(QCloseEvent* event) override;
};
