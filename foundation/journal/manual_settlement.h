#pragma once

#include "foundation/journal/booking_place.h"
#include "foundation/journal/request_journal.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// Settling a request by hand, for the office: the request screen lists
// every open and set-apart request and every document carrying a mark no
// request stands for; a person with the administrator right settles one as
// done at the service (처리됨) or not done (처리안됨). Either answer is booked
// through the same booking places as a run's, so that a request done at the
// service is booked as any other and its document is never sent again, and
// one not done leaves its document to be sent anew. What the service holds
// is read from the service where it can be asked (its answer wins over the
// person's), and typed by the person where it cannot. A mark without a
// request is settled the same way: the request it stood for is read from
// its document (and what the person typed), written to the journal, and
// settled. The row keeps who decided and when.
//
// Each money service registers how it books a decision (the program does it
// at its start). Engine failures throw Failure.

// What a service said, asked whether it holds the request a mark without a
// journal row stood for.
struct OrphanAnswer {
  enum class Held { Yes, No, Unknown };
  Held held = Held::Unknown;
  // Yes: what it holds, by name (the key to settle it under, its approval);
  // No: what it was asked; Unknown: why it could not be asked or tell.
  QString said;

  // The answer for a request its service cannot be asked about.
  static OrphanAnswer notAsked();
};

struct ManualBooking {
  // What the person is asked for when entry is done and the service cannot
  // be asked (its approval number, say); empty or none: nothing.
  std::function<QString(const JournalEntry& entry)> reference;
  // Asks the service what it holds for entry (a Sending request) and keeps
  // its answer in the row (journal.answer); false when the service cannot
  // tell or cannot be asked. Empty: the service cannot be asked.
  std::function<bool(RequestJournal& journal, JournalEntry& entry)> ask;
  // The answer the service's booking reads for the decision, for entry,
  // with what the person gave.
  std::function<QString(const JournalEntry& entry, bool done, const QString& reference)> answer;
  // The places its booking writes for the answer entry keeps.
  std::function<QList<BookingPlace>(RequestJournal& journal, JournalEntry& entry)> places;
  // The request a mark without a journal row on document stood for, read
  // from the document, its key completed by typed (what the person gave;
  // with nothing typed, what the document holds for it, which the screen
  // offers); none when the document is not one of this service's. With its
  // label, what the person is asked for when it is done (empty: nothing).
  struct Orphan {
    JournalRequest request;
    QString reference;
  };
  std::function<std::optional<Orphan>(const QString& dataFolder, const QString& document, const QString& typed)>
      orphan;
  // Refuses by name, Failure(InvalidArgument), what the person typed for
  // entry done when another document holds it already (an approval number
  // of another receipt). Empty: nothing to hold it against.
  std::function<void(RequestJournal& journal, const JournalEntry& entry, const QString& typed)> holdTyped;
  // Asks the service, for 처리안됨 on a mark without a journal row, whether
  // it holds request (as orphan read it), sending nothing that could act.
  // Empty: the service cannot be asked about such a mark.
  std::function<OrphanAnswer(const QString& dataFolder, const JournalRequest& request)> askOrphan;
  // How the service's own books name a request whose answer was lost (a
  // Sending row its run left open with a note), so that the list says
  // what the books say. Empty: such a row reads "보내는 중".
  QString unanswered;
  // Where the office sets the service's host, and the host set now for the
  // data folder (same_service.h): a request that went out to another host is never
  // settled, by the person or by asking, until the host set is the one it
  // went to or recorded as the same service. Empty: the service keeps no
  // host.
  std::function<std::pair<QString, QString>(const QString& dataFolder)> serviceHost;
};

struct HostChange;

// Registers how service books a decision made by hand.
void registerManualBooking(const QString& service, ManualBooking booking);

// The places the registered booking of entry's service writes for the
// answer entry keeps; none when the service registered none.
QList<BookingPlace> manualBookingPlaces(RequestJournal& journal, JournalEntry& entry);

// The hosts the folder's documents went out to that the registered
// services' hosts set now neither name nor are recorded as the same
// service (same_service.h), service by service.
QList<HostChange> listHostChanges(const QString& dataFolder);

// The open requests and the marks without a request, as the screen lists
// them.
struct OpenRequest {
  qint64 row = 0;        // the journal row; 0 for a mark without a request
  QString service, kind, document, label, key;
  qint64 amount = 0;
  QString state;         // "보내는 중" (or the service's word for a lost answer), "응답 받음", "기록 중",
                         // "작성만", "따로 둠", "표시만 있음"
  QString opened;        // "yyyy.MM.dd HH:mm:ss"
  QString note;
  QString mark;
  QString reference;     // what "처리됨" asks for, or empty
  QString offered;       // what the document holds for it (an invoice's 연동문서번호), offered to the person
};
QList<OpenRequest> listOpenRequests(const QString& dataFolder);

// Settles the request of journal row row as done (at the service) or not,
// by who; the text says what was done. A row whose message never left is
// closed as unsent, a row that keeps the service's answer is booked from
// it, and a request the service can be asked about is booked from what it
// holds, whatever the decision. The row is read again under its document's
// lock. Failure(NotFound) "이미 정리된 요청입니다." when the row is closed
// meanwhile, Failure(Busy) when a run holds its document,
// Failure(InvalidArgument) when "done" needs a reference not given, or one
// the service answers for another member or amount, or another document
// holds already (the row then stays as it was).
QString settleRequestByHand(const QString& dataFolder, qint64 row, bool done, const QString& who,
                            const QString& reference = {});

// Whether 처리안됨 on a mark without a request goes on, once its service
// was asked: it answered it holds none (No), or could not be asked or tell
// (Unknown: the service may hold it).
using FreeingMark = std::function<bool(const OrphanAnswer& asked)>;

// Settles the mark on document no open request stands for. A mark of a
// request the journal holds closed (the document put back from an archive
// made while the request was in flight) is booked from that request, as the
// service answered it, whatever the decision, and the mark goes
// (last_state.h). Otherwise as settleRequestByHand does: the request it stood for (read from the document and reference) is
// written to the journal under the document's mark and settled as done (as
// the service holds it where it can be asked) or as never made (the mark
// goes, the document is sent anew). Not done asks the service first, under
// the document's lock: a request it holds is refused by name,
// Failure(InvalidArgument); otherwise freeing decides (none given: only
// when the service holds none), and a mark it keeps gives an empty text.
// Failure(NotFound) when the document carries another mark by now or no
// service knows its request; what is typed is refused as
// settleRequestByHand refuses it, the document keeping its mark.
QString settleMarkByHand(const QString& dataFolder, const QString& document, const QString& mark, bool done,
                         const QString& who, const QString& reference = {}, const FreeingMark& freeing = {});
