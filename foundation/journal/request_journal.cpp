#include "foundation/journal/request_journal.h"

#include "foundation/tables/catalogue_open.h"
#include "foundation/tables/table_catalogue.h"
#include "foundation/tables/table_layouts.h"
#include "platform/dbf/file_lock.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "platform/fs/path_case.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

namespace {

using namespace Qt::StringLiterals;

const QString kJournalTable = u"SLREQ.DBF"_s;
const QString kJournalLockFile = u"SLREQ.LCK"_s;

// RQ01 service, RQ02 document, RQ03 kind, RQ04 key, RQ05 amount, RQ06 state,
// RQ07 answer, RQ08 note, RQ09 opened, RQ10 last written, RQ11 the PC and
// process that wrote it last.
QList<dbf::FieldDef> journalFields() {
  return fieldList({"RQ01 C8", "RQ02 C60", "RQ03 C10", "RQ04 C80", "RQ05 N15", "RQ06 C1", "RQ07 C80", "RQ08 C80",
                    "RQ09 C19", "RQ10 C19", "RQ11 C40"});
}

QList<dbf::TagDef> journalTags() { return tagList({"RQ01=RQ01+RQ02", "RQ06=RQ01+RQ06"}); }

constexpr int kServiceWidth = 8;
constexpr int kDocumentWidth = 60;

JournalPointHook g_pointHook = nullptr;

QChar stateCode(RequestState state) {
  switch (state) {
    case RequestState::Sending: return u'S';
    case RequestState::Answered: return u'A';
    case RequestState::Closed: return u'C';
    case RequestState::Apart: return u'X';
  }
  return u'S';
}

RequestState stateOf(QStringView code) {
  if (code == u"A") return RequestState::Answered;
  if (code == u"C") return RequestState::Closed;
  if (code == u"X") return RequestState::Apart;
  return RequestState::Sending;  // a row whose state cannot be read is taken as open
}

QString padded(const QString& text, int width) { return text.leftJustified(width, u' ', true); }

QString now() { return QDateTime::currentDateTime().toString(u"yyyy.MM.dd HH:mm:ss"_s); }

QString writer() {
  return QSysInfo::machineHostName().left(30) + u':' + QString::number(QCoreApplication::applicationPid());
}

void openJournal(const QString& dataFolder, dbf::Table& table) {
  const QString path = fs::resolveCase(dataFolder + u'/' + kJournalTable);
  if (!QFileInfo::exists(path)) {
    try {
      dbf::Table::create(path, journalFields());
    } catch (const Failure&) {
      // Another PC may have created it meanwhile.
      if (!QFileInfo::exists(fs::resolveCase(path))) throw;
    }
  }
  openIndexedTable(table, dataFolder, kJournalTable, journalTags(), 1, true, false);
}

QString trimmed(const dbf::Table& table, QStringView field) { return table.text(field).trimmed(); }

JournalEntry entryAt(const dbf::Table& table) {
  JournalEntry entry;
  entry.request = {trimmed(table, u"RQ01"), trimmed(table, u"RQ02"), trimmed(table, u"RQ03"), trimmed(table, u"RQ04"),
                   qint64(table.number(u"RQ05"))};
  entry.state = stateOf(trimmed(table, u"RQ06"));
  entry.answer = trimmed(table, u"RQ07");
  entry.note = trimmed(table, u"RQ08");
  entry.row = table.recNo();
  return entry;
}

// FNV-1a: a stable offset for the same document on every PC and in every run.
quint32 documentHash(const QString& service, const QString& document) {
  quint32 hash = 2166136261u;
  for (const char byte : (service + u'|' + document).toUtf8()) {
    hash ^= quint8(byte);
    hash *= 16777619u;
  }
  return hash;
}

}  // namespace

void setJournalPointHook(JournalPointHook hook) { g_pointHook = hook; }

void reachJournalPoint(const QString& point) {
  if (g_pointHook) g_pointHook(point);
}

QString heldElsewhereNote() { return u"다른 PC에서 처리 중이라 건너뜀"_s; }

RequestJournal::RequestJournal(const QString& dataFolder) : m_dataFolder(dataFolder) {
  dbf::Table table;
  openJournal(m_dataFolder, table);
}

std::optional<JournalEntry> RequestJournal::last(const QString& service, const QString& document) {
  dbf::Table table;
  openJournal(m_dataFolder, table);
  table.setOrder(table.orderOf(u"RQ01"));
  const QString key = padded(service, kServiceWidth) + padded(document, kDocumentWidth);
  if (!table.seek(key)) return std::nullopt;
  std::optional<JournalEntry> last;
  table.walk([&] {
    if (trimmed(table, u"RQ01") != service || trimmed(table, u"RQ02") != document) return false;
    last = entryAt(table);
    return true;
  });
  return last;
}

QList<JournalEntry> RequestJournal::unsettled(const QString& service) {
  dbf::Table table;
  openJournal(m_dataFolder, table);
  QList<JournalEntry> open;
  QList<JournalEntry> apart;
  table.setOrder(0);
  table.goTop();
  table.walk([&] {
    if (trimmed(table, u"RQ01") != service) return true;
    JournalEntry entry = entryAt(table);
    if (entry.state == RequestState::Apart)
      apart.append(entry);
    else if (!entry.isSettled())
      open.append(entry);
    return true;
  });
  return open + apart;
}

JournalEntry RequestJournal::open(const JournalRequest& request) {
  if (request.document.size() > kDocumentWidth)
    throw Failure(Failure::Kind::InvalidArgument, kJournalTable + u": "_s + request.document);
  dbf::Table table;
  openJournal(m_dataFolder, table);
  table.append();
  table.setText(u"RQ01", request.service);
  table.setText(u"RQ02", request.document);
  table.setText(u"RQ03", request.kind);
  table.setText(u"RQ04", request.key);
  table.setNumber(u"RQ05", double(request.amount));
  table.setText(u"RQ06", QString(stateCode(RequestState::Sending)));
  table.setText(u"RQ09", now());
  table.setText(u"RQ10", now());
  table.setText(u"RQ11", writer());
  table.unlockRecord();
  table.commit();
  JournalEntry entry{request, RequestState::Sending, {}, {}, table.recNo()};
  reached(entry, "row");
  return entry;
}

void RequestJournal::write(JournalEntry& entry, RequestState state, const QString& answer, const QString& note) {
  dbf::Table table;
  openJournal(m_dataFolder, table);
  table.go(entry.row);
  table.lockRecord();
  table.setText(u"RQ06", QString(stateCode(state)));
  table.setText(u"RQ07", answer);
  table.setText(u"RQ08", note);
  table.setText(u"RQ10", now());
  table.setText(u"RQ11", writer());
  table.unlockRecord();
  table.commit();
  entry.state = state;
  entry.answer = answer;
  entry.note = note;
}

void RequestJournal::answer(JournalEntry& entry, const QString& answer) {
  write(entry, RequestState::Answered, answer, {});
  reached(entry, "answer");
}

void RequestJournal::close(JournalEntry& entry, const QString& outcome) {
  write(entry, RequestState::Closed, entry.answer.isEmpty() ? outcome : entry.answer, outcome);
}

void RequestJournal::leaveOpen(JournalEntry& entry, const QString& note) {
  write(entry, RequestState::Sending, entry.answer, note);
}

void RequestJournal::setApart(JournalEntry& entry, const QString& reason) {
  write(entry, RequestState::Apart, entry.answer, reason);
}

void RequestJournal::reached(const JournalEntry& entry, const char* step) const {
  reachJournalPoint(entry.request.service + u'.' + entry.request.kind + u'.' + QString::fromLatin1(step));
}

DocumentLock::DocumentLock(const QString& dataFolder, const QString& service, const QString& document)
    : m_file(fs::resolveCase(dataFolder + u'/' + kJournalLockFile)),
      m_offset(qint64(documentHash(service, document))) {
  if (!m_file.open(QIODevice::ReadWrite))
    throw Failure(Failure::Kind::IoError, m_file.fileName() + u": "_s + m_file.errorString());
  m_held = dbf::lock::tryLock(m_file.handle(), m_offset, 1, dbf::lock::Mode::Write);
}

DocumentLock::~DocumentLock() {
  if (m_held) dbf::lock::unlock(m_file.handle(), m_offset, 1);
}
