#pragma once

#include "foundation/journal/answer_outcome.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace dbf {
class Table;
}
class EtaxLink;
class RequestJournal;
struct EtaxSettings;
struct EtaxSupplier;
struct BookingPlace;
struct JournalEntry;
struct JournalRequest;

// The e-tax service's requests in the request journal (service "ETAX"):
// registrations and updates of the book's invoices (document "SLTAX|" and
// the number), withdrawals of a key ("KEY|" and the key, the book's link
// cancel), the statement attached again after a registration, and the
// CMS billing batch's invoices of its bills ("BILL|..."). How an answer is
// kept in a row, how a row left open is asked after, and how the book's
// requests are booked. Engine failures throw Failure.

inline constexpr char16_t kEtaxService[] = u"ETAX";
inline constexpr char16_t kEtaxRegisterKind[] = u"register";
inline constexpr char16_t kEtaxUpdateKind[] = u"update";
inline constexpr char16_t kEtaxDeleteKind[] = u"delete";
inline constexpr char16_t kEtaxAttachKind[] = u"attach";

QString etaxServiceName();                       // "ETAX"
// What a request goes out under at the service of settings (the business
// number "N", its 종사업장 number "J", the service's host "H" and the
// supplier as its invoices name it, "C": a fingerprint of its name,
// representative, address, business type and item), kept with its journal
// row (request_journal.h) and its invoice (sent_under.h).
QString etaxRequestIdentity(const EtaxSettings& settings);
// Declares to journal what the run's e-tax requests go out under: the
// office's settings of now, read into link (RequestJournal::sendUnder).
void sendEtaxUnderOffice(const QString& dataFolder, EtaxLink& link, RequestJournal& journal);

// What one request about a document goes out under, read once under the
// document's lock: link's settings, read under kept (what the document
// went out under; empty: the office's of now), stand for every call of the
// request while this lives, so that its row, its message and its booking
// all take that reading whatever another PC saves meanwhile. The stop
// point "ETAX.<kind>.read" follows the reading.
class EtaxGoingOut {
 public:
  EtaxGoingOut(const QString& dataFolder, EtaxLink& link, const QString& kept, const QString& kind);
  ~EtaxGoingOut();
  EtaxGoingOut(const EtaxGoingOut&) = delete;
  EtaxGoingOut& operator=(const EtaxGoingOut&) = delete;

  // Opens the journal row of request under it, the supplier kept whole
  // first (supplier_sent.h): the invoice's prints and later calls name the
  // supplier it went out as, whatever the settings say later.
  JournalEntry open(RequestJournal& journal, JournalRequest request) const;

 private:
  QString m_dataFolder;
  EtaxLink& m_link;
  QString m_under;
};

// Why an update of an invoice that went out under kept may not go out with
// the supplier of settings: the supplier it named then is not the one of
// settings (an update names the supplier whole, and the service's invoice
// would name one that never issued it). Empty when it may, or kept names
// none (an invoice of an earlier version). A link that goes under kept
// names the supplier kept named where the data folder keeps it whole
// (supplier_sent.h), so only an invoice whose supplier it does not keep
// can meet this.
QString etaxSupplierChangeRefusal(const QString& kept, const EtaxSettings& settings);
// What the invoice that holds key (or, where the invoice keeps none, its
// registration the journal holds as made) went out under (sent_under.h);
// empty when neither tells: a document of an earlier version.
QString etaxDocumentIdentity(const QString& dataFolder, const QString& key);
// The business number the invoice headers stands on went out under, as it
// keeps it: its prints name it as the supplier's. Empty when it keeps none
// (not registered, or by an earlier version).
QString etaxSupplierNoOf(const dbf::Table& headers);
// The 종사업장 number (its digits) the invoice headers stands on went out
// under: empty when it went out with none; nullopt when it keeps none (not
// registered, or by an earlier version), and its prints name the office's
// of now.
std::optional<QString> etaxSupplierBranchOf(const dbf::Table& headers);
// The supplier the invoice headers stands on went out as, whole
// (supplier_sent.h); none when the data folder does not keep it (not
// registered, or by an earlier version), and its prints name the office's
// of now.
std::optional<EtaxSupplier> etaxSupplierOf(const dbf::Table& headers);
QString etaxRowDocument(const QString& number);  // "SLTAX|0000000001"
QString etaxKeyDocument(const QString& key);     // "KEY|pn24..."
// The document a withdrawal of key is about: the book's registered invoice
// that holds the key, else the document an earlier withdrawal of the key was
// journaled under, else the one a registration or update of the key was
// (still open, say), else the key itself (one typed by hand).
QString etaxWithdrawalDocument(const QString& dataFolder, const QString& key);

// The key of an invoice numbered before it is registered (the CMS
// billing's batch): its management key, the document number it carries and
// its write date ("pn...|0000000007|2024.05.31").
QString etaxNumberedKey(const QString& managementKey, const QString& number, const QString& writeDate);
struct EtaxNumberedKey {
  QString managementKey, number, writeDate;
};
EtaxNumberedKey etaxNumberedKeyOf(const QString& key);
// The document numbers (trimmed) invoices went out to the service under,
// as the journal's numbered registrations keep them: those still open and
// those the service took. The book may not hold them yet (a booking under
// way, a book put back to before it): no other invoice may take them.
QSet<QString> etaxNumbersHandedOut(const QString& dataFolder);
// Those, and the numbers of the book's invoices whose registration the
// journal holds still open or made: the book's next number passes over
// them, so that a number handed out before a restore is never given to
// another invoice (an invoice the restored book lacks is entered again
// under its own number, typed).
QSet<QString> etaxNumbersKnown(const QString& dataFolder);

// What a row keeps as its answer: whether the service did what it was
// asked, the result text the book shows, the key it holds the invoice
// under (a registration's), and whether the invoice's statement is still to
// be attached (statements on, and not known to be attached: the attachment
// failed, or the registration was settled by asking the service).
struct EtaxAnswer {
  bool done = false;
  QString result;
  QString key;
  bool statementOwed = false;
};
QString keepEtaxAnswer(const EtaxAnswer& answer);
EtaxAnswer etaxAnswerKept(const JournalEntry& entry);

// Asks the service what it holds under key for a registration (or, with
// withdrawal, a withdrawal) whose answer is not known, under the identity
// the request went out under (empty: the settings' own): its state call, and
// for a registration the key check, whose answer 1 says the key is held.
// Read through the answer table (etax_answers.h): Done, NotDone, or
// Unknown (also when the call fails, or when nothing may be asked under the
// settings: EtaxLink::callRefusal). Calls run on the calling thread
// (callers with windows wrap this in awaitPeer).
// state, when given, receives the state the service answered (a held
// invoice's: for its text).
AnswerOutcome askEtaxService(const QString& dataFolder, EtaxLink& link, const QString& key, bool withdrawal,
                             const QString& under, std::optional<qint64>* state = nullptr);

// The record number of the book's invoice numbered number; 0 when none.
qint64 etaxInvoiceRow(const QString& dataFolder, const QString& number);

// Why the book's invoice of registration's document is not the one the
// registration sent (another total: its number handed out again); empty
// when it is, and for a document that is no invoice of the book.
QString etaxInvoiceDiffers(const QString& dataFolder, const JournalEntry& registration);
// Whether the book's invoice of withdrawal's document is withdrawn under
// the key the withdrawal took back; none when the document is no invoice
// of the book or the withdrawal was not made.
std::optional<bool> etaxInvoiceShowsWithdrawal(const QString& dataFolder, const JournalEntry& withdrawal);

// The place ("invoice") a registration or update of the book's invoice
// numbered number writes: the key, "연동완료" and what it went out under
// (under, kept with the invoice: sent_under.h) with the result when the
// service took it, the result alone when not.
QList<BookingPlace> etaxInvoicePlaces(const QString& dataFolder, const QString& number, const EtaxAnswer& answer,
                                      const QString& under);

// The places the booking of a withdrawal of the book's key writes: the
// registered invoice ("연동완료") that holds the key ("invoice": "연동취소"
// and the result when it was withdrawn, the result alone when not). A key
// no registered invoice holds (one typed by hand) changes no row.
QList<BookingPlace> etaxWithdrawalPlaces(const QString& dataFolder, const QString& key, const EtaxAnswer& answer);

// The places the booking of a kept answer writes, for a row of document
// (cms's batch gives those of its bills).
using EtaxBooking = std::function<QList<BookingPlace>(const JournalEntry& entry, const EtaxAnswer& answer)>;
