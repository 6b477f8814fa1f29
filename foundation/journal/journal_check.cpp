#include "foundation/journal/journal_check.h"

#include "foundation/journal/document_marks.h"
#include "foundation/journal/journal_checked.h"
#include "foundation/journal/folder_identity.h"
#include "foundation/journal/journal_vouch.h"
#include "foundation/journal/request_journal.h"
#include "platform/failure.h"
#include "platform/fs/path_case.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <optional>

namespace {

using namespace Qt::StringLiterals;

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

JournalCheck checkJournalAgainstDocuments(const QString& dataFolder) {
  JournalCheck check;
  if (!QFileInfo::exists(fs::resolveCase(dataFolder + u"/SLREQ.DBF"_s))) {
    // A journal gone while its seal vouched for rows stops the runs as a
    // shorter one does: begun anew, it would forget what went out.
    if (const SealReading lost = readSealOfAMissingJournal(dataFolder); lost.doubt != SealDoubt::None) {
      check.sealDoubt = lost.doubt;
      check.mismatches.append(lost.why);
    }
    for (const MarkedDocument& marked : markedDocuments(dataFolder))
      check.mismatches.append(documentLabel(marked.document) + u": 진행 중인 요청 표시("_s + marked.mark +
                              u")가 있으나 요청 기록(SLREQ.DBF)이 없음"_s);
    return check;
  }
  std::optional<RequestJournal> journal;
  QList<JournalEntry> open;
  SealReading seal;
  try {
    journal.emplace(dataFolder, RequestJournal::Check::None);
    open = journal->unsettled();
    seal = readJournalSeal(dataFolder, *journal);
    writeDueSeal(dataFolder, seal);
  } catch (const Failure& failure) {
    // The file that failed is named by the failure: the journal, its seal
    // or the folder's name, any of which may be a FIFO, a link or a folder.
    check.mismatches.append(u"요청 기록(SLREQ.DBF)이나 그 곁의 파일을 읽을 수 없음: "_s + failure.text() +
                            u"\r그 자리에 있는 것이 이 자료폴더의 파일이 아니면 치우고 사본을 제자리에 두세요. "_s
                            u"사본이 없으면 치운 뒤 관리자가 '송신 요청 정리' 화면에서 다시 봉인합니다."_s);
    for (const MarkedDocument& marked : markedDocuments(dataFolder))
      check.mismatches.append(documentLabel(marked.document) + u": 진행 중인 요청 표시("_s + marked.mark + u")가 있음"_s);
    return check;
  }
  // A seal that cannot vouch stops the runs, saying why: sealing the
  // journal anew would forget what its rows say went out, and a document
  // put back from an archive would go again.
  const bool trusted = seal.doubt == SealDoubt::None;
  check.sealDoubt = seal.doubt;
  // Rows this PC found agreeing already are not read again.
  const qint64 checked = journalCheckedThrough(dataFolder, *journal);
  if (trusted) {
    check.mismatches += wentOutElsewhere(*journal, readFolderIdentity(dataFolder), checked);
  } else {
    check.mismatches.append(seal.why);
  }
  // The rows the seal vouches for: those up to its count, when it matches.
  const qint64 sealedCount = trusted ? seal.sealedRows : 0;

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

  if (trusted) {
    // Rows after the seal's last: every row is sealed when it is written,
    // so one the seal never saw was put there by hand; closed, it could say
    // that a document went out.
    for (qint64 row = seal.sealedRows + 1; row <= seal.rows; ++row)
      if (const std::optional<JournalEntry> entry = journal->at(row); entry && entry->isSettled())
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
  if (!check.ok()) return check;
  if (const std::optional<JournalEntry> last = journal->at(seal.rows)) {
    if (seal.rows > seal.sealedRows) sealJournal(*journal, *last);
    if (last->row > checked) noteJournalChecked(dataFolder, *last);
  }
  return check;
}

QString journalMismatchText(const JournalCheck& check) {
  constexpr qsizetype kNamed = 10;
  QStringList named = check.mismatches.first(std::min(kNamed, check.mismatches.size()));
  if (check.mismatches.size() > kNamed) named.append(u"외 %1건"_s.arg(check.mismatches.size() - kNamed));
  // The advice in short lines of its own, so that no box has to cut them:
  // the way out of the seal's doubt, and of what the documents say.
  QString advice;
  if (check.sealDoubt != SealDoubt::None) advice = u"\r\r"_s + sealWayOut(check.sealDoubt);
  if (check.sealDoubt == SealDoubt::None || check.mismatches.size() > 1)
    advice += u"\r\r요청 기록을 지우거나 바꾸거나 이전 것으로 되돌린 일,\r"
              u"문서를 이전 자료로 되돌린 일이 있었는지 확인하세요.\r"
              u"관리자가 '송신 요청 정리' 화면(환경정보 메뉴)에서\r"
              u"하나씩 확인하여 정리하면 다시 작업할 수 있습니다."_s;
  return u"요청 기록(SLREQ.DBF)과 문서가 맞지 않아 돈이 오가는 작업을 하지 않습니다.\r\r"_s + named.join(u'\r') +
         advice;
}

void throwJournalMismatch(const JournalCheck& check) {
  throw Failure(Failure::Kind::Corruption, journalMismatchText(check));
}
