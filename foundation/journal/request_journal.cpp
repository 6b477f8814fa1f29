#include "foundation/journal/request_journal.h"

#include "foundation/journal/document_marks.h"
#include "foundation/journal/folder_identity.h"
#include "foundation/journal/sent_under.h"
#include "foundation/journal/journal_check.h"
#include "foundation/journal/journal_seal.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/tables/table_catalogue.h"
#include "foundation/tables/table_layouts.h"
#include "platform/dbf/file_lock.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "platform/fs/path_case.h"
#include "platform/fs/record_file.h"
#include "platform/text/cp949.h"

#include <QCryptographicHash>
#include <QMap>
#include <QRegularExpression>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QFileInfo>
#include <QSysInfo>

#include <algorithm>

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

// The states of rows not closed, as the tag RQ06 finds them.
const QList<RequestState> kOpenStates = {RequestState::Opened, RequestState::Sending, RequestState::Answered,
                                         RequestState::Finishing, RequestState::Apart};

// The services whose rows the journal holds.
const QStringList kServices = {u"CARD"_s, u"CASH"_s, u"ETAX"_s, u"VIRT"_s, u"BANK"_s};

constexpr int kKeyWidth = 80;
// Between a request's key and what it went out under, in RQ04: a letter
// no key holds.
const QString kUnderMark = u"^"_s;

QString storedKey(const JournalRequest& request) {
  return request.under.isEmpty() ? request.key : request.key + kUnderMark + request.under;
}

QString padded(const QString& text, int width) { return text.leftJustified(width, u' ', true); }

QString now() { return QDateTime::currentDateTime().toString(u"yyyy.MM.dd HH:mm:ss"_s); }

QString writer() {
  return QSysInfo::machineHostName().left(30) + u':' + QString::number(QCoreApplication::applicationPid());
}

QString journalPath(const QString& dataFolder) { return fs::resolveCase(dataFolder + u'/' + kJournalTable); }

// Makes the journal where there is none, sealed first, empty, so that its
// first rows are sealed as they are written.
void createJournal(const QString& dataFolder) {
  startJournalSeal(dataFolder);
  try {
    dbf::Table::create(journalPath(dataFolder), journalFields());
  } catch (const Failure&) {
    // Another PC may have created it meanwhile.
    if (!QFileInfo::exists(journalPath(dataFolder))) throw;
  }
}

// Opens the journal, making it where there is none; a journal gone while
// its seal vouched for rows stops whatever opens it: its rows said what
// went out, and only a person begins it anew (beginJournalAnew).
void openJournal(const QString& dataFolder, dbf::Table& table) {
  // Never read through a link (another folder's journal) nor a pipe, which
  // would hold the run.
  if (!fs::isRegularOrMissing(journalPath(dataFolder)))
    throw Failure(Failure::Kind::IoError, journalPath(dataFolder) +
                                              u": 요청 기록이 일반 파일이 아닙니다 (링크, 파이프 또는 폴더)"_s);
  if (!QFileInfo::exists(journalPath(dataFolder))) {
    if (const SealReading lost = readSealOfAMissingJournal(dataFolder); lost.doubt != SealDoubt::None)
      throwJournalMismatch({{lost.why}, lost.doubt});
    createJournal(dataFolder);
  }
  openIndexedTable(table, dataFolder, kJournalTable, journalTags(), 1, true, false);
}

QString trimmed(const dbf::Table& table, QStringView field) { return table.text(field).trimmed(); }

// A row keeps what it went out under whole, or by its code (sent_under.h)
// where its key leaves no room: it reads as the identity.
QString identityOfCode(const QString& dataFolder, const QString& service, const QString& under) {
  if (!under.startsWith(u'@')) return under;
  return sentUnderOf(dataFolder, service, under).value_or(under);
}

JournalEntry entryAt(const dbf::Table& table) {
  JournalEntry entry;
  const QString key = trimmed(table, u"RQ04");
  const qsizetype under = key.lastIndexOf(kUnderMark);
  const QString service = trimmed(table, u"RQ01");
  entry.keptUnder = under < 0 ? QString() : key.mid(under + kUnderMark.size());
  entry.request = {service, trimmed(table, u"RQ02"), trimmed(table, u"RQ03"),
                   under < 0 ? key : key.left(under), qint64(table.number(u"RQ05")),
                   identityOfCode(table.folder(), service, entry.keptUnder)};
  entry.state = requestStateOf(trimmed(table, u"RQ06"));
  entry.answer = trimmed(table, u"RQ07");
  entry.note = trimmed(table, u"RQ08");
  entry.opened = trimmed(table, u"RQ09");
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

constexpr int kNoteWidth = 80;

// The plan an addition keeps at the end of the row's note before its write:
// "+<place>:<total before>><total after>@<trace read before>" (a plan of
// an earlier version has no "@").
const QRegularExpression& planAtEnd() {
  static const QRegularExpression kPlan(u"(^| )(\\+[^ :]+:-?\\d+>-?\\d+(@\\S*)?)$"_s);
  return kPlan;
}

QString planNote(const QString& place, qint64 before, qint64 after, const QString& read) {
  return u'+' + place + u':' + QString::number(before) + u'>' + QString::number(after) + u'@' + read;
}

struct Plan {
  qint64 before = 0;
  std::optional<QString> read;  // the trace the total kept before; none in a plan of an earlier version
};

std::optional<Plan> planOf(const QString& note, const QString& place) {
  const QString prefix = u'+' + place + u':';
  const qsizetype at = note.indexOf(prefix);
  if (at < 0) return std::nullopt;
  const QString plan = note.mid(at + prefix.size()).section(u' ', 0, 0);
  const qsizetype readAt = plan.indexOf(u'@');
  const QStringList totals = plan.left(readAt).split(u'>');
  Plan parsed;
  bool beforeOk = false, afterOk = false;
  parsed.before = totals.value(0).toLongLong(&beforeOk);
  totals.value(1).toLongLong(&afterOk);
  if (totals.size() != 2 || !beforeOk || !afterOk) return std::nullopt;
  if (readAt >= 0) parsed.read = plan.mid(readAt + 1);
  return parsed;
}

// note, followed by the plan kept in was when note holds none: a plan stays
// with its row whatever note follows (the bookings after it find their way
// back through it), the note cut to leave it room.
QString keepingPlan(const QString& note, const QString& was) {
  const QRegularExpressionMatch kept = planAtEnd().match(was);
  if (!kept.hasMatch() || planAtEnd().match(note).hasMatch()) return note;
  const QString plan = kept.captured(2);
  const QString cut = cp949::cutToWidth(note.trimmed(), kNoteWidth - int(plan.size()) - 1).trimmed();
  return cut.isEmpty() ? plan : cut + u' ' + plan;
}

// The row a trace names (additionTrace), or 0.
qint64 rowOfTrace(const QString& trace) {
  bool ok = false;
  const qint64 row = trace.mid(1).chopped(2).toLongLong(&ok, 36);
  return trace.startsWith(u'~') && trace.size() > 3 && ok ? row : 0;
}

}  // namespace

QString JournalEntry::readableNote() const { return QString(note).remove(planAtEnd()); }

QChar requestStateCode(RequestState state) {
  switch (state) {
    case RequestState::Opened: return u'O';
    case RequestState::Sending: return u'S';
    case RequestState::Answered: return u'A';
    case RequestState::Finishing: return u'F';
    case RequestState::Closed: return u'C';
    case RequestState::Apart: return u'X';
  }
  return u'S';
}

RequestState requestStateOf(QStringView code) {
  for (const RequestState state : {RequestState::Opened, RequestState::Sending, RequestState::Answered,
                                   RequestState::Finishing, RequestState::Closed, RequestState::Apart})
    if (code == QString(requestStateCode(state))) return state;
  return RequestState::Sending;
}

bool requestJournalExists(const QString& dataFolder) { return QFileInfo::exists(journalPath(dataFolder)); }

void setJournalPointHook(JournalPointHook hook) { g_pointHook = hook; }

void reachJournalPoint(const QString& point) {
  if (g_pointHook) g_pointHook(point);
}

QString heldElsewhereNote() { return u"다른 PC에서 처리 중이라 건너뜀"_s; }

QString journalFingerprint(const JournalEntry& entry) {
  JournalRequest kept = entry.request;
  if (!entry.keptUnder.isEmpty()) kept.under = entry.keptUnder;
  const QString identity = QStringList{QString::number(entry.row), entry.request.service, entry.request.document,
                                       entry.request.kind, storedKey(kept), entry.opened}
                               .join(u'|');
  quint32 hash = 2166136261u;
  for (const char byte : identity.toUtf8()) {
    hash ^= quint8(byte);
    hash *= 16777619u;
  }
  return QString::number(hash, 36).toUpper().rightJustified(7, u'0');
}

QString requestServiceWord(const QString& service) {
  if (service == u"CARD") return u"카드"_s;
  if (service == u"CASH") return u"현금영수증"_s;
  if (service == u"ETAX") return u"전자세금"_s;
  if (service == u"VIRT") return u"가상계좌"_s;
  if (service == u"BANK") return u"CMS계좌"_s;
  return service;
}

QString requestKindWord(const QString& service, const QString& kind) {
  if (kind == u"charge") return u"결제"_s;
  if (kind == u"cancel") return u"취소"_s;
  if (kind == u"issue") return service == u"VIRT" ? u"발급"_s : u"발행"_s;
  if (kind == u"register") return u"등록"_s;
  if (kind == u"update") return u"수정"_s;
  if (kind == u"delete") return service == u"ETAX" ? u"연동취소"_s : u"삭제"_s;
  if (kind == u"attach") return u"명세서 첨부"_s;
  return kind;
}

QString requestWords(const JournalRequest& request) {
  return documentLabel(request.document) + u' ' + requestServiceWord(request.service) + u' ' +
         requestKindWord(request.service, request.kind);
}

namespace {

// A value longer than this is kept as a fingerprint of itself.
constexpr int kLongValue = 10;

// The fingerprint of a long value of part name: 128 bits of the SHA-256 of
// both, in base 32 (26 letters or digits). Whose a document is may turn on
// it (the supplier an invoice named): no text can be made to match it.
QString longValueFingerprint(const QString& name, const QString& value) {
  static const char kBase32[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
  constexpr int kBytes = 16;
  const QByteArray digest =
      QCryptographicHash::hash((name + u'|' + value).toUtf8(), QCryptographicHash::Sha256).left(kBytes);
  QString text;
  quint32 buffer = 0;
  int bits = 0;
  for (const char byte : digest) {
    buffer = (buffer << 8) | quint8(byte);
    for (bits += 8; bits >= 5; bits -= 5) text += QChar::fromLatin1(kBase32[(buffer >> (bits - 5)) & 31]);
  }
  if (bits > 0) text += QChar::fromLatin1(kBase32[(buffer << (5 - bits)) & 31]);
  return text;
}

// The fingerprint an earlier version kept of a long value (32 bits): read
// for the rows and lists it made, never made again.
QString earlierLongValueFingerprint(const QString& name, const QString& value) {
  return QString::number(documentHash(name, value), 36).toUpper();
}

}  // namespace

QString requestIdentity(const QList<std::pair<QString, QString>>& parts) {
  QStringList named;
  for (const auto& [name, value] : parts)
    named.append(name + u'=' + (value.size() > kLongValue ? longValueFingerprint(name, value) : value));
  return named.join(u';');
}

bool partStandsFor(const QString& name, const QString& kept, const QString& value) {
  if (value.size() <= kLongValue) return kept == value;
  return kept == longValueFingerprint(name, value) || kept == earlierLongValueFingerprint(name, value);
}

QString identityChange(const QString& went, const QString& now) {
  if (went.isEmpty() || went == now) return {};
  const auto parts = [](const QString& identity) {
    QMap<QString, QString> values;
    for (const QString& part : identity.split(u';', Qt::SkipEmptyParts)) values.insert(part.section(u'=', 0, 0), part.section(u'=', 1));
    return values;
  };
  const QMap<QString, QString> before = parts(went), after = parts(now);
  // The parts a request is asked, withdrawn and cancelled under, as people
  // know them: the supplier an invoice named (C) is none of them, and a
  // change of it stops nothing (an update and a reprint name it from the
  // list). A part kept as a fingerprint is only said to have changed.
  static const QMap<QString, QString> kNames = {{u"N"_s, u"사업자번호"_s},   {u"J"_s, u"종사업장번호"_s},
                                                {u"M"_s, u"가맹점번호"_s},   {u"U"_s, u"사용자 아이디"_s},
                                                {u"H"_s, u"서비스 주소"_s}};
  QStringList changes;
  for (auto it = before.cbegin(); it != before.cend(); ++it) {
    // A part the identity of now does not name is one an earlier version
    // kept (the service's address as written): it is not held against it.
    if (!kNames.contains(it.key()) || !after.contains(it.key()) || after.value(it.key()) == it.value()) continue;
    // A host an earlier version kept by its address is held against the
    // host by the call that goes to it (namesSameHost).
    if (it.key() == u"H" && (isEarlierHostPart(it.value()) || isEarlierHostPart(after.value(it.key())))) continue;
    // Numbers are kept as they are; an ID or a host may be a fingerprint.
    const bool shown = it.key() == u"N" || it.key() == u"J" || it.key() == u"M";
    changes.append(kNames[it.key()] + (shown ? u' ' + it.value() + u" \u2192 "_s + after.value(it.key(), u"(없음)"_s)
                                             : u" 바뀜"_s));
  }
  return changes.join(u", "_s);
}

QString journalRowMark(const JournalEntry& entry) { return u'#' + journalFingerprint(entry).right(4); }

QString additionTrace(const JournalEntry& entry) {
  return u'~' + QString::number(entry.row, 36).toUpper() + journalFingerprint(entry).right(2);
}

RequestJournal::RequestJournal(const QString& dataFolder, Check check) : m_dataFolder(dataFolder) {
  if (check == Check::Documents) {
    const JournalCheck checked = checkJournalAgainstDocuments(m_dataFolder);
    if (!checked.ok()) throwJournalMismatch(checked);
  }
  dbf::Table table;
  openJournal(m_dataFolder, table);
  m_trustedFrom = journalTrustedFrom(m_dataFolder);
}

qint64 RequestJournal::rowCount() {
  dbf::Table table;
  openJournal(m_dataFolder, table);
  return table.recordCount();
}

std::optional<JournalEntry> RequestJournal::at(qint64 row) {
  dbf::Table table;
  openJournal(m_dataFolder, table);
  if (row < 1 || row > table.recordCount()) return std::nullopt;
  table.go(row);
  return entryAt(table);
}

std::optional<JournalEntry> RequestJournal::last(const QString& service, const QString& document,
                                                 const QStringList& kinds) {
  dbf::Table table;
  openJournal(m_dataFolder, table);
  table.setOrder(table.orderOf(u"RQ01"));
  const QString key = padded(service, kServiceWidth) + padded(document, kDocumentWidth);
  if (!table.seek(key)) return std::nullopt;
  std::optional<JournalEntry> last;
  table.walk([&] {
    if (trimmed(table, u"RQ01") != service || trimmed(table, u"RQ02") != document) return false;
    if (kinds.isEmpty() || kinds.contains(trimmed(table, u"RQ03"))) last = entryAt(table);
    return true;
  });
  return last;
}

QList<JournalEntry> RequestJournal::rowsOf(const QString& service, const QString& document) {
  dbf::Table table;
  openJournal(m_dataFolder, table);
  table.setOrder(table.orderOf(u"RQ01"));
  const QString key = padded(service, kServiceWidth) + padded(document, kDocumentWidth);
  QList<JournalEntry> rows;
  if (!table.seek(key)) return rows;
  table.walk([&] {
    if (trimmed(table, u"RQ01") != service || trimmed(table, u"RQ02") != document) return false;
    rows.append(entryAt(table));
    return true;
  });
  return rows;
}

QList<JournalEntry> RequestJournal::all(const QString& service) {
  dbf::Table table;
  openJournal(m_dataFolder, table);
  table.setOrder(table.orderOf(u"RQ01"));
  QList<JournalEntry> rows;
  if (!table.seek(padded(service, kServiceWidth))) return rows;
  table.walk([&] {
    if (trimmed(table, u"RQ01") != service) return false;
    rows.append(entryAt(table));
    return true;
  });
  return rows;
}

QList<std::pair<QString, QString>> RequestJournal::identities(qint64 after) {
  dbf::Table table;
  openJournal(m_dataFolder, table);
  QList<std::pair<QString, QString>> found;
  table.setOrder(0);
  for (table.go(after + 1); !table.eof() && table.recNo() > after; table.skip()) {
    const JournalEntry entry = entryAt(table);
    const std::pair<QString, QString> identity{entry.request.service, entry.request.under};
    if (!identity.second.isEmpty() && !found.contains(identity)) found.append(identity);
  }
  return found;
}

QList<JournalEntry> RequestJournal::since(const QString& service, qint64 after) {
  dbf::Table table;
  openJournal(m_dataFolder, table);
  QList<JournalEntry> rows;
  table.setOrder(0);
  for (table.go(after + 1); !table.eof() && table.recNo() > after; table.skip())
    if (trimmed(table, u"RQ01") == service) rows.append(entryAt(table));
  return rows;
}

QStringList RequestJournal::keys(const QString& service) {
  dbf::Table table;
  openJournal(m_dataFolder, table);
  table.setOrder(table.orderOf(u"RQ01"));
  QStringList found;
  if (!table.seek(padded(service, kServiceWidth))) return found;
  table.walk([&] {
    if (trimmed(table, u"RQ01") != service) return false;
    found.append(trimmed(table, u"RQ04").section(kUnderMark, 0, 0));
    return true;
  });
  return found;
}

QList<JournalEntry> RequestJournal::unsettled(const QString& service) {
  dbf::Table table;
  openJournal(m_dataFolder, table);
  table.setOrder(table.orderOf(u"RQ06"));
  QList<JournalEntry> open;
  QList<JournalEntry> apart;
  for (const RequestState state : kOpenStates) {
    const QString key = padded(service, kServiceWidth) + requestStateCode(state);
    if (!table.seek(key)) continue;
    table.walk([&] {
      if (trimmed(table, u"RQ01") != service || requestStateOf(trimmed(table, u"RQ06")) != state) return false;
      (state == RequestState::Apart ? apart : open).append(entryAt(table));
      return true;
    });
  }
  const auto byRow = [](const JournalEntry& a, const JournalEntry& b) { return a.row < b.row; };
  std::sort(open.begin(), open.end(), byRow);
  std::sort(apart.begin(), apart.end(), byRow);
  return open + apart;
}

void RequestJournal::sendUnder(const QString& service, const QString& identity) {
  const QString host = identityPart(identity, u"H"_s);
  const std::optional<FolderIdentity> folder = readFolderIdentity(m_dataFolder);
  QStringList changed;
  bool hostChanged = false;
  for (const JournalEntry& entry : unsettled(service)) {
    // A host the administrator recorded as the same service is this one.
    QString went = entry.request.under;
    if (const QString wentHost = identityPart(went, u"H"_s);
        folder && wentHost != host && folder->sameServices.contains(SameService{service, wentHost, host}))
      went.replace(u"H="_s + wentHost, u"H="_s + host);
    if (const QString change = identityChange(went, identity); !change.isEmpty()) {
      changed.append(requestWords(entry.request) + u": "_s + change);
      hostChanged = hostChanged || identityPart(went, u"H"_s) != host;
    }
  }
  if (!changed.isEmpty())
    throw Failure(Failure::Kind::InvalidArgument,
                  u"정리되지 않은 요청을 보낸 뒤 사업자 정보가 바뀌어 작업하지 않습니다.\r\r"_s + changed.join(u'\r') +
                      u"\r\r요청을 보낼 때의 정보로 되돌려 정리한 뒤 바꾸세요."_s +
                      (hostChanged ? u"\r서비스 주소를 같은 서비스의 새 주소로 적은 것이면 관리자가 '송신 요청 정리' 화면(환경정보 "
                                     u"메뉴)의\r같은 서비스[F8]로 한 번 기록하면 그 주소로 정리합니다."_s
                                   : QString()));
  m_identities.insert(service, identity);
}

QList<JournalEntry> RequestJournal::unsettled() {
  QList<JournalEntry> all;
  for (const QString& service : kServices) all += unsettled(service);
  return all;
}

JournalEntry RequestJournal::open(const JournalRequest& request) {
  if (request.document.size() > kDocumentWidth)
    throw Failure(Failure::Kind::InvalidArgument, kJournalTable + u": "_s + request.document);
  JournalRequest stamped = request;
  if (stamped.under.isEmpty()) stamped.under = m_identities.value(request.service);
  // What the row goes out under is the folder's before the row is: a
  // journal whose rows went out under identities the folder never did is
  // another office's (journal_check.h). A folder without its name yet
  // begins its list when a vouch gives it one.
  if (!stamped.under.isEmpty() && readFolderIdentity(m_dataFolder))
    noteWentOutUnder(m_dataFolder, request.service, stamped.under);
  // The row keeps the identity whole; a key that leaves it no room keeps
  // its code, which the folder's list holds it under. The field is counted
  // in bytes: a key holding a name would otherwise lose the identity's end.
  JournalRequest stored = stamped;
  const auto pastTheField = [&stored] { return cp949::byteWidth(storedKey(stored)) > kKeyWidth; };
  if (pastTheField()) stored.under = keepSentUnder(m_dataFolder, request.service, stamped.under);
  if (pastTheField())
    throw Failure(Failure::Kind::InvalidArgument, kJournalTable + u": "_s + storedKey(stored));
  closeSuperseded(request);
  dbf::Table table;
  openJournal(m_dataFolder, table);
  const QString opened = now();
  table.append();
  table.setText(u"RQ01", request.service);
  table.setText(u"RQ02", request.document);
  table.setText(u"RQ03", request.kind);
  table.setText(u"RQ04", storedKey(stored));
  table.setNumber(u"RQ05", double(request.amount));
  table.setText(u"RQ06", QString(requestStateCode(RequestState::Opened)));
  table.setText(u"RQ09", opened);
  table.setText(u"RQ10", opened);
  table.setText(u"RQ11", writer());
  table.unlockRecord();
  table.commit();
  JournalEntry entry{stamped, RequestState::Opened, {}, {}, opened, table.recNo(), stored.under};
  sealJournal(*this, entry);
  reached(entry, "row");
  return entry;
}

void RequestJournal::write(JournalEntry& entry, RequestState state, const QString& answer, const QString& note) {
  dbf::Table table;
  openJournal(m_dataFolder, table);
  table.go(entry.row);
  table.lockRecord();
  table.setText(u"RQ06", QString(requestStateCode(state)));
  table.setText(u"RQ07", answer);
  const QString kept = keepingPlan(note, entry.note);
  table.setText(u"RQ08", kept);
  table.setText(u"RQ10", now());
  table.setText(u"RQ11", writer());
  table.unlockRecord();
  table.commit();
  entry.state = state;
  entry.answer = answer;
  entry.note = kept;
}

bool RequestJournal::sending(JournalEntry& entry) {
  const QString mark = journalRowMark(entry);
  QString found;
  if (swapDocumentMark(m_dataFolder, entry.request.document, QString(), mark, &found) == MarkSwap::Other &&
      found != mark) {
    for (const JournalEntry& open : unsettled())
      if (journalRowMark(open) == found) {
        closeUnsent(entry, u"다른 요청이 진행 중이라 보내지 않음 ("_s + requestServiceWord(open.request.service) + u' ' +
                               requestKindWord(open.request.service, open.request.kind) + u')');
        return false;
      }
    throwJournalMismatch({{documentLabel(entry.request.document) + u": 문서의 진행 중인 요청 표시("_s + found +
                           u")가 요청 기록(SLREQ.DBF)에 없음"_s}});
  }
  reached(entry, "marked");
  write(entry, RequestState::Sending, entry.answer, {});
  return true;
}

bool RequestJournal::takeOverMark(JournalEntry& entry, const QString& found, bool wentOut) {
  if (swapDocumentMark(m_dataFolder, entry.request.document, found, journalRowMark(entry)) != MarkSwap::Done) {
    closeUnsent(entry, u"표시가 바뀌어 정리하지 않음"_s);
    return false;
  }
  reached(entry, "marked");
  if (wentOut) write(entry, RequestState::Sending, entry.answer, {});
  return true;
}

void RequestJournal::closeSuperseded(const JournalRequest& request) {
  dbf::Table table;
  openJournal(m_dataFolder, table);
  table.setOrder(table.orderOf(u"RQ01"));
  if (!table.seek(padded(request.service, kServiceWidth) + padded(request.document, kDocumentWidth))) return;
  QList<JournalEntry> unsent;
  table.walk([&] {
    if (trimmed(table, u"RQ01") != request.service || trimmed(table, u"RQ02") != request.document) return false;
    // A run opens the rows of a batch before it sends them: only those of
    // another run are left behind.
    if (requestStateOf(trimmed(table, u"RQ06")) == RequestState::Opened && trimmed(table, u"RQ11") != writer())
      unsent.append(entryAt(table));
    return true;
  });
  for (JournalEntry& entry : unsent) closeUnsent(entry, u"보내지 않음 (뒤의 요청이 대신함)"_s);
}

void RequestJournal::unmark(const JournalEntry& entry) {
  // A document that carries no mark, or another's, is left as it is.
  swapDocumentMark(m_dataFolder, entry.request.document, journalRowMark(entry), QString());
}

void RequestJournal::answer(JournalEntry& entry, const QString& answer) {
  write(entry, RequestState::Answered, answer, {});
  reached(entry, "answer");
}

void RequestJournal::book(JournalEntry& entry, const QList<BookingPlace>& places, const QString& outcome) {
  if (entry.state != RequestState::Finishing) write(entry, RequestState::Finishing, entry.answer, entry.note);
  for (const BookingPlace& place : places) {
    if (!place.holds()) place.write();
    reached(entry, place.name.toLatin1().constData());
  }
  reached(entry, "booked");
  unmark(entry);
  write(entry, RequestState::Closed, entry.answer, outcome);
}

void RequestJournal::bookAgain(JournalEntry& entry, const QList<BookingPlace>& places) {
  for (const BookingPlace& place : places) {
    if (!place.holds()) place.write();
    reached(entry, place.name.toLatin1().constData());
  }
}

void RequestJournal::beginBooking(JournalEntry& entry) {
  if (entry.state != RequestState::Finishing) write(entry, RequestState::Finishing, entry.answer, entry.note);
}

void RequestJournal::closeUnsent(JournalEntry& entry, const QString& note) {
  // The document's mark goes under Finishing: a run stopped between the two
  // finds a row that may have lost its mark.
  if (entry.state != RequestState::Opened && entry.state != RequestState::Finishing)
    write(entry, RequestState::Finishing, entry.answer, entry.note);
  unmark(entry);
  write(entry, RequestState::Closed, entry.answer, note);
}

void RequestJournal::settleByHand(JournalEntry& entry, bool done, const QString& who) {
  const QString decision = (done ? u"처리됨"_s : u"처리안됨"_s);
  write(entry, RequestState::Finishing, entry.answer.isEmpty() ? u"수동:"_s + decision : entry.answer, entry.note);
  unmark(entry);
  write(entry, RequestState::Closed, entry.answer,
        u"수동정리 "_s + decision + u" - "_s + who + u' ' + QDateTime::currentDateTime().toString(u"yyyy.MM.dd HH:mm"_s));
}

void RequestJournal::leaveOpen(JournalEntry& entry, const QString& note) {
  write(entry, entry.state == RequestState::Opened ? RequestState::Sending : entry.state, entry.answer, note);
}

void RequestJournal::setApart(JournalEntry& entry, const QString& reason) {
  write(entry, RequestState::Apart, entry.answer, reason);
}

BookingPlace RequestJournal::addition(JournalEntry& entry, const QString& name, qint64 amount,
                                      std::function<std::optional<RunningTotal>()> read,
                                      std::function<void(const TotalChange& change)> change) {
  const auto holds = [this, &entry, name, amount, read] {
    if (amount == 0) return true;
    const std::optional<RunningTotal> now = read();
    if (!now) return true;
    if (now->trace == additionTrace(entry)) return true;
    // The plan is kept before the write: without it nothing was written.
    const std::optional<Plan> plan = planOf(entry.note, name);
    if (!plan) return false;
    // A plan of an earlier version, whose write left no trace: the total
    // left the value it was planned from.
    if (!plan->read) return now->total != plan->before;
    return addedBefore(entry, name, now->trace);
  };
  const auto writeTotal = [this, &entry, name, amount, change] {
    change([&](const RunningTotal& now) {
      const RunningTotal next{now.total + amount, additionTrace(entry)};
      write(entry, entry.state, entry.answer, planNote(name, now.total, next.total, now.trace));
      reached(entry, (name + u".planned"_s).toLatin1().constData());
      return next;
    });
  };
  return {name, holds, writeTotal};
}

bool RequestJournal::addedBefore(const JournalEntry& entry, const QString& name, const QString& found) {
  const QString ours = additionTrace(entry);
  dbf::Table table;
  openJournal(m_dataFolder, table);
  // Each step goes back to the booking that wrote the total before; a
  // journal that leads round in a circle ends the walk after as many steps
  // as it has rows.
  QString trace = found;
  for (qint64 steps = table.recordCount(); steps >= 0 && !trace.isEmpty(); --steps) {
    if (trace == ours) return true;
    const qint64 row = rowOfTrace(trace);
    if (row < 1 || row > table.recordCount()) return false;
    table.go(row);
    const JournalEntry added = entryAt(table);
    const std::optional<Plan> plan = planOf(added.note, name);
    // A trace of another journal (its row here another request), or a
    // plan of an earlier version: the walk can go no further back.
    if (additionTrace(added) != trace || !plan || !plan->read) return false;
    trace = *plan->read;
  }
  return false;
}

void RequestJournal::reached(const JournalEntry& entry, const char* step) const {
  reachJournalPoint(entry.request.service + u'.' + entry.request.kind + u'.' + QString::fromLatin1(step));
}

QStringList wholeIdentitiesInJournal(const QString& dataFolder, const QString& service) {
  QStringList found;
  if (!requestJournalExists(dataFolder)) return found;
  dbf::Table table;
  openJournal(dataFolder, table);
  table.setOrder(table.orderOf(u"RQ01"));
  if (!table.seek(padded(service, kServiceWidth))) return found;
  const qint64 trustedFrom = journalTrustedFrom(dataFolder);
  // Read as the row keeps it: a code is never resolved here (resolving one
  // reads this list).
  table.walk([&] {
    if (trimmed(table, u"RQ01") != service) return false;
    const QString key = trimmed(table, u"RQ04");
    const qsizetype under = key.lastIndexOf(kUnderMark);
    const QString identity = under < 0 ? QString() : key.mid(under + kUnderMark.size());
    if (table.recNo() >= trustedFrom && !identity.isEmpty() && !identity.startsWith(u'@') && !found.contains(identity))
      found.append(identity);
    return true;
  });
  return found;
}

void beginJournalAnew(const QString& dataFolder) {
  if (!QFileInfo::exists(journalPath(dataFolder))) createJournal(dataFolder);
}

DocumentLock::DocumentLock(const QString& dataFolder, const QString& service, const QString& document)
    : m_file(fs::resolveCase(dataFolder + u'/' + kJournalLockFile)),
      m_offset(qint64(documentHash(service, document))) {
  if (!m_file.open(QIODevice::ReadWrite))
    throw Failure(Failure::Kind::IoError, m_file.fileName() + u": "_s + m_file.errorString());
  m_held = dbf::lock::tryLock(m_file.handle(), m_offset, 1, dbf::lock::Mode::Write);
}

DocumentLock::DocumentLock(const QString& dataFolder, const QString& service, const QString& document,
                           std::chrono::milliseconds wait)
    : DocumentLock(dataFolder, service, document) {
  QElapsedTimer waited;
  waited.start();
  while (!m_held && waited.elapsed() < wait.count()) {
    QThread::msleep(20);
    m_held = dbf::lock::tryLock(m_file.handle(), m_offset, 1, dbf::lock::Mode::Write);
  }
}

DocumentLock::~DocumentLock() {
  if (m_held) dbf::lock::unlock(m_file.handle(), m_offset, 1);
}
