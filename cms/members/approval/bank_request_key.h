#pragma once

#include <QList>
#include <QString>

namespace dbf {
class Table;
}
class RequestJournal;
struct JournalEntry;

// The journal key of a member's bank request: "<date>|<payer>|<kind>|<row>",
// the request date, the payer number, the request kind ("N", "U", "D") and
// the record number of the row the request wrote in the date's rows
// (DOCMEM/m<yyyymmdd>.DBF). A request is settled from that row alone: an
// earlier request of the same payer and date (an approval, a refusal kept
// from an earlier file) has a row of its own. Keys written before the row
// was kept read "<date>|<payer>" (kind empty, row 0).
struct BankRequestKey {
  QString date;  // "yyyy.mm.dd"
  QString payer;
  QString kind;
  qint64 row = 0;

  QString text() const;
  static BankRequestKey read(const QString& key);
};

// Goes to the row the request wrote: its record when it still holds the
// payer and kind of the request; for a key of the old form, the payer's
// only row of the date. False when there is no such row (the row was
// dropped, or an old key whose payer has several rows on the date).
bool seekRequestRow(dbf::Table& day, const BankRequestKey& key);

// The registration requests of date the journal holds open (not set apart),
// in the order they were written.
QList<JournalEntry> openBankRegistrations(RequestJournal& journal, const QString& date);
