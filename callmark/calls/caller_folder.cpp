#include "callmark/calls/caller_folder.h"

#include "foundation/settings/session_rights.h"
#include "foundation/tables/catalogue_open.h"
#include "office/backup/folder_users.h"
#include "office/backup/restore_recovery.h"
#include "platform/failure.h"

#include <QFileInfo>

CallerFolder::CallerFolder(ShareLane::Mode mode) : m_lane(QStringLiteral("callmark-folder"), mode) {}

CallerFolder::Opening CallerFolder::open(const QString& program) {
  Opening opening;
  try {
    m_dataFolder = openerDataFolder();
    opening.dataFolder = m_dataFolder;
    if (!m_restoreSettled && QFileInfo(m_dataFolder).isDir()) {
      // A restore cut short is settled before anything is written into the
      // folder; a start while it was away could not.
      opening.settled = settleCutShortRestore(m_dataFolder);
      // Not checked, as at start: a program the folder cannot mark still
      // runs, and a restore then names only the tables it finds held.
      markFolderUse(m_dataFolder, program);
      m_restoreSettled = true;
    }
    const bool passNoUse = readPassNoUse();
    rememberPassNoUse(passNoUse);
    opening.rightsEnforced = !passNoUse;
    if (!checkDataVersion(m_dataFolder, m_tables)) {
      opening.state = Opening::State::OtherVersion;
      return opening;
    }
    openCallerTables(m_dataFolder, m_tables);
    // The call log is the log's lane's to write: the check's cursor goes.
    m_tables.callLog.close();
    m_opened = true;
    opening.state = Opening::State::Open;
  } catch (const Failure& failure) {
    // Tried again with every table afresh.
    m_tables.close();
    opening.state = Opening::State::Unreachable;
    opening.failure = failure.text();
  }
  return opening;
}

void CallerFolder::requireOpened() const {
  if (!m_opened)
    throw Failure(Failure::Kind::NotFound, QStringLiteral("데이터 폴더의 고객자료를 아직 열지 못했습니다"));
}

TCallerData CallerFolder::lookup(const QString& number) {
  requireOpened();
  try {
    return m_lookup.LookupCaller(number);
  } catch (const Failure&) {
    // The files of a data folder that went away and came back (a share
    // reconnected) are reached afresh, once; a failure again is the
    // caller's.
    m_tables.reopenCustomers();
    return m_lookup.LookupCaller(number);
  }
}

bool CallerFolder::recordExists(const QString& customerNo, const QString& kind) {
  requireOpened();
  try {
    return m_lookup.CallerRecordExists(customerNo, kind);
  } catch (const Failure&) {
    m_tables.reopenCustomers();
    return m_lookup.CallerRecordExists(customerNo, kind);
  }
}
