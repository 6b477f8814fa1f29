#pragma once

#include <QFile>
#include <QList>
#include <QString>

#include <optional>

// The request journal: one row for every request that asks a service to
// move money or issue a document, kept in SLREQ.DBF in the data folder so
// that every PC sees the rows of every other.
//
// The rule every run keeps with it:
//  1. take the document's lock (DocumentLock); a document locked elsewhere
//     is skipped and the run says so;
//  2. look at the document's last row: a row not closed (Sending, Answered,
//     Apart) means nothing new is sent for the document;
//  3. open() the row (committed, state Sending) before the message leaves;
//  4. answer() with what the service said before the book changes;
//  5. change the book, then close() the row.
// At its start every run settles the rows of its service left Sending (by
// asking the service what it holds under the row's key) or Answered (by
// booking the answer kept in the row); where the service cannot be asked
// the row is setApart() with its reason, for the office to decide.
//
// The table is created on first use. Engine and I/O failures throw
// Failure. Not thread-safe: one object belongs to one thread.

enum class RequestState {
  Sending,   // the request may have gone out; its answer is not known
  Answered,  // the answer is kept in the row; the book may lag behind it
  Closed,    // answered and booked, or known never to have been acted on
  Apart,     // its outcome cannot be learnt: set apart for the office
};

struct JournalRequest {
  QString service;   // "CARD", "CASH", "ETAX", "BANK" ...
  QString document;  // the document the request is about, e.g. "202405|P1|000001"
  QString kind;      // "charge", "cancel", "register" ...
  QString key;       // the key or sequence the request goes out under
  qint64 amount = 0;
};

struct JournalEntry {
  JournalRequest request;
  RequestState state = RequestState::Sending;
  QString answer;  // what the service answered, as the run keeps it
  QString note;    // why the row stays open or was set apart
  qint64 row = 0;  // the row in the journal table

  bool isSettled() const { return state == RequestState::Closed; }
};

class RequestJournal {
 public:
  explicit RequestJournal(const QString& dataFolder);
  RequestJournal(const RequestJournal&) = delete;
  RequestJournal& operator=(const RequestJournal&) = delete;

  // The last row of the document at the service, or none.
  std::optional<JournalEntry> last(const QString& service, const QString& document);
  // Every row of the service not closed, Sending and Answered first (in
  // the order they were opened), then those set apart.
  QList<JournalEntry> unsettled(const QString& service);

  // Writes the row of request as Sending and commits it. REQUIRES: the
  // document's lock is held.
  JournalEntry open(const JournalRequest& request);
  // Keeps the service's answer in the row (Answered).
  void answer(JournalEntry& entry, const QString& answer);
  // Closes the row with its outcome (what the book now shows).
  void close(JournalEntry& entry, const QString& outcome);
  // Leaves the row Sending with a note saying why (the answer could not be
  // read, the service could not be asked).
  void leaveOpen(JournalEntry& entry, const QString& note);
  // Sets the row apart with its reason: its document is sent nothing more
  // until the office decides.
  void setApart(JournalEntry& entry, const QString& reason);

  // Marks a point of a request's life the journal does not write itself
  // ("sent": the message went out; "booked": the book changed).
  void reached(const JournalEntry& entry, const char* step) const;

  QString dataFolder() const { return m_dataFolder; }

 private:
  void write(JournalEntry& entry, RequestState state, const QString& answer, const QString& note);

  QString m_dataFolder;
};

// The lock of one document of a service, taken without waiting, held until
// the object goes (or the process ends). It excludes other processes and
// other PCs on the data folder's share: one of two PCs sends, the other
// finds the lock taken and skips the document.
class DocumentLock {
 public:
  DocumentLock(const QString& dataFolder, const QString& service, const QString& document);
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
// "sent", "answer", "booked"; a booking that writes two tables marks the
// step between them, e.g. "VIRT.issue.member"). No hook is installed in the
// programs.
using JournalPointHook = void (*)(const QString& point);
void setJournalPointHook(JournalPointHook hook);
// Calls the hook with point, for a run that writes no journal row but must
// come out whole after being stopped part-way (the month's bill build:
// "BILL.build.blank", "BILL.build.appended", "BILL.build.written").
void reachJournalPoint(const QString& point);
