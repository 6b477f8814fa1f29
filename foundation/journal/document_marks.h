#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "platform/dbf/table_model.h"

namespace dbf {
class Table;
}

// The mark a document carries while a request about it is in flight: the
// request journal writes it on the document before the message leaves and
// takes it off once the booking is done, so that the documents and the
// journal can be held against each other (journal_check.h). A mark is "#"
// and four letters or digits, made from the journal row it stands for.
//
// Where each kind of document keeps it:
//  - a bill, "BILL|<period>|<customer>|<payer>|<discriminator>" (the
//    receipt batch) or "<period>|<payer>|<discriminator>" (the card
//    service): BCMS80, four places the bills keep for nothing else, the
//    mark without its "#";
//  - a cash receipt, "SLEC|<number>": the end of SLEC13, its last result;
//  - an invoice, "SLTAX|<number>": the end of SLTAX27, its last result;
//  - a member, "MEMBER|<customer>": the end of SLCMS79, its note;
//  - a bank-registration request date, "DAY|<yyyy.mm.dd>": the end of
//    SLCMSH09, the time its results came, of the date's request history
//    row (the day's cancel; results of the date wait for it, so the field
//    is blank while it is in flight).
// Other documents ("KEY|" a key typed by hand) carry no mark. In a text field the mark follows the text, cut to leave
// room for it; writers of the field keep a mark that stands there
// (textKeepingMark).
//
// A receipt's SLEC13 and an invoice's SLTAX27 keep besides, right after
// their text, the code of what the document went out under
// (sent_under.h): "@" and four letters or digits. Writers keep it as they
// keep the mark, and nothing shows it.
//
// A member's SLCMS79 keeps besides, between its note and its mark, the
// trace of the last booking that added to the member's total paid ("~" and
// letters or digits, RequestJournal::addition), written with the total in
// one record write: a booking done again knows by it whether its own
// addition was written. Writers of the field keep it as they keep the mark.
//
// Engine failures throw Failure. Not thread-safe.

inline constexpr int kMarkLength = 5;

// The mark at the end of a field's text, or empty.
QString markIn(const QString& text);
// The trace a field's text keeps before its mark (or at its end), or empty.
QString traceIn(const QString& text);
// The text as people read it: without the mark and the trace at its end.
QString textWithoutMark(const QString& text);
// Whether field is one a document keeps its mark at the end of (SLEC13,
// SLTAX27, SLCMS79, SLCMSH09).
bool keepsMark(QStringView field);
// columns as people read them: a column of a field that keeps marks shows
// its text without the mark (then its own format, if any). Every grid,
// list and print of those fields shows them through here or
// textWithoutMark, so that no mark ever reaches a person.
QList<dbf::GridColumn> markFreeColumns(QList<dbf::GridColumn> columns);
// text with mark after it, cut to widthBytes (CP949) with room for it; an
// empty mark gives the text alone.
QString textWithMark(const QString& text, const QString& mark, int widthBytes);
// What a writer of a marked field stores: the new text, keeping the trace
// and the mark stored now (empty when none).
QString textKeepingMark(const QString& newText, const QString& stored, int widthBytes);

// Writes text into field of the row the cursor of table stands on (under
// the caller's lock), keeping the mark the field carries when it is a
// field that keeps marks (SLEC13, SLTAX27, SLCMS79, SLCMSH09). Every writer of those
// fields writes through here, but for a booking's own place on its own
// document, whose write shows the answer: the request's mark may go with
// it (the journal allows a booking under way without its mark), and its
// text is not cut to make room.
void setTextKeepingMark(dbf::Table& table, QStringView field, const QString& text);
// Writes trace into the marked field of the row the cursor of table stands
// on (under the caller's lock), in place of the trace it keeps, its text
// cut to leave room and its mark kept.
void setTraceKeepingText(dbf::Table& table, QStringView field, const QString& trace);
// The code of what the document went out under (sent_under.h) a field's
// text keeps before its trace and mark, or empty; and its write, as the
// trace's.
QString underIn(const QString& text);
void setUnderKeepingText(dbf::Table& table, QStringView field, const QString& code);

struct DocumentMark {
  bool kept = false;    // the document's kind keeps marks
  bool exists = false;  // a row holds the document
  QString mark;         // the mark it carries, or empty
};
DocumentMark readDocumentMark(const QString& dataFolder, const QString& document);

// Writes mark (empty: takes the mark off) on the document, under its row's
// lock, when the document carries expected. Otherwise writes nothing;
// found then receives the mark it carries.
enum class MarkSwap { Done, Other, NoDocument };
MarkSwap swapDocumentMark(const QString& dataFolder, const QString& document, const QString& expected,
                          const QString& mark, QString* found = nullptr);

// swapDocumentMark for many documents at once, each table of them written
// as one update (in slices, batched_writes.h) under the table's lock; each
// change learns its own outcome, and found the mark its document carried.
struct MarkChange {
  QString document;
  QString expected;
  QString mark;
  MarkSwap result = MarkSwap::NoDocument;
  QString found;
};
void swapDocumentMarks(const QString& dataFolder, QList<MarkChange>& changes);

// Every document of the data folder that carries a mark: the cash-receipt
// book, the invoice book, the members, the bank request dates and the bills
// of every month.
struct MarkedDocument {
  QString document;
  QString mark;
};
QList<MarkedDocument> markedDocuments(const QString& dataFolder);
// The codes of what they went out under (sent_under.h) that the data
// folder's documents keep, by service: its receipts ("CASH"), invoices
// ("ETAX") and bills ("CARD").
QHash<QString, QSet<QString>> sentUnderCodes(const QString& dataFolder);

// Why the document may not be changed now: a request about it is in
// flight (it carries a mark), and what that request carries must stay as
// it went out until the request is settled. A member is refused too while
// a request about one of its bills is open (the card charge carries the
// member's card). Empty when it may. Every screen that changes what a
// request carries of a bill or a member (the bill's amounts, the member's
// payment fields), and every import, asks here first.
QString inFlightRefusal(const QString& dataFolder, const QString& document);
// The same for a document whose row the caller stands on (an import walking
// its table): the row is not looked up again.
QString inFlightRefusal(const dbf::Table& row, const QString& document);
// The documents of the request journal's open rows (none without a
// journal), read once for a caller that asks about many rows in a row.
QStringList openRequestDocuments(const QString& dataFolder);
// inFlightRefusal(row, document) against openDocuments, read before by
// openRequestDocuments.
QString inFlightRefusal(const dbf::Table& row, const QString& document, const QStringList& openDocuments);
// The journal's name of a bill (the receipt batch's form, which every
// request on the bill finds its mark under too).
QString billDocument(const QString& period, const QString& customer, const QString& payer,
                     const QString& discriminator);
QString memberDocument(const QString& customer);

// How a message names the document: "청구 2024.05 P1-000001" ("청구 2024.05
// P1" for a bill without a discriminator), "현금영수증 1000-00001",
// "세금계산서 0000000001", "회원 42".
QString documentLabel(const QString& document);
// documentLabel(document), followed by key when there is one: how a progress
// text names the document a request to a service is about.
QString requestLabel(const QString& document, const QString& key);
