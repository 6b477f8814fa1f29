#include "callmark/calls/call_spool.h"

#include "platform/failure.h"
#include "platform/fs/record_file.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>

namespace {

const QString kEntrySuffix = QStringLiteral(".call");

QJsonObject toJson(const CallRow& row) {
  return {{QStringLiteral("dateTime"), row.dateTimeText},
          {QStringLiteral("displayed"), row.displayedNumber},
          {QStringLiteral("line"), row.lineLabel},
          {QStringLiteral("customerNo"), row.caller.CustomerNo},
          {QStringLiteral("name"), row.caller.Name},
          {QStringLiteral("address1"), row.caller.Address1},
          {QStringLiteral("address2"), row.caller.Address2},
          {QStringLiteral("kind"), row.caller.Mode},
          {QStringLiteral("received"), row.received},
          {QStringLiteral("memo"), row.memo},
          {QStringLiteral("buffer"), row.bufferMark},
          {QStringLiteral("status"), row.status},
          {QStringLiteral("key"), row.callKey},
          {QStringLiteral("message"), row.message},
          {QStringLiteral("lookUpLater"), row.lookUpLater}};
}

CallRow fromJson(const QJsonObject& json) {
  CallRow row;
  row.dateTimeText = json.value(QStringLiteral("dateTime")).toString();
  row.displayedNumber = json.value(QStringLiteral("displayed")).toString();
  row.lineLabel = json.value(QStringLiteral("line")).toString();
  row.caller.CustomerNo = json.value(QStringLiteral("customerNo")).toString();
  row.caller.Name = json.value(QStringLiteral("name")).toString();
  row.caller.Address1 = json.value(QStringLiteral("address1")).toString();
  row.caller.Address2 = json.value(QStringLiteral("address2")).toString();
  row.caller.Mode = json.value(QStringLiteral("kind")).toString(QStringLiteral("P"));
  row.received = json.value(QStringLiteral("received")).toString();
  row.memo = json.value(QStringLiteral("memo")).toString();
  row.bufferMark = json.value(QStringLiteral("buffer")).toString();
  row.status = json.value(QStringLiteral("status")).toString();
  row.callKey = json.value(QStringLiteral("key")).toString();
  row.message = json.value(QStringLiteral("message")).toString();
  row.lookUpLater = json.value(QStringLiteral("lookUpLater")).toBool();
  return row;
}

QStringList entryNames(const QString& folder) {
  return QDir(folder).entryList({QStringLiteral("*") + kEntrySuffix}, QDir::Files, QDir::Name);
}

// The lock file that says the process of pid runs.
QString runningLock(const QString& folder, const QString& pid) {
  return folder + QStringLiteral("/running-") + pid + QStringLiteral(".lock");
}

// The process that added the entry: the last part of its name.
QString entryProcess(const QString& name) {
  return name.chopped(kEntrySuffix.size()).section(u'-', -1);
}

}  // namespace

CallSpool::CallSpool(QString folder) : m_folder(std::move(folder)) {}

CallSpool::~CallSpool() = default;

QString CallSpool::add(const CallRow& row) {
  if (!QDir().mkpath(m_folder))
    throw Failure(Failure::Kind::IoError, QStringLiteral("수신내역 보관 폴더를 만들 수 없습니다: ") + m_folder);
  if (!m_running) {
    m_running = std::make_unique<QLockFile>(
        runningLock(m_folder, QString::number(QCoreApplication::applicationPid())));
    m_running->setStaleLockTime(0);
    // Not taken (a folder that cannot hold it): entries of this run may be
    // written by a later one as well, never twice.
    m_running->tryLock(0);
  }
  // Time first, so names sort in the order the calls came; the count and
  // the process keep two calls of one millisecond apart.
  const QString name = QStringLiteral("%1-%2-%3")
                           .arg(QDateTime::currentMSecsSinceEpoch(), 13, 10, QLatin1Char('0'))
                           .arg(++m_added, 6, 10, QLatin1Char('0'))
                           .arg(QCoreApplication::applicationPid()) +
                       kEntrySuffix;
  replace(name, row);
  return name;
}

void CallSpool::replace(const QString& name, const CallRow& row) {
  fs::writeRecordFile(m_folder + u'/' + name, QJsonDocument(toJson(row)).toJson(QJsonDocument::Compact));
}

QList<SpooledCall> CallSpool::pending() const {
  QList<SpooledCall> calls;
  for (const QString& name : entryNames(m_folder)) {
    if (!isOurs(name)) continue;
    std::optional<QByteArray> bytes;
    try {
      bytes = fs::readRecordFile(m_folder + u'/' + name, fs::kMemoCeiling);
    } catch (const Failure&) {
      continue;  // not a file of ours: left for someone to look at, never written
    }
    const QJsonDocument document = QJsonDocument::fromJson(bytes.value_or(QByteArray()));
    // An entry is written whole under another name first: one that does not
    // parse was never ours either.
    if (!document.isObject()) continue;
    calls.append({name, fromJson(document.object())});
  }
  return calls;
}

bool CallSpool::isOurs(const QString& name) const {
  const QString pid = entryProcess(name);
  if (pid == QString::number(QCoreApplication::applicationPid())) return true;
  // The lock of a process that ended is stale, and taken at once.
  QLockFile running(runningLock(m_folder, pid));
  running.setStaleLockTime(0);
  return running.tryLock(0);
}

qsizetype CallSpool::count() const { return pending().size(); }

bool CallSpool::holdsKey(const QString& callKey) const {
  for (const SpooledCall& call : pending())
    if (call.row.callKey == callKey) return true;
  return false;
}

void CallSpool::remove(const QString& name) {
  const QString path = m_folder + u'/' + name;
  if (!QFile::remove(path) && QFile::exists(path))
    throw Failure(Failure::Kind::IoError, QStringLiteral("보관한 수신내역을 지울 수 없습니다: ") + path);
}

std::unique_ptr<QLockFile> CallSpool::writeLock() const {
  QDir().mkpath(m_folder);
  auto lock = std::make_unique<QLockFile>(m_folder + QStringLiteral("/writing.lock"));
  // A process that died holding it leaves a stale lock, taken over at once
  // (its age alone never makes it stale).
  lock->setStaleLockTime(0);
  if (!lock->tryLock(0)) return nullptr;
  return lock;
}
