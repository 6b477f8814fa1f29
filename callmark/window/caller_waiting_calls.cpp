// The calls of the call window that wait in the spool: written into the
// log after a growing wait, shown in the grid and told of in the status
// line; and the data folder's silence, told while a lane waits for it.
#include "callmark/window/caller_window.h"

#include "callmark/calls/caller_folder.h"
#include "callmark/window/call_grid_model.h"
#include "foundation/grids/grid_rows.h"
#include "platform/failure.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QTableView>
#include <QTimer>

namespace {

Q_LOGGING_CATEGORY(spoolEvents, "callmark.spool")
Q_LOGGING_CATEGORY(shareEvents, "callmark.share")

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
}

// After each slice: while calls wait, the next slice comes at once, after a
// short pause while another PC holds the log, or, after a failure, after a
// growing wait; the status line says how many wait and why once they wait
// for more than the slice under way.
void TFormSLCallerMain::spoolWritten() {
  const qsizetype waiting = m_recorder->waitingCalls();
  const QString& failure = m_recorder->spoolFailure();
  const bool wasHeld = m_writeHold.since.isValid();
  if (m_recorder->waitsItsTurn())
    m_writeHold.held(failure);
  else
    m_writeHold.freed();
  // The failure of an outage is told once, and its end.
  const bool failing = !failure.isEmpty() && m_callLogSet && !m_recorder->waitsItsTurn();
  if (failing && failure != m_spoolFailureTold) {
    qCWarning(spoolEvents).noquote() << failure;
    m_spoolFailureTold = failure;
  } else if (!failing && !m_spoolFailureTold.isEmpty()) {
    qCInfo(spoolEvents).noquote() << QStringLiteral("데이터 폴더에 다시 저장합니다.");
    m_spoolFailureTold.clear();
  }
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
  } else if (failure.isEmpty() && m_callLogSet) {
    m_spoolTimer->start(m_spoolSchedule.next(Outcome::Written));
  } else {
    m_spoolTimer->start(m_spoolSchedule.next(Outcome::Failed));
  }
  tellWaitingCalls();
}

// Calls that go on between slices need no notice; those that wait for the
// folder (or a lock), or are held in memory, do, until the last is
// written.
void TFormSLCallerMain::tellWaitingCalls() {
  const qsizetype waiting = m_recorder->waitingCalls();
  const QString& failure = m_recorder->spoolFailure();
  const bool failing = !failure.isEmpty() && m_callLogSet && !m_recorder->waitsItsTurn();
  const qsizetype held = m_recorder->heldCalls();
  if (waiting == 0 || (m_spoolNotice.isEmpty() && failure.isEmpty() && held == 0)) return;
  const QString next = m_spoolTimer->isActive()
                           ? QStringLiteral("%1초 후 다시 저장합니다.").arg((m_spoolTimer->remainingTime() + 999) / 1000)
                           : QStringLiteral("다시 저장하는 중입니다.");
  m_spoolNotice = QStringLiteral("데이터 폴더에 저장하지 못한 수신내역 %1건을 이 PC에 보관하고 있습니다. ").arg(waiting) + next;
  // Before the data folder is reached the poll's notice says why; a lock
  // another PC holds is named once it has lasted.
  if (failing) m_spoolNotice += QStringLiteral(" (") + failure + u')';
  // Neither this PC's disk takes them: the program must not end now.
  if (held > 0)
    m_spoolNotice += QStringLiteral(" 이 PC에도 저장하지 못해 메모리에만 있는 수신내역 %1건 (%2): 프로그램을 끝내지 마십시오.")
                         .arg(held)
                         .arg(m_spool->holdFailure());
  showStandingNotice();
}

QString TFormSLCallerMain::standingNotice() const {
  QStringList notices;
  for (const QString* notice : {&m_pollNotice, &m_shareNotice, &m_spoolNotice})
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

QString TFormSLCallerMain::shareNotice() const {
  ShareLane::Busy longest = m_logLane->busy();
  if (const ShareLane::Busy poll = m_pollLane->busy(); poll.ms > longest.ms) longest = poll;
  if (m_folder)
    if (const ShareLane::Busy folder = m_folder->lane().busy(); folder.ms > longest.ms) longest = folder;
  if (longest.ms < kShareSlowMs) return QString();
  // What the user needs first, that the calls are safe, before the cause:
  // a narrow status line cuts the end.
  QString notice = QStringLiteral("데이터 폴더의 %1 작업이 %2초째 끝나지 않았습니다. 전화는 이 PC에 보관하고 화면에 보입니다")
                       .arg(longest.what)
                       .arg(longest.ms / 1000);
  if (const qsizetype waiting = m_recorder->waitingCalls(); waiting > 0)
    notice += QStringLiteral(" (보관 중 %1건)").arg(waiting);
  return notice + QStringLiteral(". 폴더가 응답하지 않거나 다른 PC가 잠그고 있습니다.");
}

void TFormSLCallerMain::watchTheShare() {
  const QString notice = shareNotice();
  if (notice == m_shareNotice) return;
  // Told to the event log as it begins and ends, not at every second.
  if (m_shareNotice.isEmpty())
    qCWarning(shareEvents).noquote() << notice;
  else if (notice.isEmpty())
    qCInfo(shareEvents).noquote() << QStringLiteral("데이터 폴더가 다시 응답합니다.");
  m_shareNotice = notice;
  showStandingNotice();
  tellFolderState();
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

void TFormSLCallerMain::waitingCallWritten(const QString& callKey, const LoggedRow& row) {
  // Told only of a call the event log said was kept on this PC, or one an
  // earlier run or a fetch kept: a call written as it came was never away.
  if (m_toldWaiting.remove(callKey) || !m_recorder->keptHere(callKey))
    qCInfo(spoolEvents).noquote() << QStringLiteral("이 PC에 보관했던 수신내역을 데이터 폴더에 저장했습니다: 키 ") + callKey;
  // The row that holds the call (appended now, or found: a later event, or
  // a call a slice cut short had written) settles its waiting row, or joins
  // the grid when none was shown (its recording still to come) or the grid
  // lacks it. A grid let go of during a restore shows it once loaded again.
  if (m_restoreLetGo) return;
  widenColumnsFor(m_gridModel->placeRow(row));
}
