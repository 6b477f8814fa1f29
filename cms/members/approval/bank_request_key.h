#pragma once

#include <QList>
#include <QString>

namespace dbf {
class Table;
}
class RequestJournal;
struct JournalEntry;

// The journal key of a member's bank request:
// "<date>|<payer>|<kind>|<row>|<name>", the request date, the payer number,
// the request kind ("N", "U", "D"), the record number of the row the
// request wrote in the date's rows (DOCMEM/m<yyyymmdd>.DBF) and the
// member's name as the request carried it. A request is settled from that
// row alone: an earlier request of the same payer and date (an approval, a
// refusal kept from an earlier file) has a row of its own. The name tells
// people which member the bank holds when the member's row is gone (a
// restore of an older archive). Keys written before the row was kept read
// "<date>|<payer>" (kind empty, row 0), before the name was kept without it.
struct BankRequestKey {
  QString date;  // "yyyy.mm.dd"
  QString payer;
  QString kind;
  qint64 row = 0;
  QString name;  // cut to kNameWidth bytes, without the key's separators

  // The most CP949 bytes of the name a key keeps: the key and what the
  // request went out under share the journal's key field.
  static constexpr int kNameWidth = 16;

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
