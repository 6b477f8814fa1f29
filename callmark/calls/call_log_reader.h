#pragma once

#include "callmark/calls/call_log_gate.h"
#include "callmark/calls/call_log_tail.h"
#include "callmark/calls/logged_row.h"
#include "platform/dbf/table.h"

#include <QString>

#include <memory>

// The call log as the call window's poll reads it: by record number only,
// through a cursor of its own opened without the index, so that neither
// the index nor another PC's hold on the log or its index keeps the poll
// (nor the memos of the grid) waiting; and the rows the grid has still to
// take (the tail). Every use passes the gate of the log's folder
// (call_log_gate.h). It reads the data folder, so it runs on a thread of
// its own (the poll's lane, share_lane.h), never the window's.
//
// Engine failures throw Failure. Not thread-safe: the thread of its lane
// only.
class CallLogReader {
 public:
  // The log fileName of folder; nothing is opened yet.
  void setCallLog(const QString& folder, const QString& fileName);
  // The gate of the log's folder. Failure(NotFound) before setCallLog.
  CallLogGate& gate();
  // The cursor, opened again first when it is closed or a use of it failed
  // since. Failure(Busy) while the gate is shut (a restore of the folder).
  dbf::Table& callLog();
  void callLogFailed() { m_failed = true; }
  // Closes the cursor (a restore is to replace the log).
  void letGo() { m_log.close(); }

  // The row of record recNo, its memo with it when withMemo.
  LoggedRow readRow(qint64 recNo, bool withMemo);
  CallLogTail& tail() { return m_tail; }

 private:
  dbf::Table m_log;
  QString m_folder;
  QString m_fileName;
  std::unique_ptr<CallLogGate> m_gate;
  bool m_failed = false;
  CallLogTail m_tail;
};
