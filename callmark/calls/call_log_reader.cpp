#include "callmark/calls/call_log_reader.h"

#include "callmark/calls/call_log_use.h"
#include "platform/failure.h"

void CallLogReader::setCallLog(const QString& folder, const QString& fileName) {
  m_log.close();
  m_folder = folder;
  m_fileName = fileName;
  m_gate = std::make_unique<CallLogGate>(folder);
}

CallLogGate& CallLogReader::gate() {
  if (!m_gate)
    throw Failure(Failure::Kind::NotFound, QStringLiteral("데이터 폴더의 수신내역(SLCIDT.DBF)을 아직 열지 못했습니다"));
  return *m_gate;
}

dbf::Table& CallLogReader::callLog() {
  gate().pass();
  if (m_failed || !m_log.isOpen()) {
    // The files of a folder that went away and came back (a share
    // reconnected) are reached afresh.
    m_log.close();
    m_log.setFolder(m_folder);
    m_log.setTableName(m_fileName);
    m_log.open();
    m_failed = false;
  }
  return m_log;
}

LoggedRow CallLogReader::readRow(qint64 recNo, bool withMemo) { return readLoggedRowAt(*this, recNo, withMemo); }
