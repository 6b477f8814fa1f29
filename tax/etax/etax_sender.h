#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class EtaxLink;
struct TTaxBaro;

namespace dbf {
class Table;
}

// The rows the e-tax link screen changes in the data folder's SLTAX.DBF:
// the send of its targets, the poll of their issue states and the row
// command "발행안함". Each works on a cursor of its own and changes a row
// under its record lock (lock, set, commit). Service calls run through
// awaitPeer (foundation/net/peer_wait.h), so the program's window keeps
// painting and the user may stop a call.
//
// Failures: engine failures throw Failure; a transport failure, a SOAP
// fault or a stopped call ends the run at its row with Failure(IoError)
// (see sendEtaxRows); rows already written stay written.

// The link's record of the row headers stands on: the seventeen texts (the
// lines are filled by the link's LoadItemLines).
TTaxBaro taxBaroOfRow(const dbf::Table& headers);

struct EtaxSendCount {
  int done = 0;
  int failed = 0;
  // The sends whose answer was lost: neither done nor failed, the service
  // may hold them (the next send asks it before sending again).
  int unanswered = 0;
  // The documents not sent because the service holds them under their
  // stored keys already: "<number> (연동문서번호 <key>): <state text>".
  QStringList alreadyHeld;
  // Per document the run sent, settled from an earlier run or passed
  // over: "<number>: <what>".
  QStringList documents;
};

// Sends every row that query (sendTargetQuery) selects, in document-number
// order: "연동예정" through the link's RegistInvoice, "수정예정" through
// UpdateInvoice under the row's SLTAX28. Accepted: SLTAX27 the result
// text (which says so when only the statement could not be attached),
// SLTAX28 the key, SLTAX29 "연동완료". Refused: SLTAX27 the reason, the
// state kept.
//
// Nothing is registered twice: a row that holds a key (a send whose answer
// was lost stored it) is first looked up at the service (GetTaxInvoiceState).
// A "연동예정" row the service holds (isHeldState) is not registered again,
// and a "수정예정" row the service has issued is not sent as an update (an
// issued invoice is changed only at the service); either takes the state
// ("연동완료", or "발행완료" for an issued one) and its text in SLTAX27, keeps
// its key and is named in alreadyHeld. A key the service does not hold
// leaves the row to be registered under a new one.
//
// Every request goes through the request journal under the document's
// lock: the run first settles what earlier runs left open (a registration
// whose answer was lost is looked up under its key; one the service can
// neither confirm nor deny stays open and is never registered anew under
// another key), passes over a document another run holds or whose last
// request is unsettled, and attaches again a statement the service did not
// take after a registration. documents names each.
//
// A call that fails ends the run at its row: the key the link used is
// stored in SLTAX28 of that row (so it can be looked up at the service
// before the row is sent again) and Failure(IoError) names the document,
// that key and the failure; countAtStop (when given) then takes what the
// run counted, its last send among the unanswered.
EtaxSendCount sendEtaxRows(const QString& dataFolder, const QString& query, EtaxLink& link,
                           const QDate& today = QDate::currentDate(), EtaxSendCount* countAtStop = nullptr);

// "전송결과: 완료(n), 실패(m)", then ", 응답없음(k)" when k sends lost their
// answer.
QString etaxSendResultText(const EtaxSendCount& count);

// Settles every e-tax request of the book's invoices earlier runs left
// open, as sendEtaxRows does first (the CMS batch's are named): for the
// book's link cancel, which sends one withdrawal. Returns what it did, per
// document ("<number>: <what>").
QStringList settleEtaxRequests(const QString& dataFolder, EtaxLink& link, const QDate& today = QDate::currentDate());

// A row in a state to send that is no send target, and why (setAsideReason).
struct EtaxSetAside {
  QString number;   // SLTAX01 trimmed
  QString company;  // SLTAX05 trimmed
  QString reason;
};
// The rows that query (setAsideQuery) selects, in document-number order.
QList<EtaxSetAside> setAsideRows(const QString& dataFolder, const QString& query);

// CheckInvoiceStates: asks the service the state of every "연동완료" row;
// SLTAX27 takes invoiceStateText, and a state from 3000 to 3999 turns the
// row to "발행완료". A row the service gives no state for is left as it
// is. The link's settings are read first.
void checkEtaxStates(const QString& dataFolder, EtaxLink& link, const QDate& today);

// The row command: the row recNo turns "발행안함", unless a request in
// flight carries it: then the row stays, and the refusal says why
// (inFlightRefusal).
QString markNotToIssue(const QString& dataFolder, qint64 recNo);
