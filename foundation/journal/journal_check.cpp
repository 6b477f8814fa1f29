#include "foundation/journal/journal_check.h"

#include "foundation/journal/document_marks.h"
#include "foundation/journal/request_journal.h"
#include "platform/failure.h"
#include "platform/fs/path_case.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <sys/stat.h>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

using namespace Qt::StringLiterals;

const QString kSealFile = u"SLREQ.CHK"_s;

// The seal: the journal file it was written beside, the rows the journal
// held when it was sealed last, the fingerprint of the last of them, and
// the first row the seal vouches for (the rows before it were in the
// journal when a seal did not vouch for them, and are not trusted).
struct Seal {
  QString journal;
  qint64 count = 0;
  QString fingerprint;
  qint64 trustedFrom = 1;
};

QString sealPath(const QString& dataFolder) { return fs::resolveCase(dataFolder + u'/' + kSealFile); }
QString journalPath(const QString& dataFolder) { return fs::resolveCase(dataFolder + u"/SLREQ.DBF"_s); }

// The journal file itself, as no copy of it carries: its file number on
// the share (the same on every PC that opens it there). A journal copied
// in from another folder, another office's or this one's from an archive,
// is another file, and its seal vouches for nothing here. Empty when the
// journal is missing.
QString journalFileIdentity(const QString& dataFolder) {
  struct stat status {};
  if (::stat(QFile::encodeName(journalPath(dataFolder)).constData(), &status) != 0) return {};
  return u'@' + QString::number(quint64(status.st_ino), 36).toUpper();
}

// "@<journal file> <count> <fingerprint> [<first row trusted>]"; a seal
// that names no journal file vouches for none.
std::optional<Seal> readSeal(const QString& dataFolder) {
  QFile file(sealPath(dataFolder));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QStringList parts = QString::fromLatin1(file.read(80)).trimmed().split(u' ');
  bool ok = false, fromOk = true;
  const qint64 count = parts.value(1).toLongLong(&ok);
  const qint64 trustedFrom = parts.size() > 3 ? parts[3].toLongLong(&fromOk) : 1;
  if (parts.size() < 3 || parts.size() > 4 || !parts[0].startsWith(u'@') || !ok || !fromOk) return std::nullopt;
  return Seal{parts[0], count, parts[2], trustedFrom};
}

void writeSeal(const QString& dataFolder, const Seal& seal) {
  QSaveFile file(sealPath(dataFolder));
  if (!file.open(QIODevice::WriteOnly)) throw Failure(Failure::Kind::IoError, file.fileName() + u": "_s + file.errorString());
  QString text = journalFileIdentity(dataFolder) + u' ' + QString::number(seal.count) + u' ' + seal.fingerprint;
  if (seal.trustedFrom > 1) text += u' ' + QString::number(seal.trustedFrom);
  file.write((text + u"\r\n"_s).toLatin1());
  if (!file.commit()) throw Failure(Failure::Kind::IoError, file.fileName() + u": "_s + file.errorString());
}

bool journalExists(const QString& dataFolder) { return QFileInfo::exists(journalPath(dataFolder)); }

// The states a row's document may be found in: with the row's mark, with
// none, or with either.
bool markAgrees(RequestState state, const QString& found, const QString& own) {
  switch (state) {
    case RequestState::Sending:
    case RequestState::Answered:
      return found == own;
    case RequestState::Opened:
    case RequestState::Finishing:
    case RequestState::Apart:
      return found.isEmpty() || found == own;
    case RequestState::Closed:
      break;
  }
  return true;
}

// A row as the office names it beside its document: the service and what
// it asks, never its raw key.
QString describe(const JournalEntry& entry) {
  return requestServiceWord(entry.request.service) + u' ' +
         requestKindWord(entry.request.service, entry.request.kind);
}

// What is wrong with an open row the seal does not vouch for, whose
// document (found, of a kind that keeps marks) carries found: a row that
// may have gone out is trusted only with its document's mark. A row never
// sent (Opened) is closed as unsent whatever it says.
QString untrustedRow(const JournalEntry& entry, const QString& found) {
  if (entry.state == RequestState::Opened || found == journalRowMark(entry)) return {};
  return documentLabel(entry.request.document) + u": 요청 기록의 진행 중인 요청("_s + describe(entry) +
         u")이 봉인(SLREQ.CHK)에도 문서의 표시에도 없음"_s;
}

}  // namespace

void sealJournal(const QString& dataFolder, qint64 count, const QString& fingerprint) {
  const std::optional<Seal> seal = readSeal(dataFolder);
  // A seal of another journal file, or none past the journal's first row,
  // is left for the check to write anew: sealing here would vouch for rows
  // nobody held against the documents.
  if (seal ? seal->journal != journalFileIdentity(dataFolder) || seal->count > count : count != 1) return;
  writeSeal(dataFolder, {{}, count, fingerprint, seal ? seal->trustedFrom : 1});
}

qint64 journalTrustedFrom(const QString& dataFolder) {
  const std::optional<Seal> seal = readSeal(dataFolder);
  if (!seal) return 1;
  return seal->journal == journalFileIdentity(dataFolder) ? seal->trustedFrom : std::numeric_limits<qint64>::max();
}

JournalCheck checkJournalAgainstDocuments(const QString& dataFolder) {
  JournalCheck check;
  const std::optional<Seal> seal = readSeal(dataFolder);
  if (!journalExists(dataFolder)) {
    for (const MarkedDocument& marked : markedDocuments(dataFolder))
      check.mismatches.append(documentLabel(marked.document) + u": 진행 중인 요청 표시("_s + marked.mark +
                              u")가 있으나 요청 기록(SLREQ.DBF)이 없음"_s);
    return check;
  }
  QList<JournalEntry> open;
  qint64 count = 0;
  std::optional<JournalEntry> sealed;
  try {
    RequestJournal journal(dataFolder, RequestJournal::Check::None);
    open = journal.unsettled();
    count = journal.rowCount();
    if (seal) sealed = journal.at(seal->count);
  } catch (const Failure& failure) {
    check.mismatches.append(u"요청 기록(SLREQ.DBF)을 읽을 수 없음: "_s + failure.text());
    for (const MarkedDocument& marked : markedDocuments(dataFolder))
      check.mismatches.append(documentLabel(marked.document) + u": 진행 중인 요청 표시("_s + marked.mark + u")가 있음"_s);
    return check;
  }
  const bool trusted = seal && seal->journal == journalFileIdentity(dataFolder) && count >= seal->count && sealed &&
                       journalFingerprint(*sealed) == seal->fingerprint;
  // The rows the seal vouches for: those up to its count, when it matches.
  const qint64 sealedCount = trusted ? seal->count : 0;

  QSet<QString> openMarks;
  for (const JournalEntry& entry : open) openMarks.insert(journalRowMark(entry));
  for (const JournalEntry& entry : open) {
    const DocumentMark found = readDocumentMark(dataFolder, entry.request.document);
    if (entry.row > sealedCount) {
      // No seal vouches for the row: it is trusted only with its mark.
      const QString untrusted = untrustedRow(entry, found.exists ? found.mark : QString());
      if (!untrusted.isEmpty()) check.mismatches.append(untrusted);
      continue;
    }
    if (!found.kept || !found.exists) continue;  // nothing to hold against; its run names it
    const QString own = journalRowMark(entry);
    if (markAgrees(entry.state, found.mark, own) || (entry.state == RequestState::Opened && openMarks.contains(found.mark)))
      continue;
    check.mismatches.append(
        documentLabel(entry.request.document) +
        (found.mark.isEmpty() ? u": 요청 기록에 진행 중인 요청("_s + describe(entry) + u")이 있으나 문서에 표시가 없음"_s
                              : u": 문서의 표시("_s + found.mark + u")가 요청 기록의 진행 중인 요청("_s + describe(entry) +
                                    u", "_s + own + u")과 다름"_s));
  }

  if (trusted && count > seal->count) {
    // Rows after the seal's last: every row is sealed when it is written,
    // so one the seal never saw was put there by hand; closed, it could say
    // that a document went out.
    RequestJournal journal(dataFolder, RequestJournal::Check::None);
    for (qint64 row = seal->count + 1; row <= count; ++row)
      if (const std::optional<JournalEntry> entry = journal.at(row); entry && entry->isSettled())
        check.mismatches.append(documentLabel(entry->request.document) + u": 봉인(SLREQ.CHK) 뒤에 덧붙은 요청 기록("_s +
                                describe(*entry) + u')');
  }
  // Every mark must stand for an open row, whatever the seal says: a
  // journal that lost a row, or another's that never had it, would let the
  // document be sent again.
  for (const MarkedDocument& marked : markedDocuments(dataFolder))
    if (!openMarks.contains(marked.mark))
      check.mismatches.append(documentLabel(marked.document) + u": 진행 중인 요청 표시("_s + marked.mark +
                              u")가 있으나 요청 기록(SLREQ.DBF)에 그 요청이 없음"_s);
  if (check.ok() && count > 0) {
    RequestJournal journal(dataFolder, RequestJournal::Check::None);
    if (const std::optional<JournalEntry> last = journal.at(count)) {
      if (!trusted) {
        // A seal that is missing or does not match: the journal agrees with
        // the documents' marks, and is sealed as it stands; the rows no seal
        // vouched for are not trusted to tell what went out.
        writeSeal(dataFolder, {{}, count, journalFingerprint(*last), count + 1});
        check.notice = u"요청 기록(SLREQ.DBF)이 봉인(SLREQ.CHK)과 맞지 않아 새로 봉인하였습니다. 그 전의 요청 기록 "_s +
                       QString::number(count) + u"건은 믿지 않습니다 (다른 곳의 기록이거나 이전 것으로 되돌린 기록일 수 "
                                                 u"있습니다)."_s;
      } else if (count > seal->count) {
        sealJournal(dataFolder, count, journalFingerprint(*last));
      }
    }
  }
  return check;
}

QString journalMismatchText(const JournalCheck& check) {
  constexpr qsizetype kNamed = 10;
  QStringList named = check.mismatches.first(std::min(kNamed, check.mismatches.size()));
  if (check.mismatches.size() > kNamed) named.append(u"외 %1건"_s.arg(check.mismatches.size() - kNamed));
  // The advice in short lines of its own, so that no box has to cut them.
  return u"요청 기록(SLREQ.DBF)과 문서가 맞지 않아 돈이 오가는 작업을 하지 않습니다.\r\r"_s + named.join(u'\r') +
         u"\r\r요청 기록을 지우거나 바꾸거나 이전 것으로 되돌린 일,\r"
         u"문서를 이전 자료로 되돌린 일이 있었는지 확인하세요.\r"
         u"관리자가 '송신 요청 정리' 화면(환경정보 메뉴)에서\r"
         u"하나씩 확인하여 정리하면 다시 작업할 수 있습니다."_s;
}

void throwJournalMismatch(const JournalCheck& check) {
  throw Failure(Failure::Kind::Corruption, journalMismatchText(check));
}
