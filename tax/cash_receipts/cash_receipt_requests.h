#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class CashReceiptApprovalLink;
class RequestJournal;
struct BookingPlace;
struct JournalEntry;

// The requests of every run that issues or cancels a cash receipt (the
// book's send run and cancel, the CMS billing's batch), made through the
// request journal (foundation/journal/request_journal.h) under the
// document's lock, their answers read through the service's answer table
// (cash_answers.h). The approval service cannot be asked what it holds; a
// request whose answer is not known is settled by the network cancel of
// exactly that request (its stamp and values), which undoes it whether or
// not the service had acted: the document is then free to be sent anew.
// Engine failures throw Failure. User-interface thread only.

inline constexpr char16_t kCashService[] = u"CASH";

// How the cash-receipt books name a request whose answer was lost (it went
// out, no answer was read): the book row's result field, the run's line
// and the list of open requests all say it.
inline constexpr char16_t kCashNoAnswer[] = u"응답없음";

// One issue or cancel of one document.
struct CashRequest {
  QString document;  // "SLEC|1000-00001", "BILL|202405|1|P1|000001"
  bool cancel = false;
  QString idNo;      // as stored; only its digits are sent
  QString idKind;    // "개인" or another word for a business
  qint64 supply = 0;
  qint64 vat = 0;
  QString origApprovalNo, origDate, reason;  // a cancel's
};

struct CashAnswer {
  enum class Result {
    Accepted,      // approvalNo, message, stamp
    Refused,       // by the service, or never sent (message says why)
    Undone,        // an earlier request the network cancel undid
    Unsettled,     // the answer is not known; the document waits
    HeldElsewhere, // another run holds the document
    Blocked,       // the document's last request is not settled
    AlreadyDone,   // the document's last request, of this kind, was accepted
                   // (another run sent it since this run read its book, or
                   // the document was put back to before it): booked from
                   // the journal
  };
  Result result = Result::Refused;
  QString approvalNo, message, stamp;
  // What the request went out under (its journal row's identity): an
  // issue accepted keeps it with the receipt (sent_under.h).
  QString under;
};

// The places the booking of an answer (Accepted, Refused, Undone) writes
// into the run's books, the document last: called once the answer is kept
// in the journal, and again by any later run that finds the booking cut.
using CashBook =
    std::function<QList<BookingPlace>(const QString& document, bool cancel, const CashAnswer& answer)>;

// What a network cancel needs of a request, kept in its journal key:
// "stamp|kind code|id digits|supply|vat|approval cancelled|its date" (the
// last two empty for an issue).
QString cashRequestKey(const QString& stamp, const CashRequest& request);

// Whether row, a request of the journal, sent what request would send (its
// kind, identification number, amounts and, for a cancel, the approval it
// cancels): only then is request's document the one the row is about. A
// number handed out again after a restore names another receipt. A row of
// an earlier version, whose key keeps none of it, is taken to have.
bool sentAsRequested(const JournalEntry& row, const CashRequest& request);
// The receipt numbers of the book the journal holds an issue of that may
// have gone out (still open) or that the service approved: the book's next
// number passes over them, so that a receipt the restored book lacks keeps
// its number for its own entry again.
QSet<QString> cashNumbersKnown(const QString& dataFolder);

// What a row keeps of an answer (Accepted, Refused, Undone), and the
// answer a row keeps (its stamp from the row's key).
QString keepCashAnswer(const CashAnswer& answer);
CashAnswer cashAnswerKept(const JournalEntry& entry);
// What a request to the service of link goes out under (requestIdentity):
// the merchant number and the service's host.
QString cashRequestIdentity(const CashReceiptApprovalLink& link);
// What the receipt of document went out under, as it keeps it (or, where
// it keeps none, as its issue the journal holds accepted kept it); empty
// when neither tells: a receipt of an earlier version.
QString cashDocumentIdentity(const QString& dataFolder, const QString& document);

class CashReceiptRequests {
 public:
  CashReceiptRequests(const QString& dataFolder, CashReceiptApprovalLink& link);
  ~CashReceiptRequests();
  CashReceiptRequests(const CashReceiptRequests&) = delete;
  CashReceiptRequests& operator=(const CashReceiptRequests&) = delete;

  // Settles the open rows of the documents that start with prefix, of
  // every kind: a row that never went out is closed, a kept answer is
  // booked, a request without one is undone by a network cancel and booked
  // as Undone. Returns what happened, one line per document ("1000-00001:
  // ..."), rows it could not settle among them; the open rows of other
  // documents (another run's) are named.
  QStringList settle(const QString& prefix, const CashBook& book);

  // Sends request and books its answer; an issue of no amount (supply and
  // VAT 0 or less) is refused without sending (and without a booking). A
  // request whose answer is not known stays open in the journal
  // (Unsettled), what its document carries untouched, and is settled by
  // the next run.
  CashAnswer send(const CashRequest& request, const CashBook& book);

  // Has show write on document that the answer to its request (a cancel
  // or not) was lost, each time a request is left waiting after it went
  // out (Unsettled), before the run goes on. None: the documents are not
  // touched.
  void showUnanswered(std::function<void(const QString& document, bool cancel)> show);

  // Whether the journal holds a request of document.
  bool known(const QString& document);

  // The line of a document for a run's report: "<name>: <what>".
  static QString line(const QString& document, const QString& what);
  static QString describe(const CashAnswer& answer);
  // Whether the answer leaves its document waiting (unsettled, held by
  // another run, or blocked by an unsettled request): news for the user.
  static bool leavesWaiting(const CashAnswer& answer);

 private:
  CashAnswer settleEntry(JournalEntry& entry, const CashBook& book);
  // The stamps the journal's requests to idDigits or of document went out
  // under, closed ones included: none may go out again.
  QSet<QString> stampsTaken(const QString& idDigits, const QString& document);
  void book(JournalEntry& entry, const CashBook& book, CashAnswer answer);
  // Leaves entry waiting for its lost answer, with note, and shows it.
  void leaveUnanswered(JournalEntry& entry, const QString& note);

  QString m_dataFolder;
  CashReceiptApprovalLink& m_link;
  std::unique_ptr<RequestJournal> m_journal;
  std::function<void(const QString& document, bool cancel)> m_showUnanswered;
};
