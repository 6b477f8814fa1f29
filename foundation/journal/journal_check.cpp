#include "foundation/journal/journal_check.h"

#include "foundation/journal/document_marks.h"
#include "foundation/journal/folder_identity.h"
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

// The seal: the folder it was written in (its name, folder_identity.h; a
// seal of an earlier version names the journal file by its number on disk,
// "@" and letters), the rows the journal held when it was sealed last, the
// fingerprint of the last of them, and the first row the seal vouches for
// (the rows before it were in the journal when a seal did not vouch for
// them, and are not trusted).
struct Seal {
  QString folder;
  qint64 count = 0;
  QString fingerprint;
  qint64 trustedFrom = 1;

  bool ofAnEarlierVersion() const { return folder.startsWith(u'@'); }
};

// The fingerprint a seal of an empty journal keeps.
const QString kNoRow = u"-"_s;

QString sealPath(const QString& dataFolder) { return fs::resolveCase(dataFolder + u'/' + kSealFile); }
QString journalPath(const QString& dataFolder) { return fs::resolveCase(dataFolder + u"/SLREQ.DBF"_s); }

// The journal file's number on this PC's view of the disk, as a seal of an
// earlier version names it; empty when the journal is missing. It is read
// only to carry such a seal over to the folder's name, on a PC that sees
// the number the seal was written with.
QString journalFileNumber(const QString& dataFolder) {
  struct stat status {};
  if (::stat(QFile::encodeName(journalPath(dataFolder)).constData(), &status) != 0) return {};
  return u'@' + QString::number(quint64(status.st_ino), 36).toUpper();
}

// "<folder> <count> <fingerprint> [<first row trusted>]"; none when the
// seal is missing or unreadable.
std::optional<Seal> readSeal(const QString& dataFolder) {
  QFile file(sealPath(dataFolder));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QStringList parts = QString::fromLatin1(file.read(80)).trimmed().split(u' ');
  bool ok = false, fromOk = true;
  const qint64 count = parts.value(1).toLongLong(&ok);
  const qint64 trustedFrom = parts.size() > 3 ? parts[3].toLongLong(&fromOk) : 1;
  if (parts.size() < 3 || parts.size() > 4 || parts[0].size() < 2 || !ok || !fromOk) return std::nullopt;
  return Seal{parts[0], count, parts[2], trustedFrom};
}

void writeSeal(const QString& dataFolder, const Seal& seal) {
  QSaveFile file(sealPath(dataFolder));
  if (!file.open(QIODevice::WriteOnly)) throw Failure(Failure::Kind::IoError, file.fileName() + u": "_s + file.errorString());
  QString text = seal.folder + u' ' + QString::number(seal.count) + u' ' + seal.fingerprint;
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

// Whether the seal vouches for the journal of count rows, the seal's last
// being sealed: empty when it does, else why not. A seal of an earlier
// version, read on the PC that sees the journal file's number it names, is
// carried over to the folder's name first (the folder's name made now when
// it has none, with what the journal's rows went out under).
QString whyNotVouched(const QString& dataFolder, std::optional<Seal>& seal, RequestJournal& journal, qint64 count) {
  const QString rows = QString::number(count);
  const auto matchesRows = [&] {
    if (seal->count == 0) return true;
    const std::optional<JournalEntry> sealed = journal.at(seal->count);
    return count >= seal->count && sealed && journalFingerprint(*sealed) == seal->fingerprint;
  };
  if (!seal) {
    if (count > 0)
      return u"봉인(SLREQ.CHK)이 없어 요청 기록 "_s + rows +
             u"건이 이 자료폴더의 기록인지 알 수 없음 (봉인을 지웠거나 다른 곳의 기록을 옮겨 온 것으로 보임)"_s;
    seal = Seal{makeFolderIdentity(dataFolder), 0, kNoRow, 1};
    writeSeal(dataFolder, *seal);
    return {};
  }
  if (seal->ofAnEarlierVersion()) {
    if (seal->folder != journalFileNumber(dataFolder))
      return u"봉인(SLREQ.CHK)이 이전 방식(요청 기록 파일의 디스크 번호)이라 이 PC에서는 확인할 수 없음 - "_s
             u"전에 돈이 오가는 작업을 하던 PC에서 한 번 작업하면 자료폴더의 고유번호로 바뀝니다"_s;
    if (!matchesRows()) return u"요청 기록이 봉인(SLREQ.CHK)과 맞지 않음 (지웠거나 이전 것으로 되돌리거나 고친 기록)"_s;
    QStringList wentOut;
    for (const auto& [service, under] : journal.identities()) wentOut.append(wentOutFingerprint(service, under));
    seal->folder = makeFolderIdentity(dataFolder, wentOut);
    for (const auto& [service, under] : journal.identities()) noteWentOutUnder(dataFolder, service, under);
    writeSeal(dataFolder, *seal);
    return {};
  }
  const std::optional<FolderIdentity> folder = readFolderIdentity(dataFolder);
  if (!folder)
    return u"자료폴더의 고유번호("_s + QString::fromLatin1(kFolderIdentityFile) +
           u")가 없어 봉인(SLREQ.CHK)이 이 자료폴더의 것인지 알 수 없음"_s;
  if (seal->folder != folder->name)
    return u"봉인(SLREQ.CHK)이 다른 자료폴더의 것임 (다른 곳의 요청 기록을 봉인과 함께 옮겨 온 것으로 보임)"_s;
  if (count < seal->count)
    return u"요청 기록이 봉인(SLREQ.CHK)보다 짧음 ("_s + QString::number(seal->count) + u"건 중 "_s + rows +
           u"건만 있음: 지웠거나 이전 것으로 되돌린 기록)"_s;
  if (!matchesRows())
    return u"봉인(SLREQ.CHK)의 마지막 요청이 요청 기록과 다름 (다른 곳의 기록이거나 고친 기록)"_s;
  return {};
}

// The rows that went out under an identity this folder's requests never
// went out under (folder_identity.h), one line per identity: another
// office's, or a branch's begun from a copy of this folder.
QStringList wentOutElsewhere(const QString& dataFolder, RequestJournal& journal) {
  const std::optional<FolderIdentity> folder = readFolderIdentity(dataFolder);
  QStringList lines;
  for (const auto& [service, under] : journal.identities())
    if (!folder || !folder->wentOutUnder.contains(wentOutFingerprint(service, under)))
      lines.append(u"요청 기록에 이 자료폴더가 보낸 적 없는 사업자 정보로 나간 "_s + requestServiceWord(service) +
                   u" 요청이 있음 ("_s + under + u": 다른 사무소나 이 자료폴더를 복사해 만든 지점의 기록으로 보임)"_s);
  return lines;
}

}  // namespace

void sealJournal(const QString& dataFolder, qint64 count, const QString& fingerprint) {
  const std::optional<Seal> seal = readSeal(dataFolder);
  const std::optional<FolderIdentity> folder = readFolderIdentity(dataFolder);
  // A seal of another folder, of an earlier version or none past the
  // journal's first row, is left for the check: sealing here would vouch
  // for rows nobody held against the documents.
  if (!folder || (seal ? seal->folder != folder->name || seal->count > count : count != 1)) return;
  writeSeal(dataFolder, {folder->name, count, fingerprint, seal ? seal->trustedFrom : 1});
}

bool startJournalSeal(const QString& dataFolder) {
  const std::optional<Seal> before = readSeal(dataFolder);
  writeSeal(dataFolder, {makeFolderIdentity(dataFolder), 0, kNoRow, 1});
  return before && before->count > 0;
}

qint64 journalTrustedFrom(const QString& dataFolder) {
  const std::optional<Seal> seal = readSeal(dataFolder);
  if (!seal) return 1;
  const std::optional<FolderIdentity> folder = readFolderIdentity(dataFolder);
  return folder && seal->folder == folder->name ? seal->trustedFrom : std::numeric_limits<qint64>::max();
}

JournalCheck checkJournalAgainstDocuments(const QString& dataFolder) {
  JournalCheck check;
  std::optional<Seal> seal = readSeal(dataFolder);
  if (!journalExists(dataFolder)) {
    for (const MarkedDocument& marked : markedDocuments(dataFolder))
      check.mismatches.append(documentLabel(marked.document) + u": 진행 중인 요청 표시("_s + marked.mark +
                              u")가 있으나 요청 기록(SLREQ.DBF)이 없음"_s);
    return check;
  }
  QList<JournalEntry> open;
  qint64 count = 0;
  QString whyNot;
  QStringList elsewhere;
  try {
    RequestJournal journal(dataFolder, RequestJournal::Check::None);
    open = journal.unsettled();
    count = journal.rowCount();
    whyNot = whyNotVouched(dataFolder, seal, journal, count);
    if (whyNot.isEmpty()) elsewhere = wentOutElsewhere(dataFolder, journal);
  } catch (const Failure& failure) {
    check.mismatches.append(u"요청 기록(SLREQ.DBF)을 읽을 수 없음: "_s + failure.text());
    for (const MarkedDocument& marked : markedDocuments(dataFolder))
      check.mismatches.append(documentLabel(marked.document) + u": 진행 중인 요청 표시("_s + marked.mark + u")가 있음"_s);
    return check;
  }
  // A seal that cannot vouch stops the runs, saying why: sealing the
  // journal anew would forget what its rows say went out, and a document
  // put back from an archive would go again.
  if (!whyNot.isEmpty()) check.mismatches.append(whyNot);
  check.mismatches += elsewhere;
  const bool trusted = whyNot.isEmpty();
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
  if (check.ok() && count > seal->count) {
    RequestJournal journal(dataFolder, RequestJournal::Check::None);
    if (const std::optional<JournalEntry> last = journal.at(count)) sealJournal(dataFolder, count, journalFingerprint(*last));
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
