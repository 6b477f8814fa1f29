#pragma once

#include "cms/members/records/bank_registrations.h"

#include <QList>
#include <QString>

namespace dbf {
class Table;
}
class RequestJournal;
struct JournalEntry;

// Goes to the row the request wrote: its record when it still holds the
// payer and kind of the request; for a key of the old form, the payer's
// only row of the date. False when there is no such row (the row was
// dropped, or an old key whose payer has several rows on the date).
bool seekRequestRow(dbf::Table& day, const BankRequestKey& key);

// The registration requests of date the journal holds open (not set apart),
// in the order they were written.
QList<JournalEntry> openBankRegistrations(RequestJournal& journal, const QString& date);
