// The calls of the call window that wait in the spool: written into the
// log after a growing wait, shown in the grid and told of in the status
// line.
#include "callmark/window/caller_window.h"

#include "callmark/window/call_grid_model.h"
#include "foundation/grids/grid_rows.h"
#include "platform/failure.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QTableView>
#include <QTimer>

namespace {

Q_LOGGING_CATEGORY(spoolEvents, "callmark.spool")

// A lock of the log another PC holds longer than this is named in the
// status line: a PC stopped (suspended, paused) while it held it.
constexpr qint64 kHoldNamedAfterMs = 5000;

}  // namespace

void TFormSLCallerMain::LogHold::held(const QString& text) {
  if (!since.isValid()) since.start();
  what = text;
}

void TFormSLCallerMain::LogHold::freed() {
  since.invalidate();
  what.clear();
}

void TFormSLCallerMain::writeWaitingCalls() {
  m_spoolTimer->stop();
  m_recorder->writeSpooled();
  spoolWritten(true);
}

// After each try: while calls wait, the next slice comes as soon as the
// calls that came meanwhile are taken, after a short pause while another
// PC holds the log, or, after a failure, after a growing wait (set unless
// one is set already); the status line says how many wait and why.
void TFormSLCallerMain::spoolWritten(bool setNextTry) {
  const qsizetype waiting = m_recorder->waitingCalls();
  const QString& failure = m_recorder->spoolFailure();
  const bool wasHeld = m_writeHold.since.isValid();
  if (m_recorder->waitsItsTurn())
    m_writeHold.held(failure);
  else
    m_writeHold.freed();
  if (waiting == 0) {
    m_spoolTimer->stop();
    m_spoolSchedule.reset();
    if (m_spoolNotice.isEmpty()) {
      if (wasHeld) showStandingNotice();  // the lock it named is gone
      return;
    }
    m_spoolNotice.clear();
    showStatus(QStringLiteral("이 PC에 보관했던 수신내역을 모두 데이터 폴더에 저장했습니다."));
    return;
  }
  using Outcome = SpoolWriteSchedule::Outcome;
  if (m_recorder->waitsItsTurn()) {
    // Another PC holds the log: this PC comes next, after a pause that
    // lets the other finish, and never after a failure's back-off.
    m_spoolTimer->start(m_spoolSchedule.next(Outcome::WaitsItsTurn));
  } else if (failure.isEmpty() && m_callLog) {
    m_spoolTimer->start(m_spoolSchedule.next(Outcome::Written));
  } else if (setNextTry || !m_spoolTimer->isActive()) {
    m_spoolTimer->start(m_spoolSchedule.next(Outcome::Failed));
  }
  m_spoolNotice = QStringLiteral("데이터 폴더에 저장하지 못한 수신내역 %1건을 이 PC에 보관하고 있습니다. %2초 후 다시 저장합니다.")
                      .arg(waiting)
                      .arg((m_spoolTimer->remainingTime() + 999) / 1000);
  // Before the data folder is reached the poll's notice says why; a lock
  // another PC holds is named once it has lasted.
  if (!failure.isEmpty() && m_callLog && !m_recorder->waitsItsTurn()) {
    qCWarning(spoolEvents).noquote() << failure;
    m_spoolNotice += QStringLiteral(" (") + failure + u')';
  }
  // Neither this PC's disk takes them: the program must not end now.
  if (const qsizetype held = m_recorder->heldCalls(); held > 0)
    m_spoolNotice += QStringLiteral(" 이 PC에도 저장하지 못해 메모리에만 있는 수신내역 %1건 (%2): 프로그램을 끝내지 마십시오.")
                         .arg(held)
                         .arg(m_spool->holdFailure());
  showStandingNotice();
}

QString TFormSLCallerMain::standingNotice() const {
  QStringList notices;
  for (const QString* notice : {&m_pollNotice, &m_spoolNotice})
    if (!notice->isEmpty()) notices << *notice;
  if (const QString held = holdNotice(); !held.isEmpty()) notices << held;
  return notices.join(QStringLiteral("  /  "));
}

// The lock of the log held longest, once it has been held past the bound.
QString TFormSLCallerMain::holdNotice() const {
  const LogHold* longest = nullptr;
  for (const LogHold* hold : {&m_writeHold, &m_readHold})
    if (hold->since.isValid() && (!longest || hold->since.elapsed() > longest->since.elapsed())) longest = hold;
  if (!longest || longest->since.elapsed() < kHoldNamedAfterMs) return QString();
  const QString what = longest->what.endsWith(u'.') ? longest->what.chopped(1) : longest->what;
  return QStringLiteral("다른 PC가 %1초째 수신내역(%2)을 잠그고 있습니다 (%3). 전화는 이 PC에 보관하고 화면에 보입니다.")
      .arg(longest->since.elapsed() / 1000)
      .arg(m_callLogName, what);
}

// A standing notice shows at once and stays; a passing notice shown over it
// gives way to it again when its time is up.
void TFormSLCallerMain::showStandingNotice() {
  m_statusTimer->stop();
  const QString text = standingNotice();
  m_statusLine->setText(text.isEmpty() ? QString() : u' ' + text);
  m_statusLine->setToolTip(text);
}

void TFormSLCallerMain::showWaitingCalls() {
  if (!m_spool) return;
  for (const SpooledCall& call : m_spool->pending()) m_gridModel->placeWaiting(call.row);
}

void TFormSLCallerMain::callWaiting(const CallRow& row) {
  // Shown already by a load of the grid that came before its recording.
  const int at = m_gridModel->placeWaiting(row);
  widenColumnsFor(at);
  selectGridRow(m_grid, at, CallGridModel::kDateTime);
}

void TFormSLCallerMain::callLeftWaiting(const CallRow& row, bool held) {
  qCWarning(spoolEvents).noquote()
      << (held ? QStringLiteral("데이터 폴더에도 이 PC에도 저장하지 못해 메모리에 두고 다시 저장합니다: %1 %2 (%3) 키 %4")
               : QStringLiteral("데이터 폴더에 저장하지 못해 이 PC에 보관합니다: %1 %2 (%3) 키 %4"))
             .arg(row.dateTimeText, row.displayedNumber.trimmed(), row.lineLabel.trimmed(), row.callKey);
  m_toldWaiting.insert(row.callKey);
}

void TFormSLCallerMain::waitingCallWritten(const QString& callKey, qint64 recNo) {
  // Told only of a call the event log said was kept on this PC, or one an
  // earlier run or a fetch kept: a call written as it came was never away.
  if (m_toldWaiting.remove(callKey) || !m_recorder->keptHere(callKey))
    qCInfo(spoolEvents).noquote() << QStringLiteral("이 PC에 보관했던 수신내역을 데이터 폴더에 저장했습니다: 키 ") + callKey;
  // The row that holds the call (appended now, or found: a later event, or
  // a call a slice cut short had written) settles its waiting row, or joins
  // the grid when none was shown (its recording still to come) or the grid
  // lacks it. A grid let go of during a restore shows it once loaded again.
  if (!m_gridModel->isOpen()) return;
  try {
    widenColumnsFor(m_gridModel->placeRecord(recNo));
  } catch (const Failure&) {
    // The grid's cursor cannot read the row now (the folder went again):
    // the poll gives it the row once it reads the log again.
  }
}
