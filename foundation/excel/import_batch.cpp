#include "foundation/excel/import_batch.h"

#include "platform/dbf/environment.h"
#include "platform/failure.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSysInfo>

#include <chrono>
#include <utility>

namespace {

using namespace Qt::StringLiterals;

const QString kBatchTable = u"IMPBATCH.DBF"_s;

const QList<dbf::FieldDef> kBatchFields = {
    {u"NAME"_s, 'C', 30, 0},    {u"SCOPE"_s, 'C', 60, 0},  {u"DIGEST"_s, 'C', 64, 0},
    {u"LASTROW"_s, 'N', 8, 0},  {u"STATE"_s, 'C', 1, 0},   {u"STARTED"_s, 'C', 19, 0},
    {u"PC"_s, 'C', 40, 0},      {u"USERID"_s, 'C', 20, 0},
};

const QString kRunning = u"R"_s;
const QString kWritingRow = u"W"_s;
const QString kFinished = u"F"_s;

// Sets the engine's lock time-out for a scope, so a held entry is found at
// once instead of after the usual wait.
class BriefLockWait {
 public:
  BriefLockWait() : m_was(dbf::Environment::lockTimeout()) {
    dbf::Environment::setLockTimeout(std::chrono::milliseconds(0));
  }
  ~BriefLockWait() { dbf::Environment::setLockTimeout(m_was); }
  BriefLockWait(const BriefLockWait&) = delete;
  BriefLockWait& operator=(const BriefLockWait&) = delete;

 private:
  std::chrono::milliseconds m_was;
};

// The first row of the log only serves as the lock under which batches
// begin, held by a cursor of its own.
void lockGuardRow(dbf::Table& guard) {
  if (guard.recordCount() == 0) {
    // A new log: two PCs beginning at once must not each append a guard
    // row of their own, so the first row is made under the table's lock.
    guard.lockTable();
    const bool made = guard.recordCount() == 0;
    if (made) {
      guard.append();
      guard.commit();
    }
    guard.unlockTable();
    if (made) return;
  }
  guard.go(1);
  guard.lockRecord();
}

void openLog(dbf::Table& log, const QString& dataFolder) {
  log.setFolder(dataFolder);
  log.setTableName(kBatchTable);
  log.open();
}

}  // namespace

void SheetDigest::addRow(int row, const QStringList& cells) {
  // The row's bytes are gathered and hashed at once: the hash of the whole
  // is the same, and a cell costs no text of its own. Each cell is a
  // separator and its text; a run of empty cells (a row reaching a far
  // column holds hundreds) is its separators, put at once.
  m_row.setNum(row);
  qsizetype separators = 0;
  for (const QString& cell : cells) {
    ++separators;
    if (cell.isEmpty()) continue;
    m_row.append(std::exchange(separators, 0), '\x1f');
    const qsizetype at = m_row.size();
    m_row.resize(at + m_utf8.requiredSpace(cell.size()));
    m_row.truncate(m_utf8.appendToBuffer(m_row.data() + at, cell) - m_row.constData());
  }
  m_row.append(separators, '\x1f');
  m_row.append('\x1e');
  m_hash.addData(m_row);
}

QString SheetDigest::result() const { return QString::fromLatin1(m_hash.result().toHex()); }

ImportBatchLog::ImportBatchLog(const QString& dataFolder) {
  const QString path = QDir(dataFolder).filePath(kBatchTable);
  if (!QFileInfo::exists(path)) {
    try {
      dbf::Table::create(path, kBatchFields);
    } catch (const Failure&) {
      // Another PC created it in the meantime; opening it below says whether it is there.
      if (!QFileInfo::exists(path)) throw;
    }
  }
  openLog(m_log, dataFolder);
  openLog(m_guard, dataFolder);
}

ImportBatchLog::~ImportBatchLog() {
  try {
    if (m_running) release();
  } catch (const Failure&) {
    // A destructor cannot report; the entry stays unfinished, which is what it is.
  }
}

ImportBatchEntry ImportBatchLog::entryHere() {
  ImportBatchEntry entry;
  entry.recNo = m_log.recNo();
  entry.started = m_log.text(u"STARTED").trimmed();
  entry.pc = m_log.text(u"PC").trimmed();
  entry.user = m_log.text(u"USERID").trimmed();
  entry.lastRow = int(m_log.number(u"LASTROW"));
  entry.finished = m_log.text(u"STATE").trimmed() == kFinished;
  entry.rowUncertain = m_log.text(u"STATE").trimmed() == kWritingRow;
  if (!entry.finished) {
    BriefLockWait brief;
    try {
      m_log.lockRecord();
      m_log.unlockRecord();
    } catch (const Failure& failure) {
      if (failure.kind() != Failure::Kind::Busy) throw;
      entry.runningElsewhere = true;
    }
  }
  return entry;
}

std::optional<ImportBatchEntry> ImportBatchLog::last(const ImportBatchKey& key) {
  for (qint64 recNo = m_log.recordCount(); recNo > 1; --recNo) {
    m_log.go(recNo);
    if (m_log.isDeleted() || m_log.text(u"DIGEST").trimmed() != key.digest ||
        m_log.text(u"NAME").trimmed() != key.import.trimmed() || m_log.text(u"SCOPE").trimmed() != key.scope.trimmed())
      continue;
    return entryHere();
  }
  return std::nullopt;
}

std::optional<ImportBatchEntry> ImportBatchLog::runningInto(const QString& tableName) {
  for (qint64 recNo = m_log.recordCount(); recNo > 1; --recNo) {
    m_log.go(recNo);
    const QString scope = m_log.text(u"SCOPE").trimmed();
    if (m_log.isDeleted() || m_log.text(u"STATE").trimmed() == kFinished ||
        scope.section(u' ', 0, 0).compare(tableName, Qt::CaseInsensitive) != 0)
      continue;
    if (const ImportBatchEntry entry = entryHere(); entry.runningElsewhere) return entry;
  }
  return std::nullopt;
}

QString importRunningText(const ImportBatchEntry& running) {
  return u"PC '%1'에서 %2 사용자가 %3부터 엑셀 자료를 가져오고 있습니다."_s.arg(running.pc, running.user, running.started);
}

bool ImportBatchLog::begin(const ImportBatchKey& key, const std::optional<ImportBatchEntry>& seen,
                           const QString& user, int startAfter) {
  lockGuardRow(m_guard);
  const std::optional<ImportBatchEntry> now = last(key);
  const bool unchanged = (now ? now->recNo : 0) == (seen ? seen->recNo : 0) && !(now && now->runningElsewhere);
  if (!unchanged) {
    m_guard.unlockRecord();
    return false;
  }
  // The entry is written whole before the guard is let go: another PC
  // looking for it then finds it, not a blank row.
  m_log.append();
  m_log.setText(u"NAME", key.import);
  m_log.setText(u"SCOPE", key.scope);
  m_log.setText(u"DIGEST", key.digest);
  m_log.setNumber(u"LASTROW", startAfter);
  m_log.setText(u"STATE", kRunning);
  m_log.setText(u"STARTED", QDateTime::currentDateTime().toString(u"yyyy.MM.dd hh:mm:ss"_s));
  m_log.setText(u"PC", QSysInfo::machineHostName().left(40));
  m_log.setText(u"USERID", user);
  m_log.commit();
  m_guard.unlockRecord();
  m_running = true;
  return true;
}

void ImportBatchLog::rowStarting(int /*row*/) {
  if (!m_running) return;
  m_log.setText(u"STATE", kWritingRow);
  m_log.commit();
}

void ImportBatchLog::rowDone(int row) {
  if (!m_running) return;
  m_log.setNumber(u"LASTROW", row);
  m_log.setText(u"STATE", kRunning);
  m_log.commit();
}

void ImportBatchLog::finish() {
  if (!m_running) return;
  m_log.setText(u"STATE", kFinished);
  m_log.commit();
  m_log.unlockRecord();
  m_running = false;
}

void ImportBatchLog::release() {
  if (!m_running) return;
  m_running = false;
  m_log.setText(u"STATE", kRunning);
  m_log.commit();
  m_log.unlockRecord();
}

void ImportBatchLog::cancel() {
  if (!m_running) return;
  m_running = false;
  m_log.deleteRecord();
  m_log.unlockRecord();
}

void ImportBatchLog::removeSpentJournals(const QString& dataFolder) {
  // The files are listed before the log is read: the entry of each is then
  // in the log.
  const QDir folder(dataFolder);
  const QStringList journals = folder.entryList({u"IMPBATCH-*.TXT"_s}, QDir::Files);
  if (journals.isEmpty()) return;
  QSet<QString> seen;
  QSet<QString> inUse;
  for (qint64 recNo = m_log.recordCount(); recNo > 1; --recNo) {
    m_log.go(recNo);
    if (m_log.isDeleted()) continue;
    const ImportBatchKey key{m_log.text(u"NAME").trimmed(), m_log.text(u"SCOPE").trimmed(),
                             m_log.text(u"DIGEST").trimmed()};
    const QString journal = QFileInfo(importJournalPath(dataFolder, key)).fileName();
    if (seen.contains(journal)) continue;
    seen.insert(journal);
    if (m_log.text(u"STATE").trimmed() != kFinished) inUse.insert(journal.toUpper());
  }
  for (const QString& journal : journals)
    if (!inUse.contains(journal.toUpper())) QFile::remove(folder.filePath(journal));
}

QString importBatchQuestion(const ImportBatchEntry& before, const QString& mode, SkipMode skip) {
  const QString who = (before.pc.isEmpty() ? before.user : before.pc + u" "_s + before.user).trimmed();
  if (before.finished) {
    const QString skipped = skip == SkipMode::AppliesAgain  ? u"다시 가져오면 같은 수납이 한 번 더 들어갑니다."_s
                            : skip == SkipMode::ReplacesWhole ? u"다시 가져오면 목록을 이 엑셀 자료로 다시 바꿉니다."_s
                                                              : u"다시 가져와도 이미 있는 자료는 건너뛰고 없는 자료만 들어갑니다."_s;
    const QString again =
        mode == u"over"   ? u"다시 가져오면 이미 있는 자료를 이 엑셀 자료로 다시 덮어씁니다.\r"
                            "그 뒤에 고친 내용은 엑셀 자료대로 돌아갑니다."_s
        : mode == u"init" ? u"다시 가져오면 기존 자료를 모두 삭제하고 이 엑셀 자료로 새로 저장합니다.\r"
                            "그 뒤에 입력하거나 고친 자료는 없어집니다."_s
                          : skipped;
    return u"이 엑셀 자료는 %1에 %2에서 이미 가져왔습니다.\r%3\r\r그래도 다시 가져오겠습니까 ?"_s.arg(before.started, who,
                                                                                              again);
  }
  const QString stopped = u"이 엑셀 자료는 %1에 %2에서 가져오다가 멈추었습니다."_s.arg(before.started, who);
  if (mode == u"init")
    return stopped + u"\r\r기존 자료를 모두 삭제하고 이 엑셀 자료를 첫 행부터 다시 저장합니다.\r가져오겠습니까 ?"_s;
  if (before.lastRow == 0)
    return stopped + (before.rowUncertain ? QString() : u"\r저장된 행은 없고 장부는 가져오기 전 그대로입니다."_s) +
           u"\r\r첫 행부터 다시 가져오겠습니까 ?"_s;
  return u"이 엑셀 자료는 %1에 %2에서 가져오다가 엑셀 %3행까지 저장하고 멈추었습니다.\r\r"
         "나머지 행을 이어서 가져오겠습니까 ?"_s
      .arg(before.started, who)
      .arg(before.lastRow);
}

QString importJournalPath(const QString& dataFolder, const ImportBatchKey& key) {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  hash.addData((key.import.trimmed() + u'\x1f' + key.scope.trimmed() + u'\x1f' + key.digest).toUtf8());
  return QDir(dataFolder).filePath(u"IMPBATCH-%1.TXT"_s.arg(QString::fromLatin1(hash.result().toHex().left(16)).toUpper()));
}

QString importUncertainRowQuestion(const ImportBatchEntry& before) {
  return u"엑셀 %1행을 저장하는 도중에 멈추었습니다.\r그 행이 들어갔는지 장부에서 확인하십시오.\r\r"
         "엑셀 %1행부터 다시 가져오겠습니까 ?\r(예: 그 행부터, 아니오: 그 행은 들어간 것으로 보고 다음 행부터 가져옵니다)"_s
      .arg(before.lastRow + 1);
}
