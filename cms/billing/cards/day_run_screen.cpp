/*
 * Shows bill counts and sums per agreed day and drives a run over the days the user ticks.
 * CountDays takes fresh buckets from the subclass and draws them; RunClick copies those same
 * buckets, marks the ticks and hands them to runBuckets. The run works on the user-interface
 * thread and calls progress, which lets waiting events through so that a stop can be noticed. Two
 * flags tie this together: m_running keeps the window open during a run, and m_stopPressed carries
 * the stop request to the next progress call.
 */
#include "cms/billing/cards/day_run_screen.h"

#include "cms/billing/bill_amounts.h"
#include "foundation/forms/form_memory.h"
#include "foundation/settings/session_rights.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using namespace Qt::StringLiterals;

constexpr int kDefaultTop = 280;
constexpr int kDefaultLeft = 100;

QLabel* numberLabel() {
  auto* label = new QLabel;
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setMinimumWidth(90);
  return label;
}

}  // namespace

DayRunScreen::DayRunScreen(const QString& caption, const QString& runCaption, const QString& positionKey,
                           QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint),
      m_positionKey(positionKey),
      m_message(new QLabel),
      m_run(new QPushButton(runCaption)),
      m_close(new QPushButton(u" 닫기[Esc]  "_s)),
      m_stop(new QPushButton(u"중지"_s)),
      m_progress(new QProgressBar) {
  setWindowTitle(caption);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(dayTable());
  auto* progressRow = new QHBoxLayout;
  progressRow->addWidget(m_progress, 1);
  progressRow->addWidget(m_stop);
  layout->addLayout(progressRow);
  layout->addWidget(m_message);
  layout->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_run);
  buttons->addWidget(m_close);
  layout->addLayout(buttons);
  m_progress->hide();
  m_stop->hide();
  resize(sizeHint());
  connect(m_run, &QPushButton::clicked, this, &DayRunScreen::RunClick);
  connect(m_close, &QPushButton::clicked, this, &QWidget::close);
  // Only leaves a request: the run goes on until its next call of progress returns false.
  connect(m_stop, &QPushButton::clicked, this, [this] { m_stopPressed = true; });
}

QWidget* DayRunScreen::dayTable() {
  auto* table = new QWidget;
  auto* grid = new QGridLayout(table);
  for (int column : {0, 3}) {
    grid->addWidget(new QLabel(u"약정일"_s), 0, column);
    grid->addWidget(new QLabel(u"건수"_s), 0, column + 1, Qt::AlignRight);
    grid->addWidget(new QLabel(u"출금예정액"_s), 0, column + 2, Qt::AlignRight);
  }
  grid->setHorizontalSpacing(16);
  // Two columns of ten days, then the unassigned days and the total.
  for (int i = 0; i < kDayBucketCount; ++i) {
    // Days fill downwards, ten to a column group: index 13 lands in row 4, column 3. Index 20 goes
    // to row 11 and index 21 to row 12, both in the left group.
    const int row = i < kTickableDays ? 1 + i % 10 : 11 + (i - kTickableDays);
    const int column = i < kTickableDays ? (i / 10) * 3 : 0;
    QWidget* head = nullptr;
    if (i < kTickableDays) {
      m_boxes[i] = new QCheckBox;
      // Object names count from 01 while indexes count from 0, so m_boxes[0] is "CheckBox_Yak01".
      m_boxes[i]->setObjectName(QStringLiteral("CheckBox_Yak%1").arg(i + 1, 2, 10, QLatin1Char('0')));
      head = m_boxes[i];
    } else {
      head = new QLabel(i == kOtherDays ? u"미지정"_s : u"합  계"_s);
    }
    m_counts[i] = numberLabel();
    m_counts[i]->setObjectName(QStringLiteral("Label_Count%1").arg(i + 1, 2, 10, QLatin1Char('0')));
    m_costs[i] = numberLabel();
    m_costs[i]->setObjectName(QStringLiteral("Label_Cost%1").arg(i + 1, 2, 10, QLatin1Char('0')));
    grid->addWidget(head, row, column);
    grid->addWidget(m_counts[i], row, column + 1);
    grid->addWidget(m_costs[i], row, column + 2);
  }
  return table;
}

void DayRunScreen::showBucket(int index, const DayBucket& bucket) {
  // The total row shows its zero; every other row without bills is left blank.
  const bool shown = bucket.count > 0 || index == kDayTotal;
  m_counts[index]->setText(shown ? amountInMask(bucket.count, u"99,999") : QString());
  m_costs[index]->setText(shown ? amountInMask(bucket.total, u"999,999,999") : QString());
  // The last two rows have no check box, so m_boxes must not be indexed past this point.
  if (index >= kTickableDays) return;
  QCheckBox* box = m_boxes[index];
  box->setEnabled(bucket.count > 0);
  // Each recount sets the tick anew, so what the user had ticked before is lost unless
  // tickCounted() asks for ticks.
  box->setChecked(bucket.count > 0 && tickCounted());
  box->setText(bucket.count > 0 ? bucket.day + u"일"_s : QString());
}

void DayRunScreen::CountDays() {
  // Kept as a member because RunClick must work with the very buckets the user saw when ticking.
  m_buckets = countBuckets();
  for (int i = 0; i < kDayBucketCount; ++i) showBucket(i, m_buckets[i]);
}

void DayRunScreen::setButtonsEnabled(bool on) {
  // Run also needs the session's right to change, while close does not.
  m_run->setEnabled(on && xCanChange());
  m_close->setEnabled(on);
}

bool DayRunScreen::progress(qint64 done, qint64 total) {
  // At least 1, because QProgressBar with minimum and maximum both 0 shows a busy indicator
  // instead of a position.
  m_progress->setMaximum(int(qMax<qint64>(total, 1)));
  m_progress->setValue(int(done));
  // Without this the run would block the window: the bar would not repaint, and neither a click on
  // stop nor Esc could set m_stopPressed.
  QCoreApplication::processEvents();
  return !m_stopPressed;
}

void DayRunScreen::RunClick() {
  // F6 calls this directly, past the button, so the button's state is checked here. It also keeps
  // a second run from starting when F6 arrives through processEvents during the first.
  if (!m_run->isEnabled()) return;
  setButtonsEnabled(false);
  // The ticks go with the days as they were counted and shown.
  DayBuckets buckets = m_buckets;
  for (int i = 0; i < kTickableDays; ++i) buckets[i].ticked = m_boxes[i]->isChecked() && m_boxes[i]->isEnabled();
  if (!buckets.anyTicked()) {
    m_message->setText(u"약정일을 최소 1개는 선택하세요"_s);
    setButtonsEnabled(true);
    return;
  }
  m_message->clear();
  // A stop left over from the run before would otherwise end this one at its first progress call.
  m_stopPressed = false;
  m_progress->setValue(0);
  m_progress->show();
  m_stop->show();
  QString text;
  m_running = true;
  try {
    text = runBuckets(buckets, [this](qint64 done, qint64 total) { return progress(done, total); });
  } catch (...) {
    // A failure must leave the form usable: with m_running still set, closeEvent would refuse to
    // close the window. The exception then goes on to the caller, and neither the opener nor the
    // day rows are reloaded.
    m_running = false;
    m_progress->hide();
    m_stop->hide();
    setButtonsEnabled(true);
    throw;
  }
  m_running = false;
  m_progress->hide();
  m_stop->hide();
  m_message->setText(text);
  if (ReloadOpener) ReloadOpener();
  // The run may have changed which bills are open, so the rows are counted again after it. A
  // stopped run comes through here too.
  CountDays();
  setButtonsEnabled(true);
}

// Every showing starts afresh, with an empty message and a new count, because the form is kept
// between uses and the bills may have changed meanwhile.
void DayRunScreen::showEvent(QShowEvent* event) {
  setFormColor(this, xColor());
  xReadPosition(this, m_positionKey, kDefaultTop, kDefaultLeft);
  m_message->clear();
  setButtonsEnabled(true);
  CountDays();
  QWidget::showEvent(event);
}

void DayRunScreen::closeEvent(QCloseEvent* event) {
  // A run goes on to its end or its stop; the window stays until then.
  if (m_running) {
    event->ignore();
    return;
  }
  xWritePosition(this, m_positionKey);
  QWidget::closeEvent(event);
}

void DayRunScreen::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F6) {
    RunClick();
    return;
  }
  // Esc stops a run under way, as "중지" does, and closes the window
  // otherwise.
  if (event->key() == Qt::Key_Escape && m_running) {
    m_stopPressed = true;
    return;
  }
  // Reached only when no run is under way, as the branch above has taken Esc during one.
  if (event->key() == Qt::Key_Escape && m_close->isEnabled()) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}
