#include "callmark/window/call_log_first_read.h"

#include "callmark/calls/call_log_tail.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"

#include <QMetaObject>

CallLogFirstRead readCallLogFirst(const QString& folder, const QString& tableName, const QList<LineTest>& lines,
                                  const std::function<bool()>& stopped) {
  CallLogFirstRead read;
  try {
    // Read by record number only: neither the index nor another PC's hold
    // on it is needed.
    dbf::Table log;
    log.setFolder(folder);
    log.setTableName(tableName);
    log.open();
    // The count before the rows: a row appended meanwhile is the poll's.
    read.count = log.recordCount();
    read.blank = CallLogTail::blankAmongLast(log, read.count);
    read.rows = readNewestRows(log, stopped);
    if (!lines.isEmpty()) read.newestOnLines = newestCallsOn(log, lines, kMostRowsSearchedForGaps, stopped);
  } catch (const Failure& failure) {
    read.failure = failure.text();
  }
  return read;
}

FirstReadThread::~FirstReadThread() {
  m_stop = true;
  join();
}

void FirstReadThread::join() {
  if (m_thread.joinable()) m_thread.join();
}

bool FirstReadThread::start(QObject* context, const QString& folder, const QString& tableName, QList<LineTest> lines,
                            Done done) {
  if (m_running) return false;
  join();  // the thread of the last read, its result delivered
  m_stop = false;
  m_running = true;
  m_thread = std::thread([this, context, folder, tableName, lines = std::move(lines), done = std::move(done)] {
    CallLogFirstRead read = readCallLogFirst(folder, tableName, lines, [this] { return m_stop.load(); });
    if (m_stop) return;
    QMetaObject::invokeMethod(
        context,
        [this, done, read = std::move(read)] {
          m_running = false;
          done(read);
        },
        Qt::QueuedConnection);
  });
  return true;
}
