/*
 * Judges from the restore marker and the swap journal in the data folder whether the call log may
 * be used, settling a leftover swap on the way. The text of that settling stays in m_settled until
 * it is taken.
 */
#include "callmark/calls/call_log_gate.h"

#include "office/backup/folder_users.h"
#include "office/backup/restore_recovery.h"
#include "office/backup/swap_journal.h"
#include "platform/failure.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

CallLogGate::CallLogGate(QString dataFolder) : m_dataFolder(std::move(dataFolder)) {}

bool CallLogGate::isOpen() {
  if (restoreUnderway(m_dataFolder)) return false;
  const QString journal = QDir(m_dataFolder).filePath(swapJournalName());
  if (!QFileInfo::exists(journal)) return true;
  // A restore running between its steps holds the swap's lock, and the
  // settling leaves its journal alone.
  if (const QString settled = settleCutShortRestore(m_dataFolder); !settled.isEmpty()) m_settled = settled;
  // Looked for again, because the settling may have left the journal in place; the gate then stays
  // shut.
  return !QFileInfo::exists(journal);
}

void CallLogGate::pass() {
  if (!isOpen())
    throw Failure(Failure::Kind::Busy,
                  QStringLiteral("자료복구 중이라 수신내역(SLCIDT.DBF)을 열지 않습니다. 전화는 이 PC에 보관합니다"));
}

QString CallLogGate::takeSettledText() { return std::exchange(m_settled, QString()); }
