#pragma once

#include "cms/billing/cards/day_buckets.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

// The agreed-day form the card charge run and the virtual-account reminders
// share: the month's open bills of one method counted per agreed day in 20
// day rows with a check box each, the row "미지정" and the row "합  계";
// the run over the ticked days with a progress bar and "중지"; a message
// line. What is counted and what a run does is the subclass's. Created once
// for the program's run; a tool window on top. User-interface thread only.
class DayRunScreen : public QWidget {
  Q_OBJECT
 public:
  // The opener's reload (the collection screen's ReloadMonth while it is
  // shown); none, nothing is reloaded.
  std::function<void()> ReloadOpener;

  // Fills the day rows anew from countBuckets().
  void CountDays();
  // The run command (F6): the ticked days through runBuckets().
  void RunClick();

  QCheckBox* dayBox(int index) const { return m_boxes[index]; }
  QLabel* countLabel(int index) const { return m_counts[index]; }
  QLabel* costLabel(int index) const { return m_costs[index]; }
  QLabel* messageLine() const { return m_message; }
  QPushButton* runButton() const { return m_run; }
  QPushButton* closeButton() const { return m_close; }
  QPushButton* stopButton() const { return m_stop; }
  QProgressBar* progressBar() const { return m_progress; }

 protected:
  DayRunScreen(const QString& caption, const QString& runCaption, const QString& positionKey, QWidget* parent);

  virtual DayBuckets countBuckets() = 0;
  // Whether counted days start ticked.
  virtual bool tickCounted() const { return false; }
  // Runs over buckets (the ticked ones marked), calling progress before each
  // row (false: stop there). Returns the text of the message line.
  virtual QString runBuckets(const DayBuckets& buckets,
                             const std::function<bool(qint64 done, qint64 total)>& progress) = 0;

  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QWidget* dayTable();
  void showBucket(int index, const DayBucket& bucket);
  void setButtonsEnabled(bool on);
  bool progress(qint64 done, qint64 total);

  QString m_positionKey;
  DayBuckets m_buckets;
  QCheckBox* m_boxes[kTickableDays] = {};
  QLabel* m_counts[kDayBucketCount] = {};
  QLabel* m_costs[kDayBucketCount] = {};
  QLabel* m_message;
  QPushButton* m_run;
  QPushButton* m_close;
  QPushButton* m_stop;
  QProgressBar* m_progress;
  bool m_stopPressed = false;
  bool m_running = false;
};
