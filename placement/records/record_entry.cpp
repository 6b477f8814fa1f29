/*
 * Turns the current row into the RecordEntry that saveLedgerRecord takes back, with the code left
 * padded as stored.
 */
#include "placement/records/record_entry.h"

#include "platform/dbf/table.h"
#include "placement/records/ledger.h"
#include "foundation/records/record_files.h"
#include "foundation/tables/catalogue_open.h"

RecordEntry readRecordEntry(const Ledger& ledger, const dbf::Table& records) {
  RecordEntry entry;
  entry.code = records.text(ledger.codeField);
  for (const EntryField& field : ledger.entryFields) entry.fields.insert(field.name, records.text(field.name).trimmed());
  // Only "0" clears the box: a blank flag reads as ticked, as do "1" and "2".
  entry.mailing = records.text(u"SLM39").trimmed() != u"0";
  entry.sms = records.text(u"SLM49").trimmed() != u"0";
  xLoadMemo(entry.memo, ledger.memoPath(openerDataFolder(), entry.code));
  return entry;
}
