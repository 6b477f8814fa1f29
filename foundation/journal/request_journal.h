#pragma once

#include "foundation/journal/booking_place.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

// The request journal: one row for every request that asks a service to
// move money or issue a document, kept in SLREQ.DBF in the data folder so
// that every PC sees the rows of every other.
//
// The rule every run keeps with it:
//  1. take the document's lock (DocumentLock); a document locked elsewhere
//     is skipped and the run says so;
//  2. look at the document's last row: a row not closed means nothing new
//     is sent for the document;
//  3. open() the row (committed, Opened), then sending() just before the
//     message leaves (the document takes the request's mark, the row turns
//     Sending);
//  4. answer() with what the service said, as its answer table reads it,
//     before the book changes;
//  5. book() the answer: every place the booking writes, each only when it
//     does not hold the booking yet, and the row closes after the last.
// At its start every run settles every row of its service left open,
// whatever its kind: an Opened row never went out; a Sending row is settled
// by asking the service what it holds under the row's key; an Answered or
// Finishing row is booked from the answer it keeps. Where the service
// cannot be asked the row stays open, named, or is setApart() with its
// reason, for the office to settle by hand.
//
// The table is created on first use. Engine and I/O failures throw
// Failure. Not thread-safe: one object belongs to one thread.

enum class RequestState {
  Opened,     // written; the message has not left
  Sending,    // the message may have gone out; its answer is not known
  Answered,   // the answer is kept in the row; the booking has not begun
  Finishing,  // the booking is under way: its places are written, the
              // document last, then the document's mark goes
  Closed,     // booked, or known never to have gone out
  Apart,      // its outcome cannot be learnt: set apart for the office
};

// The code a row keeps its state under (RQ06), and the state of a code; a
// code that cannot be read is taken as Sending: the request may have gone
// out.
QChar requestStateCode(RequestState state);
RequestState requestStateOf(QStringView code);

struct JournalRequest {
  QString service;   // "CARD", "CASH", "ETAX", "BANK" ...
  QString document;  // the document the request is about, e.g. "SLEC|1000-00001"
  QString kind;      // "charge", "cancel", "register" ...
  QString key;       // the key or sequence the request goes out under
  qint64 amount = 0;
  // Who the request went out as: the identity the service knows the office
  // by (business or merchant number, user ID, the service's host), as the
  // service's code writes it (requestIdentity). Every later call about the
  // request goes under it. Empty on a row of an earlier version.
  QString under;
};

// What a request goes out under, kept with its row: the parts the service
// keeps the office's requests apart by, "<name>=<value>" joined by ';'
// ("N=1234567890;J=;H=0K3QZ7A"): N the business number, J the 종사업장
// number (empty for none), M the merchant number, U the user ID the
// messages carry, H the service's host (hostPart, sent_under.h: by name),
// C the supplier an invoice names (its name, representative and address).
// A value longer than 10 characters is kept as a fingerprint of itself: 128
// bits of its SHA-256, 26 letters or digits (an earlier version kept 32
// bits, which partStandsFor still reads).
// Each service names its own parts: the e-tax service N, J, H and C, the
// cash-receipt service M and H, the card, virtual-account and bank services U and H.
QString requestIdentity(const QList<std::pair<QString, QString>>& parts);
// Whether kept, the value part name keeps in an identity, stands for value:
// as requestIdentity keeps it, or as an earlier version kept a long value.
bool partStandsFor(const QString& name, const QString& kept, const QString& value);
// What changed from went to now, in words ("NO 1234567890 → 1234567899"),
// empty when nothing did (or went is empty: a row of an earlier version).
QString identityChange(const QString& went, const QString& now);

// A running total and the trace of the last booking that added to it, as
// the record that keeps them writes them together.
struct RunningTotal {
  qint64 total = 0;
  QString trace;
};

struct JournalEntry {
  JournalRequest request;
  RequestState state = RequestState::Opened;
  QString answer;  // what the service answered, as the run keeps it
  QString note;    // why the row stays open or was set apart, and the plan an addition keeps at its end
  QString opened;  // when the row was written, "yyyy.MM.dd HH:mm:ss"
  qint64 row = 0;  // the row in the journal table
  // What the row keeps of request.under: the identity itself, or its code
  // (sent_under.h) where the key left no room for it, as a row of an
  // earlier version may. The row's fingerprint is made of it, so that a row
  // reads alike in every folder.
  QString keptUnder;

  bool isSettled() const { return state == RequestState::Closed; }
  // The note as people read it: without the plan an addition keeps at its
  // end ("+member:53000>106000@~2F7K"), which only the journal reads. The
  // plan stays with the row whatever note follows it.
  QString readableNote() const;
  // Whether the book may show the answer in part: the booking has begun.
  bool isBooking() const { return state == RequestState::Finishing; }
  // The day the row was written, "yyyy.MM.dd": a booking done again on a
  // later day writes the dates the first one wrote.
  QString openedDay() const { return opened.left(10); }
};

class RequestJournal {
 public:
  // Check::Documents holds the journal against the documents first
  // (journal_check.h) and throws Failure(Corruption) naming what does not
  // agree: every money run opens it so. Check::None opens it as it is (the
  // screen that settles requests by hand, the check itself).
  enum class Check { Documents, None };
  explicit RequestJournal(const QString& dataFolder, Check check = Check::Documents);
  RequestJournal(const RequestJournal&) = delete;
  RequestJournal& operator=(const RequestJournal&) = delete;

  // The last row of the document at the service, or none; with kinds, the
  // last of those kinds.
  std::optional<JournalEntry> last(const QString& service, const QString& document, const QStringList& kinds = {});
  // Every row of the document at the service, in the order written.
  QList<JournalEntry> rowsOf(const QString& service, const QString& document);
  // Every row of the service, in the order of its documents.
  QList<JournalEntry> all(const QString& service);
  // The run sends to service under identity (requestIdentity) from now
  // on: every row it opens there keeps it. An open row of the service that
  // went out under another stops the run, Failure(InvalidArgument) naming
  // each with what changed: asking after it, withdrawing or cancelling it
  // under the identity of now would ask about another's requests.
  void sendUnder(const QString& service, const QString& identity);
  // What the journal's rows after row after went out under: every service
  // and identity (requestIdentity) a row keeps, once each, in the order
  // first met.
  QList<std::pair<QString, QString>> identities(qint64 after = 0);
  // Every row of service after row after, in the order written.
  QList<JournalEntry> since(const QString& service, qint64 after);
  // The keys of every row of service, as the rows keep them (without what
  // they went out under), in the order of their documents: what a run
  // that needs only the keys reads.
  QStringList keys(const QString& service);
  // Every row of the service not closed, in the order they were written,
  // those set apart last.
  QList<JournalEntry> unsettled(const QString& service);
  // The same over every service.
  QList<JournalEntry> unsettled();

  // The number of rows, and the row numbered row (none past the end).
  qint64 rowCount();
  std::optional<JournalEntry> at(qint64 row);

  // Writes the row of request (Opened) and commits it. A row of the same
  // document another run left Opened (stopped before its message left) is
  // closed as never sent first: the new request takes its place.
  // REQUIRES: the document's lock is held.
  JournalEntry open(const JournalRequest& request);
  // The message leaves now: the document takes the request's mark
  // (document_marks.h) and the row turns Sending. False, with the row
  // closed as never sent, when the document carries the mark of another
  // request still open (of another service): the caller sends nothing and
  // names it. A document carrying a mark no open row stands for stops the
  // run: Failure(Corruption) naming it.
  [[nodiscard]] bool sending(JournalEntry& entry);
  // Puts the request of entry (Opened) in the place of a mark no journal
  // row stands for (found, on its document): the document takes the row's
  // mark and, when wentOut, the row turns Sending, as if its message had
  // left (a request decided never made stays Opened: a run stopped before
  // it is closed finds a row that never went out, never one to ask the
  // service after). False, the row closed as never sent, when the document
  // carries another mark by now.
  [[nodiscard]] bool takeOverMark(JournalEntry& entry, const QString& found, bool wentOut = true);
  // Keeps the service's answer in the row (Answered).
  void answer(JournalEntry& entry, const QString& answer);
  // Books the answer kept in the row: the row turns Finishing, then every
  // place that does not hold the booking is written, in order (the stop
  // point "<service>.<kind>.<place>" after each, "booked" after the last),
  // and the row closes with outcome. A booking cut anywhere is completed by
  // calling book() again with the same places. REQUIRES: Answered or
  // Finishing.
  void book(JournalEntry& entry, const QList<BookingPlace>& places, const QString& outcome);
  // Writes again every place of the booking of a closed row that does not
  // hold it, as book() does, the row left closed: its document was put back
  // (from an archive) to before the booking, and is booked from the
  // journal instead of being sent again. REQUIRES: entry is closed.
  void bookAgain(JournalEntry& entry, const QList<BookingPlace>& places);
  // Turns the row Finishing before a booking that writes many documents at
  // once (a day's file of members) ahead of book(). REQUIRES: Answered.
  void beginBooking(JournalEntry& entry);
  // Closes a row whose message never went out (Opened, or nothing left
  // this PC), with the reason; the document's mark goes first.
  void closeUnsent(JournalEntry& entry, const QString& note);
  // Settles a row by hand, as a person with the right decides: closed with
  // who decided, when and what ("처리됨" done at the service, "처리안됨"
  // not), its document's mark taken off. What the decision means for the
  // book is the person's to write.
  void settleByHand(JournalEntry& entry, bool done, const QString& who);
  // Leaves the row open with a note saying why (the answer could not be
  // read, the service could not be asked).
  void leaveOpen(JournalEntry& entry, const QString& note);
  // Sets the row apart with its reason: its document is sent nothing more
  // until the office decides.
  void setApart(JournalEntry& entry, const QString& reason);

  // A place that adds amount to a running total beside which no key can be
  // kept (a member's total paid), but which keeps, in the same record
  // write, the trace of the last booking that added to it (additionTrace).
  // Before its write the row keeps its plan: the total before and after,
  // and the trace it read ("+member:53000>106000@~2F7K"); the stop point
  // "<service>.<kind>.<name>.planned" follows. A booking done again knows
  // its addition written when the trace is its own, or when the plans of
  // the bookings that added since lead back to it; a total moved by
  // anything else (another booking, a person, an import) never passes for
  // its own, and the amount is added to the total as it stands then.
  // read gives the total now (none: no such total, nothing to write);
  // change locks the total's record, reads it again, and writes the total
  // and trace it is given back in one record write (nothing without the
  // record).
  using TotalChange = std::function<RunningTotal(const RunningTotal& now)>;
  BookingPlace addition(JournalEntry& entry, const QString& name, qint64 amount,
                        std::function<std::optional<RunningTotal>()> read,
                        std::function<void(const TotalChange& change)> change);

  // Marks a point of a request's life the journal does not write itself
  // ("sent": the message went out; "settle": a settle by hand read the row
  // and goes for its document's lock; "taken": a settle by hand of a mark
  // without a row put its row in the mark's place). The journal marks "row" (written),
  // "marked" (the document carries the mark), "answer", each place of a
  // booking (an addition's plan, "<place>.planned", before it) and
  // "booked".
  void reached(const JournalEntry& entry, const char* step) const;

  QString dataFolder() const { return m_dataFolder; }
  // Whether a seal vouches for the row (journal_seal.h): a closed row no
  // seal vouches for tells nothing of what went out.
  bool trusted(const JournalEntry& entry) const { return entry.row >= m_trustedFrom; }

 private:
  void write(JournalEntry& entry, RequestState state, const QString& answer, const QString& note);
  // Closes the rows of request's document another run left Opened.
  void closeSuperseded(const JournalRequest& request);
  // Takes the document's mark off (when it carries entry's).
  void unmark(const JournalEntry& entry);
  // Whether the addition name of entry is among those that wrote the total
  // whose trace is found: back from it through the plan of each booking
  // that added, to the trace each read before its write.
  bool addedBefore(const JournalEntry& entry, const QString& name, const QString& found);

  QString m_dataFolder;
  QHash<QString, QString> m_identities;  // service -> what this run sends under
  qint64 m_trustedFrom = 1;
};

// Whether dataFolder holds a journal (SLREQ.DBF), in any letter case. A
// reader that must not make one asks first.
bool requestJournalExists(const QString& dataFolder);

// The identities the journal's rows of service keep whole (a row that keeps
// only the code of its identity, sent_under.h, gives none), once each, from
// the first row a seal vouches for: what a folder of an earlier version
// finds its documents' codes by when the file that kept them is gone.
// Nothing when the folder has no journal.
QStringList wholeIdentitiesInJournal(const QString& dataFolder, const QString& service);

// Makes the journal anew where it is gone, empty and sealed: a person
// vouched that the rows it held are lost (journal_vouch.h).
void beginJournalAnew(const QString& dataFolder);

// A request's service and what it asks of it, as the office says them
// ("현금영수증", "발행"); a request as every message names it: its
// document and those words ("현금영수증 1000-00030 현금영수증 발행"), never
// its raw key.
QString requestServiceWord(const QString& service);
QString requestKindWord(const QString& service, const QString& kind);
QString requestWords(const JournalRequest& request);

// The mark the document of entry carries while its request is in flight
// ("#" and four letters or digits, from the row's number and identity), and
// the fingerprint the journal's seal keeps of a row.
QString journalRowMark(const JournalEntry& entry);
QString journalFingerprint(const JournalEntry& entry);
// The trace a running total keeps of the booking of entry that added to it
// last: "~", the row's number in base 36 and two letters or digits of its
// fingerprint (a row of another journal under the same number is told
// apart).
QString additionTrace(const JournalEntry& entry);

// The lock of one document of a service, taken without waiting, held until
// the object goes (or the process ends). It excludes other processes and
// other PCs on the data folder's share: one of two PCs sends, the other
// finds the lock taken and skips the document.
class DocumentLock {
 public:
  DocumentLock(const QString& dataFolder, const QString& service, const QString& document);
  // Waits up to wait for the lock another run holds.
  DocumentLock(const QString& dataFolder, const QString& service, const QString& document,
               std::chrono::milliseconds wait);
  ~DocumentLock();
  DocumentLock(const DocumentLock&) = delete;
  DocumentLock& operator=(const DocumentLock&) = delete;

  bool isHeld() const { return m_held; }

 private:
  QFile m_file;
  qint64 m_offset = 0;
  bool m_held = false;
};

// The summary line of a document another run holds.
QString heldElsewhereNote();

// Points a test build can stop the process at: the journal calls the hook
// with "<service>.<kind>.<step>" after each step of a request ("row",
// "sent", "answer", each place of its booking, "booked"). No hook is
// installed in the programs.
using JournalPointHook = void (*)(const QString& point);
void setJournalPointHook(JournalPointHook hook);
// Calls the hook with point, for a run that writes no journal row but must
// come out whole after being stopped part-way (the month's bill build:
// "BILL.build.blank", "BILL.build.appended", "BILL.build.written"), or at a
// step before a request's row ("ETAX.register.read": what it goes out
// under is read), or a vouch about to write its seal ("SEAL.vouch.sealing").
void reachJournalPoint(const QString& point);
