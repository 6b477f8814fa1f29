// The call window's first read of the call log once the data folder is
// reached, and each reload after: on a thread of its own, while the window
// shows and takes calls.
#include "callmark/window/caller_window.h"

#include "callmark/carriers/carrier_lines.h"
#include "callmark/window/call_grid_model.h"
#include "platform/failure.h"

#include <utility>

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
  if (m_restoreLetGo) return;
  if (std::exchange(m_readAgain, false)) {
    startFirstRead();
    return;
  }
  if (!read.failure.isEmpty()) {
    // Read again at the poll's next try.
    pollFailed(read.failure);
    return;
  }
  // The calls written after the read took the log's count (this PC's,
  // placed as they were written) keep their rows, below what was read.
  QList<LoggedRow> placedMeanwhile = m_gridModel->loggedRows();
  placedMeanwhile.removeIf([&read](const LoggedRow& row) { return row.recNo <= read.count; });
  m_gridModel->setRows(read.rows);
  m_pollLane->post(QStringLiteral("수신내역(SLCIDT.DBF) 읽기"),
                   [this, count = read.count, blank = read.blank, shown = m_gridModel->loadedRecords()] {
                     m_reader.tail().remember(count, blank, shown);
                   });
  for (const LoggedRow& row : placedMeanwhile) m_gridModel->placeRow(row);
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

void TFormSLCallerMain::readWantedMemos() {
  if (m_readingMemos || m_restoreLetGo) return;
  const QList<qint64> wanted = m_memosWanted.values();
  if (wanted.isEmpty()) return;
  m_memosWanted.clear();
  m_readingMemos = true;
  using Memos = QList<std::pair<qint64, std::optional<QString>>>;
  m_pollLane->post<Memos>(
      QStringLiteral("수신내역(SLCIDT.DBF) 메모 읽기"),
      [this, wanted] {
        Memos memos;
        for (const qint64 recNo : wanted) {
          try {
            memos.append({recNo, m_reader.readRow(recNo, true).memo});
          } catch (const Failure&) {
            // Shown empty, and asked for again when it is shown next.
            memos.append({recNo, std::nullopt});
          }
        }
        return memos;
      },
      [this](Memos memos) {
        m_readingMemos = false;
        for (const auto& [recNo, memo] : memos) {
          if (!memo) {
            m_gridModel->memoNotRead(recNo);
            continue;
          }
          m_gridModel->setMemo(recNo, *memo);
          // A call shown again ("D") before its memo was read shows it now.
          const int current = m_grid->currentIndex().row();
          if (current >= 0 && m_gridModel->recNo(current) == recNo && !m_recorder->isBusy())
            ShowCallPopup(m_gridModel->popup(current, QStringLiteral("D")));
        }
        readWantedMemos();
      });
}

QString TFormSLCallerMain::memoOf(int row) {
  if (m_gridModel->memoRead(row)) return m_gridModel->index(row, CallGridModel::kMemo).data().toString();
  const qint64 recNo = m_gridModel->recNo(row);
  const QString memo = m_pollLane->callAndWait<QString>(QStringLiteral("수신내역(SLCIDT.DBF) 메모 읽기"),
                                                      [this, recNo] { return m_reader.readRow(recNo, true).memo; });
  m_gridModel->setMemo(recNo, memo);
  return memo;
}

void TFormSLCallerMain::readUnreadMemos() {
  const QList<qint64> unread = m_gridModel->unreadMemos();
  if (unread.isEmpty()) return;
  const QStringList memos = m_pollLane->callAndWait<QStringList>(QStringLiteral("수신내역(SLCIDT.DBF) 메모 읽기"), [&] {
    QStringList read;
    for (const qint64 recNo : unread) read.append(m_reader.readRow(recNo, true).memo);
    return read;
  });
  for (qsizetype i = 0; i < unread.size(); ++i) m_gridModel->setMemo(unread[i], memos[i]);
}
