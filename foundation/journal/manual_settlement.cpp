#include "foundation/journal/manual_settlement.h"

#include "foundation/journal/document_marks.h"
#include "foundation/journal/last_state.h"
#include "foundation/journal/same_service.h"
#include "foundation/journal/sent_under.h"
#include "platform/failure.h"
#include "platform/fs/path_case.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace {

using namespace Qt::StringLiterals;

QHash<QString, ManualBooking>& bookings() {
  static QHash<QString, ManualBooking> registered;
  return registered;
}

// The state of entry as the list names it.
QString stateWord(const JournalEntry& entry) {
  if (entry.state == RequestState::Sending && !entry.note.isEmpty()) {
    // Its run is over and left it waiting: the answer was lost.
    const auto booking = bookings().constFind(entry.request.service);
    if (booking != bookings().cend() && !booking->unanswered.isEmpty()) return booking->unanswered;
  }
  switch (entry.state) {
    case RequestState::Opened: return u"작성만"_s;
    case RequestState::Sending: return u"보내는 중"_s;
    case RequestState::Answered: return u"응답 받음"_s;
    case RequestState::Finishing: return u"기록 중"_s;
    case RequestState::Apart: return u"따로 둠"_s;
    case RequestState::Closed: break;
  }
  return {};
}

// The service whose request a mark without a row on document stood for, and
// that request; none when no service knows it.
std::optional<std::pair<QString, ManualBooking::Orphan>> orphanOf(const QString& dataFolder, const QString& document,
                                                                  const QString& typed) {
  for (auto it = bookings().cbegin(); it != bookings().cend(); ++it) {
    if (!it->orphan) continue;
    if (const std::optional<ManualBooking::Orphan> orphan = it->orphan(dataFolder, document, typed))
      return std::pair{it.key(), *orphan};
  }
  return std::nullopt;
}

// What service holds of request, the request of a mark without a row.
OrphanAnswer askOrphan(const QString& dataFolder, const QString& service, const JournalRequest& request) {
  const auto booking = bookings().constFind(service);
  if (booking == bookings().cend() || !booking->askOrphan)
    return OrphanAnswer::notAsked();
  return booking->askOrphan(dataFolder, request);
}

// Books document from the closed request of the journal its mark stands
// for, under the document's lock; what was done, or empty when no such
// request is in the journal.
QString bookFromTheJournal(const QString& dataFolder, const QString& document, const QString& mark) {
  if (!requestJournalExists(dataFolder)) return {};
  RequestJournal journal(dataFolder, RequestJournal::Check::None);
  for (auto it = bookings().cbegin(); it != bookings().cend(); ++it) {
    DocumentLock lock(dataFolder, it.key(), document);
    if (!lock.isHeld()) throw Failure(Failure::Kind::Busy, heldElsewhereNote());
    if (readDocumentMark(dataFolder, document).mark != mark) throw Failure(Failure::Kind::NotFound, u"이미 정리된 표시입니다."_s);
    if (bookMarkFromItsRow(journal, it.key(), document, mark, manualBookingPlaces))
      return documentLabel(document) + u": 표시의 요청("_s + mark + u")이 요청 기록에 정리되어 있어 서비스의 응답대로 "
                                       u"장부에 반영하고 표시를 정리하였습니다."_s;
  }
  return {};
}

QString decisionWord(bool done) { return done ? u"처리됨"_s : u"처리안됨"_s; }

// What "done" on entry asks for, or empty.
QString referenceOf(const JournalEntry& entry) {
  const auto booking = bookings().constFind(entry.request.service);
  return booking != bookings().cend() && booking->reference ? booking->reference(entry) : QString();
}

// Settles entry (the document's lock held) as decided, by who.
QString settle(RequestJournal& journal, JournalEntry& entry, bool done, const QString& who, const QString& reference) {
  // Every box names the document as the office knows it.
  const auto named = [&](const QString& what) { return documentLabel(entry.request.document) + u": "_s + what; };
  const QString note = u"수동정리 "_s + decisionWord(done) + u" - "_s + who + u' ' +
                       QDateTime::currentDateTime().toString(u"yyyy.MM.dd HH:mm"_s);
  if (entry.state == RequestState::Opened) {
    // Its message never left: there is nothing to decide.
    journal.closeUnsent(entry, u"수동정리 - 보내지 않은 요청 - "_s + who);
    return named(u"보내지 않은 요청이라 그대로 닫았습니다."_s);
  }
  const auto booking = bookings().constFind(entry.request.service);
  if (booking == bookings().cend() || !booking->answer) {
    journal.settleByHand(entry, done, who);
    return named(decisionWord(done) + u"으로 닫았습니다. 장부는 그대로이니 필요하면 해당 화면에서 고치세요."_s);
  }
  // A row that keeps the service's answer is booked from it, and a request
  // the service can be asked about from what it holds: the decision by hand
  // never overrides what the service said.
  const bool answered = entry.state == RequestState::Answered || entry.state == RequestState::Finishing;
  // A request that went to another host than the one set can be asked
  // nothing: it is not settled blind.
  if (const QString kept = identityPart(entry.request.under, u"H"_s);
      !answered && booking->serviceHost && !kept.isEmpty()) {
    const auto [setting, host] = booking->serviceHost(journal.dataFolder());
    if (!servesHost(journal.dataFolder(), entry.request.service, kept, host))
      throw Failure(Failure::Kind::InvalidArgument,
                    named(hostRefusal(journal.dataFolder(), {entry.request.service, setting, kept, host})));
  }
  const bool asked = !answered && booking->ask && booking->ask(journal, entry);
  if (!answered && !asked) {
    if (const QString wanted = referenceOf(entry); done && !wanted.isEmpty() && reference.trimmed().isEmpty())
      throw Failure(Failure::Kind::InvalidArgument, wanted + u"를 입력하세요. 서비스에서 확인한 값입니다."_s);
    if (done && booking->holdTyped) booking->holdTyped(journal, entry, reference);
    journal.answer(entry, booking->answer(entry, done, reference));
  }
  journal.book(entry, booking->places(journal, entry), note);
  if (answered) return named(u"서비스의 응답대로 장부에 반영하고 닫았습니다."_s);
  if (asked) return named(u"서비스에 조회한 결과대로 장부에 반영하고 닫았습니다."_s);
  return named(decisionWord(done) + u"으로 장부에 반영하고 닫았습니다."_s);
}

}  // namespace

OrphanAnswer OrphanAnswer::notAsked() {
  return {Held::Unknown, u"요청 기록이 없는 표시라 서비스에 물어보지 못합니다."_s};
}

void registerManualBooking(const QString& service, ManualBooking booking) { bookings()[service] = std::move(booking); }

QList<BookingPlace> manualBookingPlaces(RequestJournal& journal, JournalEntry& entry) {
  const auto booking = bookings().constFind(entry.request.service);
  return booking != bookings().cend() && booking->places ? booking->places(journal, entry) : QList<BookingPlace>();
}

QList<HostChange> listHostChanges(const QString& dataFolder) {
  QList<HostChange> changes;
  for (auto it = bookings().cbegin(); it != bookings().cend(); ++it) {
    if (!it->serviceHost) continue;
    const auto [setting, host] = it->serviceHost(dataFolder);
    changes += hostChanges(dataFolder, it.key(), setting, host);
  }
  return changes;
}

QList<OpenRequest> listOpenRequests(const QString& dataFolder) {
  QList<OpenRequest> listed;
  QSet<QString> marks;
  // A journal that is gone lists no rows (nor is it made here: its seal may
  // say it held rows, and only a vouch begins it anew).
  const bool journalThere = QFileInfo::exists(fs::resolveCase(dataFolder + u"/SLREQ.DBF"_s));
  const QList<JournalEntry> open =
      journalThere ? RequestJournal(dataFolder, RequestJournal::Check::None).unsettled() : QList<JournalEntry>();
  for (const JournalEntry& entry : open) {
    const QString mark = journalRowMark(entry);
    marks.insert(mark);
    listed.append({entry.row, entry.request.service, entry.request.kind, entry.request.document,
                   documentLabel(entry.request.document), entry.request.key, entry.request.amount, stateWord(entry),
                   entry.opened, entry.readableNote(), mark, referenceOf(entry), {}});
  }
  for (const MarkedDocument& marked : markedDocuments(dataFolder)) {
    if (marks.contains(marked.mark)) continue;
    const auto orphan = orphanOf(dataFolder, marked.document, {});
    listed.append({0, orphan ? orphan->first : QString(), orphan ? orphan->second.request.kind : QString(),
                   marked.document, documentLabel(marked.document), {}, orphan ? orphan->second.request.amount : 0,
                   u"표시만 있음"_s, {}, u"요청 기록에 없는 진행 중 표시"_s, marked.mark,
                   orphan ? orphan->second.reference : QString(),
                   orphan && !orphan->second.reference.isEmpty() ? orphan->second.request.key : QString()});
  }
  return listed;
}

QString settleRequestByHand(const QString& dataFolder, qint64 row, bool done, const QString& who,
                            const QString& reference) {
  RequestJournal journal(dataFolder, RequestJournal::Check::None);
  const auto stillOpen = [&] {
    std::optional<JournalEntry> entry = journal.at(row);
    if (!entry || entry->isSettled()) throw Failure(Failure::Kind::NotFound, u"이미 정리된 요청입니다."_s);
    return *entry;
  };
  const JournalEntry listed = stillOpen();
  journal.reached(listed, "settle");
  DocumentLock lock(dataFolder, listed.request.service, listed.request.document);
  if (!lock.isHeld()) throw Failure(Failure::Kind::Busy, heldElsewhereNote());
  // Another PC's run may have settled the row since it was read: only what
  // is read under the lock is settled.
  JournalEntry entry = stillOpen();
  return settle(journal, entry, done, who, reference);
}

QString settleMarkByHand(const QString& dataFolder, const QString& document, const QString& mark, bool done,
                         const QString& who, const QString& reference, const FreeingMark& freeing) {
  if (readDocumentMark(dataFolder, document).mark != mark)
    throw Failure(Failure::Kind::NotFound, u"이미 정리된 표시입니다."_s);
  if (const QString booked = bookFromTheJournal(dataFolder, document, mark); !booked.isEmpty()) return booked;
  const auto orphan = orphanOf(dataFolder, document, reference.trimmed());
  if (!orphan) throw Failure(Failure::Kind::NotFound, documentLabel(document) + u": 어떤 요청의 표시인지 알 수 없습니다."_s);
  if (done && !orphan->second.reference.isEmpty() && reference.trimmed().isEmpty())
    throw Failure(Failure::Kind::InvalidArgument,
                  orphan->second.reference + u"를 입력하세요. 서비스에서 확인한 값입니다."_s);
  const auto& [service, stood] = *orphan;
  // Under the lock the service's runs take the document by.
  DocumentLock lock(dataFolder, service, stood.request.document);
  if (!lock.isHeld()) throw Failure(Failure::Kind::Busy, heldElsewhereNote());
  std::optional<OrphanAnswer> asked;
  if (!done) {
    if (readDocumentMark(dataFolder, document).mark != mark)
      throw Failure(Failure::Kind::NotFound, u"이미 정리된 표시입니다."_s);
    asked = askOrphan(dataFolder, service, stood.request);
    if (asked->held == OrphanAnswer::Held::Yes)
      throw Failure(Failure::Kind::InvalidArgument, documentLabel(document) + u": "_s + asked->said);
    if (freeing ? !freeing(*asked) : asked->held != OrphanAnswer::Held::No) return {};
  }
  RequestJournal journal(dataFolder, RequestJournal::Check::None);
  JournalEntry entry = journal.open(stood.request);
  if (!journal.takeOverMark(entry, mark, done)) throw Failure(Failure::Kind::NotFound, u"이미 정리된 표시입니다."_s);
  journal.reached(entry, "taken");
  if (!done) {
    // The service holds none of it, or the person answered for it: there
    // is nothing to book, and the document is sent anew.
    journal.closeUnsent(entry, u"수동정리 처리안됨 - "_s + who + u' ' +
                                   QDateTime::currentDateTime().toString(u"yyyy.MM.dd HH:mm"_s));
    return (asked->held == OrphanAnswer::Held::No ? asked->said + u"\r\r"_s : QString()) +
           u"처리안됨으로 표시를 정리하였습니다. 다음 작업에서 다시 보냅니다."_s;
  }
  try {
    return settle(journal, entry, done, who, reference);
  } catch (const Failure& failure) {
    // What was typed is refused: the document takes its mark back, and the
    // row written for it closes without a word of what went out.
    if (failure.kind() != Failure::Kind::InvalidArgument || entry.state != RequestState::Sending) throw;
    swapDocumentMark(dataFolder, document, journalRowMark(entry), mark);
    journal.closeUnsent(entry, u"수동정리 - 입력한 값을 받지 않음"_s);
    throw;
  }
}
