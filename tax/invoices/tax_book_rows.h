#pragma once

#include <QString>

namespace dbf {
class Table;
}

// The book's changes to one document: deleting it and recording a link
// cancel. Engine failures throw Failure.

// The state of a document registered at the e-tax service, which the book
// neither deletes nor lets the entry screen's later save hide from the
// service.
inline constexpr char16_t kTaxLinkedState[] = u"연동완료";

// Why the current document cannot be deleted, or empty when it can: one a
// request to the e-tax service carries (inFlightRefusal) waits until the
// request is settled; a document the e-tax service holds, registered
// ("연동완료", "수정예정") or issued ("발행완료"), is cancelled there first, so
// the buyer never keeps an invoice the book no longer has.
QString taxDeleteRefusal(const dbf::Table& headers);

// Why the current document cannot be changed in place, or empty when it
// can: one a request to the e-tax service carries waits until the request
// is settled (the service would keep what went out, the book another
// thing); one the e-tax service has issued ("발행완료") is what the buyer
// holds, so it is cancelled there or answered by a modified invoice, never
// edited here (its state would fall back to one to send, and the book
// would no longer match the issued invoice).
QString taxEditRefusal(const dbf::Table& headers);

// Deletes the document the header cursor stands on: the audit row (kind
// "SLTAX", "삭제", the number as stored) first, then the header, then its
// lines under the codes "1" to "K", each locked, deleted and committed on
// its own. REQUIRES: taxDeleteRefusal() is empty. audit: SLEVENT.DBF.
void deleteTaxDocument(dbf::Table& headers, dbf::Table& lines, dbf::Table& audit);

// Records the outcome of a link cancel on the document the header cursor
// stands on: SLTAX27 the service's text, and SLTAX29 "연동취소" when the
// service accepted the cancel.
void recordTaxLinkCancel(dbf::Table& headers, bool cancelled, const QString& resultText);
