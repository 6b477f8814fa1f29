// The call window's first read of the call log once the data folder is
// reached: on a thread of its own, while the window shows and takes calls.
#include "callmark/window/caller_window.h"

#include "callmark/carriers/carrier_lines.h"
#include "callmark/window/call_grid_model.h"
#include "platform/failure.h"

void TFormSLCallerMain::startFirstRead() {
  QStringList lineNames;
  // How long each line logged in at the start was without a session, once.
  const QList<LineTest> lines = m_sessionGapNoted ? QList<LineTest>() : sessionGapLines(lineNames);
  m_firstRead.start(this, m_dataFolder, m_callLogName, lines, [this, lineNames](const CallLogFirstRead& read) {
    firstReadDone(read, lineNames);
  });
}

void TFormSLCallerMain::firstReadDone(const CallLogFirstRead& read, const QStringList& lineNames) {
  // Let go of meanwhile (a restore): read again once it is opened again.
  if (!m_gridModel->isOpen()) return;
  if (!read.failure.isEmpty()) {
    // Read again at the poll's next try.
    pollFailed(read.failure);
    return;
  }
  // The calls written meanwhile (this PC's, placed as they were written)
  // keep their rows; those past what was read come below it.
  const QList<qint64> placedMeanwhile = m_gridModel->loadedRecords();
  m_gridModel->setRows(read.rows);
  m_recorder->rememberLogCount(read.count, read.blank, m_gridModel->loadedRecords());
  try {
    for (const qint64 recNo : placedMeanwhile) m_gridModel->placeRecord(recNo);
  } catch (const Failure&) {
    // The folder went again: the poll gives the grid these rows once it
    // reads the log again.
  }
  gridLoaded();
  if (!m_sessionGapNoted && !lineNames.isEmpty()) noteSessionGaps(lineNames, read.newestOnLines);
  if (!m_sessionGapNoted) {
    m_sessionGapNoted = true;
    // What KT kept of the calls and messages meanwhile, as "부재중확인"
    // fetches them, without a pop-up.
    fetchMissedCalls();
  }
  pollSucceeded();
}
