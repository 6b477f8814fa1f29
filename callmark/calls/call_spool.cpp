#include "callmark/calls/call_spool.h"

#include "platform/failure.h"
#include "platform/fs/record_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QLockFile>

#include <optional>
#include <utility>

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
          {QStringLiteral("lookUpLater"), row.lookUpLater},
          {QStringLiteral("arrived"), row.arrivedAt.toString(Qt::ISODateWithMs)},
          {QStringLiteral("fetched"), row.fetched}};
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
  row.arrivedAt = QDateTime::fromString(json.value(QStringLiteral("arrived")).toString(), Qt::ISODateWithMs);
  row.fetched = json.value(QStringLiteral("fetched")).toBool();
  return row;
}

// The text values a cut entry still holds whole, by name.
QHash<QString, QString> wholeValues(const QByteArray& bytes) {
  static const QRegularExpression pair(QStringLiteral(R"re("(\w+)":"((?:[^"\\]|\\.)*)")re"));
  QHash<QString, QString> values;
  const QString text = QString::fromUtf8(bytes);
  for (auto it = pair.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    // The value as JSON reads it (its escapes).
    const QJsonDocument one = QJsonDocument::fromJson("[\"" + match.captured(2).toUtf8() + "\"]");
    values.insert(match.captured(1), one.isArray() ? one.array().at(0).toString() : match.captured(2));
  }
  return values;
}

// The call a cut entry still tells: its time and the number shown at least
// (the first values an entry holds); its key, or one made of the entry's
// name. Looked up again when it is written.
std::optional<CallRow> salvagedRow(const QByteArray& bytes, const QString& name) {
  const QHash<QString, QString> values = wholeValues(bytes);
  CallRow row;
  row.dateTimeText = values.value(QStringLiteral("dateTime"));
  row.displayedNumber = values.value(QStringLiteral("displayed"));
  if (row.dateTimeText.size() != 16 || row.displayedNumber.isEmpty()) return std::nullopt;
  row.lineLabel = values.value(QStringLiteral("line"));
  row.received = values.value(QStringLiteral("received"), QString(row.displayedNumber).remove(u'-').remove(u' '));
  row.status = values.value(QStringLiteral("status"), QStringLiteral("T"));
  row.bufferMark = values.value(QStringLiteral("buffer"));
  row.callKey = values.value(QStringLiteral("key"), u's' + name.chopped(kEntrySuffix.size()));
  row.arrivedAt = QDateTime::fromString(values.value(QStringLiteral("arrived")), Qt::ISODateWithMs);
  row.lookUpLater = true;
  return row;
}

// The lock file that says the process of pid runs.
QString runningLock(const QString& folder, const QString& pid) {
  return folder + QStringLiteral("/running-") + pid + QStringLiteral(".lock");
}

// The process that added the entry: the last part of its name.
QString entryProcess(const QString& name) {
  return name.chopped(kEntrySuffix.size()).section(u'-', -1);
}

// Whether the process of pid ended: the lock of a process that ended is
// stale, and taken at once.
bool processEnded(const QString& folder, const QString& pid) {
  QLockFile running(runningLock(folder, pid));
  running.setStaleLockTime(0);
  return running.tryLock(0);
}

}  // namespace

CallSpool::CallSpool(QString folder) : m_folder(std::move(folder)) {
  const QString pid = QString::number(QCoreApplication::applicationPid());
  if (QDir().mkpath(m_folder)) {
    m_running = std::make_unique<QLockFile>(runningLock(m_folder, pid));
    m_running->setStaleLockTime(0);
    // Not taken (a folder that cannot hold it): entries of this run may be
    // written by a later one as well, never twice.
    m_running->tryLock(0);
  }
  adoptEndedRuns();
}

CallSpool::~CallSpool() = default;

void CallSpool::adoptEndedRuns() {
  const QString pid = QString::number(QCoreApplication::applicationPid());
  // The lock that said a run ran goes once the run is known to have ended
  // (taken over, a stale lock is removed as it is let go), its calls or
  // none left behind.
  static const QRegularExpression lockName(QStringLiteral(R"(^running-(\d+)\.lock$)"));
  for (const QString& name : QDir(m_folder).entryList({QStringLiteral("running-*.lock")}, QDir::Files)) {
    const QRegularExpressionMatch match = lockName.match(name);
    if (match.hasMatch() && match.captured(1) != pid) processEnded(m_folder, match.captured(1));
  }
  QHash<QString, bool> ended;  // by process
  for (const QString& name : QDir(m_folder).entryList({QStringLiteral("*") + kEntrySuffix}, QDir::Files, QDir::Name)) {
    const QString process = entryProcess(name);
    // Entries under this process's own number were left by an earlier one
    // that had it: this one has kept nothing yet.
    if (!ended.contains(process)) ended.insert(process, process == pid || processEnded(m_folder, process));
    if (!ended.value(process)) continue;
    std::optional<QByteArray> bytes;
    try {
      bytes = fs::readRecordFile(m_folder + u'/' + name, fs::kMemoCeiling);
    } catch (const Failure&) {
      continue;  // not a file of ours: left for someone to look at, never written
    }
    // Names sort in the order the calls came, across runs too: a clock put
    // back since the run that ended keeps this run's calls after its.
    m_lastMs = std::max(m_lastMs, name.left(13).toLongLong() + 1);
    const QJsonDocument document = QJsonDocument::fromJson(bytes.value_or(QByteArray()));
    if (!document.isObject()) {
      // What begins as an entry does is one of ours, cut; anything else was
      // never ours and is left alone.
      const QByteArray read = bytes.value_or(QByteArray());
      if (read.isEmpty() || read.startsWith("{\"")) setAsideCut(name, read);
      continue;
    }
    Entry entry{fromJson(document.object()), false, false};
    ++m_keys[entry.row.callKey];
    m_entries.emplace(name, std::move(entry));
  }
}

void CallSpool::setAsideCut(const QString& name, const QByteArray& bytes) {
  // Written whole under another name and renamed, an entry is cut only by a
  // disk or a file system that lost its last writes: what it still holds
  // of the call is kept, the file itself set aside for someone to look at.
  const std::optional<CallRow> salvaged = salvagedRow(bytes, name);
  const QString aside = m_folder + QStringLiteral("/aside");
  QDir().mkpath(aside);
  QFile::remove(aside + u'/' + name);
  const bool moved = QFile::rename(m_folder + u'/' + name, aside + u'/' + name);
  QString note = QStringLiteral("이 PC에 보관한 수신내역 파일 %1을(를) 읽을 수 없어 %2 폴더에 따로 두었습니다")
                     .arg(name, QDir::toNativeSeparators(moved ? aside : m_folder));
  if (salvaged) {
    Entry entry{*salvaged, false, false};
    // Under its own name again, written whole: it goes in with the rest.
    if (writeEntry(name, entry)) {
      ++m_keys[entry.row.callKey];
      m_entries.emplace(name, std::move(entry));
      note += QStringLiteral(". 읽을 수 있었던 전화(%1 %2)는 수신내역에 저장합니다").arg(salvaged->dateTimeText, salvaged->displayedNumber);
    }
  }
  m_setAside.append(note + u'.');
}

QStringList CallSpool::takeSetAside() {
  const QMutexLocker lock(&m_mutex);
  return std::exchange(m_setAside, {});
}

QString CallSpool::nextName() {
  // Time first, so names sort in the order the calls came (a clock put back
  // does not put a call before an earlier one); the count and the process
  // keep two calls of one millisecond apart.
  m_lastMs = std::max(m_lastMs, QDateTime::currentMSecsSinceEpoch());
  return QStringLiteral("%1-%2-%3")
             .arg(m_lastMs, 13, 10, QLatin1Char('0'))
             .arg(++m_added, 6, 10, QLatin1Char('0'))
             .arg(QCoreApplication::applicationPid()) +
         kEntrySuffix;
}

bool CallSpool::writeEntry(const QString& name, const Entry& entry) {
  try {
    if (!QDir().mkpath(m_folder))
      throw Failure(Failure::Kind::IoError, QStringLiteral("수신내역 보관 폴더를 만들 수 없습니다: ") + m_folder);
    fs::writeRecordFile(m_folder + u'/' + name, QJsonDocument(toJson(entry.row)).toJson(QJsonDocument::Compact));
    return true;
  } catch (const Failure& failure) {
    m_holdFailure = failure.text();
    return false;
  }
}

QString CallSpool::add(const CallRow& row) {
  const QMutexLocker lock(&m_mutex);
  const QString name = nextName();
  Entry entry{row, true, false};
  entry.held = !writeEntry(name, entry);
  if (entry.held) ++m_held;
  ++m_keys[row.callKey];
  m_entries.emplace(name, std::move(entry));
  return name;
}

void CallSpool::replace(const QString& name, const CallRow& row) {
  const QMutexLocker lock(&m_mutex);
  const auto found = m_entries.find(name);
  if (found == m_entries.end()) return;
  Entry& entry = found->second;
  if (entry.row.callKey != row.callKey) {
    forgetKey(entry.row.callKey);
    ++m_keys[row.callKey];
  }
  entry.row = row;
  // A held entry goes to disk with keepHeld(); a failed write keeps the
  // file's earlier row, whose caller is looked up again when it is written.
  if (!entry.held) writeEntry(name, entry);
}

QList<SpooledCall> CallSpool::pending(qsizetype limit) const {
  const QMutexLocker lock(&m_mutex);
  QList<SpooledCall> calls;
  for (auto it = m_entries.cbegin(); it != m_entries.cend() && calls.size() < limit; ++it)
    calls.append({it->first, it->second.row, it->second.ours, it->second.held});
  return calls;
}

bool CallSpool::holds(const QString& name) const {
  const QMutexLocker lock(&m_mutex);
  return m_entries.count(name) > 0;
}

qsizetype CallSpool::count() const {
  const QMutexLocker lock(&m_mutex);
  return qsizetype(m_entries.size());
}

bool CallSpool::holdsKey(const QString& callKey) const {
  const QMutexLocker lock(&m_mutex);
  return m_keys.contains(callKey);
}

void CallSpool::forgetKey(const QString& callKey) {
  const auto found = m_keys.find(callKey);
  if (found != m_keys.end() && --found.value() <= 0) m_keys.erase(found);
}

void CallSpool::remove(const QString& name) {
  const QMutexLocker lock(&m_mutex);
  const auto found = m_entries.find(name);
  if (found == m_entries.end()) return;
  const bool held = found->second.held;
  forgetKey(found->second.row.callKey);
  m_entries.erase(found);
  if (held) {
    --m_held;
    return;
  }
  const QString path = m_folder + u'/' + name;
  if (!QFile::remove(path) && QFile::exists(path))
    throw Failure(Failure::Kind::IoError, QStringLiteral("보관한 수신내역을 지울 수 없습니다: ") + path);
}

qsizetype CallSpool::keepHeld() {
  const QMutexLocker lock(&m_mutex);
  if (m_held == 0) return 0;
  for (auto& [name, entry] : m_entries) {
    if (!entry.held || !writeEntry(name, entry)) continue;
    entry.held = false;
    --m_held;
  }
  if (m_held == 0) m_holdFailure.clear();
  return m_held;
}

qsizetype CallSpool::heldCount() const {
  const QMutexLocker lock(&m_mutex);
  return m_held;
}

bool CallSpool::isHeld(const QString& name) const {
  const QMutexLocker lock(&m_mutex);
  const auto found = m_entries.find(name);
  return found != m_entries.end() && found->second.held;
}

QString CallSpool::holdFailure() const {
  const QMutexLocker lock(&m_mutex);
  return m_held > 0 ? m_holdFailure : QString();
}

bool CallSpool::takeWriteTurn(std::unique_ptr<QLockFile>& turn) const {
  QDir().mkpath(m_folder);
  turn = std::make_unique<QLockFile>(m_folder + QStringLiteral("/writing.lock"));
  // A process that died holding it leaves a stale lock, taken over at once
  // (its age alone never makes it stale).
  turn->setStaleLockTime(0);
  if (turn->tryLock(0)) return true;
  const bool heldElsewhere = turn->error() == QLockFile::LockFailedError;
  turn.reset();
  return !heldElsewhere;
}
