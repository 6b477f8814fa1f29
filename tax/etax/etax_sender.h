#pragma once

#include <QDate>
#include <QString>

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
};

// Sends every row that query (sendTargetQuery) selects, in document-number
// order: "연동예정" through the link's RegistInvoice, "수정예정" through
// UpdateInvoice under the row's SLTAX28. Accepted: SLTAX27 the result
// text (which says so when only the statement could not be attached),
// SLTAX28 the key, SLTAX29 "연동완료". Refused: SLTAX27 the reason, the
// state kept.
// A call that fails ends the run at its row: the key the link used is
// stored in SLTAX28 of that row (so it can be looked up at the service
// before the row is sent again) and Failure(IoError) names the document,
// that key and the failure.
EtaxSendCount sendEtaxRows(const QString& dataFolder, const QString& query, EtaxLink& link);

// CheckInvoiceStates: asks the service the state of every "연동완료" row;
// SLTAX27 takes invoiceStateText, and a state from 3000 to 3999 turns the
// row to "발행완료". A row the service gives no state for is left as it
// is. The link's settings are read first.
void checkEtaxStates(const QString& dataFolder, EtaxLink& link, const QDate& today);

// The row command: the row recNo turns "발행안함".
void markNotToIssue(const QString& dataFolder, qint64 recNo);
