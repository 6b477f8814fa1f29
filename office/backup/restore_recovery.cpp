#include "office/backup/restore_recovery.h"

#include "office/backup/file_swap.h"
#include "office/backup/folder_users.h"
#include "office/backup/restore_messages.h"
#include "platform/failure.h"

QString settleCutShortRestore(const QString& dataFolder) {
  try {
    const SwapLock lock(dataFolder);
    // A restore that is running holds the lock: it settles its own swap.
    if (!lock.isHeld()) return {};
    clearLeftRestoreMarker(dataFolder);
    return settledRestoreText(FileSwap::settleJournal(dataFolder));
  } catch (const Failure& failure) {
    return QStringLiteral("지난번 자료복구의 작업기록을 정리하지 못했습니다.\r%1").arg(failure.text());
  }
}
