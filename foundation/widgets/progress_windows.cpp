/*
 * Shows the progress of a loop that runs on the user-interface thread and reports to the window as
 * it goes. Each report updates the bar and lets pending events run, which is how repaints and key
 * presses get through while the loop is busy. Both kinds of window share the bar and its
 * percentage; one records a request to stop and hides, the other refuses to be closed.
 */
#include "foundation/widgets/progress_windows.h"

#include "foundation/forms/form_memory.h"
#include "foundation/routines/text_routines.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kWidth = 420;

// Event handlers run inside this call, so a stop may already have been recorded when a progress
// report returns.
void letEventsRun() { QCoreApplication::processEvents(); }

}  // namespace

ProgressWindow::ProgressWindow()
    : QWidget(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint),
      m_layout(new QVBoxLayout(this)),
      m_titleBox(new QGroupBox(this)),
      m_bar(new QProgressBar(m_titleBox)),
      m_count(new QLabel(m_titleBox)) {
  setWindowTitle(QStringLiteral(" 진행상태"));
  setFixedWidth(kWidth);
  m_count->setAlignment(Qt::AlignCenter);
  auto* boxLayout = new QVBoxLayout(m_titleBox);
  boxLayout->addWidget(m_bar);
  boxLayout->addWidget(m_count);
  m_layout->addWidget(m_titleBox);
  SetMax(0);
}

void ProgressWindow::SetTitle(const QString& title) {
  m_titleBox->setTitle(u' ' + trimSpaceAndControls(title) + u' ');
}

// Keeps the position reached, cut down to the new maximum if that is smaller.
void ProgressWindow::SetMax(int n) {
  const int shown = std::max(m_bar->value(), 0);  // -1 before the first value
  m_maximum = std::max(n, 0);
  // A range of 0..0 would make the bar a busy indicator.
  m_bar->setRange(0, std::max(m_maximum, 1));
  showOnBar(shown);
}

void ProgressWindow::showOnBar(int value) {
  value = std::clamp(value, 0, m_maximum);
  m_bar->setValue(value);
  // A maximum of 0 shows 0% instead of dividing by zero. A value of 1 out of 3 gives "33%", and
  // 250 out of 200 is first clamped to 200 and gives "100%".
  const double percent = m_maximum > 0 ? 100.0 * value / m_maximum : 0.0;
  m_bar->setFormat(QString::asprintf("%.0f%%", percent));
}

void ProgressWindow::addButton(QPushButton* button) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(button);
  m_layout->addLayout(row);
}

// Colour and place are set at each showing, so a window that was moved comes back at 100, 100.
void ProgressWindow::showEvent(QShowEvent* event) {
  setFormColor(this, xColor());
  move(100, 100);
  m_bar->setVisible(true);
  QWidget::showEvent(event);
}

TFormProgressTerm::TFormProgressTerm() {
  auto* stopButton = new QPushButton(QStringLiteral("작업중단[F12]"), this);
  stopButton->setObjectName(QStringLiteral("StopButton"));
  connect(stopButton, &QPushButton::clicked, this, &TFormProgressTerm::stop);
  addButton(stopButton);
}

// The count is not clamped: a twelfth step of 10 reads "12 / 10" while the bar stays at 100%.
void TFormProgressTerm::StepIt() {
  ++m_counter;
  countLabel()->setText(QStringLiteral("%1 / %2").arg(m_counter).arg(maximum()));
  showOnBar(m_counter);
  letEventsRun();
}

// Leaves m_counter alone, so a later StepIt goes on from its own count and not from n.
void TFormProgressTerm::SetPosition(int n) {
  showOnBar(n);
  countLabel()->setText(QStringLiteral("%1 / %2").arg(n).arg(maximum()));
  letEventsRun();
}

void TFormProgressTerm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F12 || event->key() == Qt::Key_Escape)
    stop();
  else
    ProgressWindow::keyPressEvent(event);
}

void TFormProgressTerm::closeEvent(QCloseEvent* event) {
  // Closing a running loop's window is asking it to stop.
  stop();
  event->accept();
}

// Hiding does not end the loop; the window object stays alive for further reports.
void TFormProgressTerm::stop() {
  m_stopped = true;
  hide();
}

TFormProgress::TFormProgress() = default;

void TFormProgress::SetMax(int n) {
  ProgressWindow::SetMax(n);
  // The number is shown only for a maximum above 100; this clears one left over from a longer run.
  if (maximum() <= 100) countLabel()->clear();
}

void TFormProgress::SetPosition(int n) {
  // Events run before the update here, so the label's new number is painted when events next run.
  letEventsRun();
  showOnBar(n);
  if (maximum() > 100) countLabel()->setText(QString::number(n));
}

void TFormProgress::closeEvent(QCloseEvent* event) {
  // The step under way cannot be interrupted; the window closes with it.
  event->ignore();
}
