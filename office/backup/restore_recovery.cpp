#include "office/backup/restore_recovery.h"

#include "office/backup/file_swap.h"
#include "office/backup/folder_users.h"
#include "office/backup/restored_documents.h"
#include "office/backup/restore_messages.h"
#include "office/backup/swap_journal.h"
#include "platform/failure.h"

#include <QDir>

#include <optional>

QString settleCutShortRestore(const QString& dataFolder) {
  try {
    const SwapLock lock(dataFolder);
    // A restore that is running holds the lock: it settles its own swap.
    if (!lock.isHeld()) return {};
    // So does one whose marker is held, on another PC too: a share need not
    // carry the folder's lock from PC to PC, the marker's lock it does.
    if (restoreUnderway(dataFolder)) return {};
    clearLeftRestoreMarker(dataFolder);
    const FileSwap::Settled settled = FileSwap::settleJournal(dataFolder);
    removeLeftStagingFolders(dataFolder);
    // Finished, the restore never came to bring the documents to the
    // journal's last state: the start does it now.
    const QString brought = settled.kind == FileSwap::Settled::Kind::Finished
                                ? restoredDocumentsText(bringRestoredDocuments(dataFolder))
                                : QString();
    return settledRestoreText(settled) + brought;
  } catch (const Failure& failure) {
    return QStringLiteral("지난번 자료복구의 작업기록을 정리하지 못했습니다.\r%1").arg(failure.text());
  }
}

void removeLeftStagingFolders(const QString& dataFolder) {
  std::optional<SwapJournal> journal;
  try {
    journal = readSwapJournal(dataFolder);
  } catch (const Failure&) {
    return;
  }
  const QDir folder(dataFolder);
  const QString kept = journal ? QDir::cleanPath(folder.absoluteFilePath(journal->workFolder)) : QString();
  // A link is never followed: what it points at is no staging folder.
  const QStringList left = folder.entryList({QStringLiteral(".restore-*")},
                                            QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot);
  for (const QString& name : left) {
    const QString path = QDir::cleanPath(folder.absoluteFilePath(name));
    if (path != kept) QDir(path).removeRecursively();
  }
}
