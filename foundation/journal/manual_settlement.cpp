#include "foundation/journal/manual_settlement.h"

#include "foundation/journal/document_marks.h"
#include "foundation/journal/request_journal.h"
#include "platform/failure.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

namespace {

using namespace Qt::StringLiterals;

QHash<QString, ManualBooking>& bookings() {
  static QHash<QString, ManualBooking> registered;
  return registered;
}

QString stateWord(RequestState state) {
  switch (state) {
    case RequestState::Opened: return u"작성만"_s;
    case RequestState::Sending: return u"보내는 중"_s;
    case RequestState::Answered: return u"응답 받음"_s;
    case RequestState::Finishing: return u"기록 중"_s;
    case RequestState::Apart: return u"따로 둠"_s;
    case RequestState::Closed: break;
  }
  return {};
}

}  // namespace

void registerManualBooking(const QString& service, ManualBooking booking) { bookings()[service] = std::move(booking); }

QString manualBookingReference(const QString& service) { return bookings().value(service).reference; }

QList<OpenRequest> listOpenRequests(const QString& dataFolder) {
  RequestJournal journal(dataFolder, RequestJournal::Check::None);
  QList<OpenRequest> listed;
  QSet<QString> marks;
  for (const JournalEntry& entry : journal.unsettled()) {
    const QString mark = journalRowMark(entry);
    marks.insert(mark);
    listed.append({entry.row, entry.request.service, entry.request.kind, entry.request.document,
                   documentLabel(entry.request.document), entry.request.key, entry.request.amount, stateWord(entry.state),
                   entry.opened, entry.note, mark});
  }
  for (const MarkedDocument& marked : markedDocuments(dataFolder))
    if (!marks.contains(marked.mark))
      listed.append({0, {}, {}, marked.document, documentLabel(marked.document), {}, 0, u"표시만 있음"_s, {},
                     u"요청 기록에 없는 진행 중 표시"_s, marked.mark});
  return listed;
}

QString settleRequestByHand(const QString& dataFolder, qint64 row, bool done, const QString& who,
                            const QString& reference) {
  RequestJournal journal(dataFolder, RequestJournal::Check::None);
  std::optional<JournalEntry> entry = journal.at(row);
  if (!entry || entry->isSettled()) throw Failure(Failure::Kind::NotFound, u"이미 정리된 요청입니다."_s);
  DocumentLock lock(dataFolder, entry->request.service, entry->request.document);
  if (!lock.isHeld()) throw Failure(Failure::Kind::Busy, heldElsewhereNote());
  const QString decision = done ? u"처리됨"_s : u"처리안됨"_s;
  const QString note =
      u"수동정리 "_s + decision + u" - "_s + who + u' ' + QDateTime::currentDateTime().toString(u"yyyy.MM.dd HH:mm"_s);
  if (entry->state == RequestState::Opened) {
    // Its message never left: there is nothing to decide.
    journal.closeUnsent(*entry, u"수동정리 - 보내지 않은 요청 - "_s + who);
    return u"보내지 않은 요청이라 그대로 닫았습니다."_s;
  }
  const auto booking = bookings().constFind(entry->request.service);
  if (booking == bookings().cend() || !booking->answer) {
    journal.settleByHand(*entry, done, who);
    return decision + u"으로 닫았습니다. 장부는 그대로이니 필요하면 해당 화면에서 고치세요."_s;
  }
  // A row that keeps the service's answer is booked from it: the decision
  // by hand never overrides what the service said.
  const bool answered = entry->state == RequestState::Answered || entry->state == RequestState::Finishing;
  if (!answered) journal.answer(*entry, booking->answer(*entry, done, reference));
  journal.book(*entry, booking->places(journal, *entry), note);
  return answered ? u"서비스의 응답대로 장부에 반영하고 닫았습니다."_s
                  : decision + u"으로 장부에 반영하고 닫았습니다."_s;
}

void clearOrphanMark(const QString& dataFolder, const QString& document, const QString& mark) {
  swapDocumentMark(dataFolder, document, mark, QString());
}
