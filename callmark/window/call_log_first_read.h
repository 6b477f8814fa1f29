#pragma once

#include "callmark/carriers/session_gap.h"
#include "callmark/calls/logged_row.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <set>
#include <thread>

// What the call window reads of the call log once the data folder is first
// reached: the log's record count and the rows still blank among its last
// (call_log_tail.h), the grid's rows (readNewestRows) and, when
// asked, each carrier line's newest call (session_gap.h). Through a share
// these reads take seconds, tens of them for a line with no call among the
// newest rows of a long log; nothing else the window does waits for them.
struct CallLogFirstRead {
  qint64 count = 0;
  std::set<qint64> blank;
  QList<LoggedRow> rows;
  QList<QDateTime> newestOnLines;  // per line asked, as newestCallsOn
  // Empty when everything was read; else the engine's words.
  QString failure;
};

// Reads the log at path with a cursor of its own, in this order: the count,
// the blank rows, the grid's rows, the lines' newest calls. stopped is
// asked between runs of rows. Never throws: a failure is in the result.
CallLogFirstRead readCallLogFirst(const QString& folder, const QString& tableName, const QList<LineTest>& lines,
                                  const std::function<bool()>& stopped);

// The first read on a thread of its own, one at a time. Its result reaches
// done on the thread of context (through its event loop), unless context
// went first. The destructor stops a read under way and waits for its
// thread. Owner's thread only.
class FirstReadThread {
 public:
  using Done = std::function<void(const CallLogFirstRead& read)>;

  FirstReadThread() = default;
  ~FirstReadThread();
  FirstReadThread(const FirstReadThread&) = delete;
  FirstReadThread& operator=(const FirstReadThread&) = delete;

  // False (nothing started) while a read is under way.
  bool start(QObject* context, const QString& folder, const QString& tableName, QList<LineTest> lines, Done done);
  bool running() const { return m_running; }

 private:
  void join();

  std::thread m_thread;
  std::atomic<bool> m_stop = false;
  bool m_running = false;
};
