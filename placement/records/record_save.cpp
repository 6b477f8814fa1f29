/*
 * Saves a screen's entry as a new or a changed ledger record, with its audit row and memo file.
 * saveLedgerRecord checks that the text can be stored, then hands over to insertRecord or
 * modifyRecord, which share the field writing and the logging. The outcome is filled in along the
 * way, and saved stays false only when the user declines a new code. An insert may change
 * entry.code, so the caller's entry holds the final code afterwards.
 */
#include "placement/records/record_save.h"

#include "foundation/audit/audit_log.h"
#include "office/agency/record_keys.h"
#include "platform/dbf/table.h"
#include "placement/records/code_order.h"
#include "placement/records/ledger.h"
#include "placement/records/record_entry.h"
#include "foundation/records/record_files.h"
#include "foundation/records/record_renumbering.h"
#include "placement/records/search_keys.h"
#include "placement/records/unencodable_text.h"
#include "placement/records/write_guards.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/catalogue_open.h"


namespace {

void refuseUnencodableEntry(const Ledger& ledger, const RecordEntry& entry) {
  refuseUnencodable(ledger.codeField, entry.code);
  for (const EntryField& field : ledger.entryFields) refuseUnencodable(field.name, entry.fields.value(field.name));
  refuseUnencodable(QStringLiteral("메모"), entry.memo);
}

// Whether a live record holds code; a blank code counts as held, since a
// record without a code could never be found again.
bool codeTaken(const Ledger& ledger, dbf::Table& records, const QString& code) {
  if (code.trimmed().isEmpty()) return true;
  CodeOrder byCode(records, ledger.codeField);
  if (!records.seek(code)) return false;
  // Deleted rows can share the code and come before a live one, so the search goes on until the
  // code changes.
  for (; !records.eof(); records.skip()) {
    if (!fieldHolds(records, ledger.codeField, code)) return false;
    if (!records.isDeleted()) return true;
  }
  return false;
}

void recordSaveWriteFields(const Ledger& ledger, dbf::Table& records, const RecordEntry& entry) {
  for (const EntryField& field : ledger.entryFields) {
    const QString value = entry.fields.value(field.name);
    if (field.rightAligned) {
      // The width comes from the table itself: "85" in a column of width 5 is stored as "   85".
      const int width = records.fields().at(records.fieldIndex(field.name)).width;
      records.setText(field.name, xPadLeft(value.trimmed(), width));
    } else {
      records.setText(field.name, value);
    }
  }
  records.setText(u"SLM39", entry.mailing ? ledger.mailingTicked : QStringLiteral("0"));
  records.setText(u"SLM49", entry.sms ? QStringLiteral("1") : QStringLiteral("0"));
  const SearchKeys keys = ledger.searchKeys(entry.fields);
  records.setText(u"SLM55", keys.slm55);
  // When the ledger's key builder supplies no value, the field is left as it stands.
  if (keys.slm57) records.setText(u"SLM57", *keys.slm57);
  records.setText(u"SLM66", keys.slm66);
}

void logSave(const LedgerTables& tables, ScreenMode mode, const QString& code) {
  xLogEvent(tables.ledger.tag, ModeCaptions::ledger().of(mode), code, QString(), tables.audit);
}

void insertRecord(const LedgerTables& tables, RecordEntry& entry, const DuplicateQuestion& askRenumber,
                  SaveOutcome& outcome) {
  const Ledger& ledger = tables.ledger;
  dbf::Table& records = tables.records;
  QString code = renumberingCode(entry.code);
  // Held from the lookup to the commit, so that no other PC can store the same code in between.
  TableLock lock(records);
  while (codeTaken(ledger, records, code)) {
    lock.release();
    if (!askRenumber()) return;
    outcome.renumbered = nextRecordCode(ledger, records);
    entry.code = code = outcome.renumbered->nextCode;
    // Another PC may have taken the proposed code while the lock was free, so the loop tests it
    // again.
    lock.take();
  }
  entry.code = code;
  logSave(tables, ScreenMode::Insert, code);
  // Until written() is called, a failure marks the appended row deleted again, so no half-filled
  // record stays live.
  AppendedRow row(records);
  records.setText(ledger.codeField, code);
  recordSaveWriteFields(ledger, records, entry);
  records.commit();
  row.written();
  // Released only after the commit, when the next PC's lookup can find the new code.
  lock.release();
  records.unlockRecord();
  outcome.saved = true;
}

// The code is not written here, yet entry.code names the audit row and later the memo file, so it
// must be the code of the row the table stands on.
void modifyRecord(const LedgerTables& tables, const RecordEntry& entry, SaveOutcome& outcome) {
  RowLock lock(tables.records);
  logSave(tables, ScreenMode::Modify, entry.code);
  recordSaveWriteFields(tables.ledger, tables.records, entry);
  tables.records.unlockRecord();
  tables.records.commit();
  outcome.saved = true;
}

}  // namespace

QString duplicateCodeQuestion() {
  return QStringLiteral(
      "관리번호는\r중복되어서는 안됩니다.!\r\r새로운 관리번호를 자동으로 부여한 후\r저장하겠습니까 ?");
}

SaveOutcome saveLedgerRecord(const LedgerTables& tables, ScreenMode mode, RecordEntry& entry,
                             const DuplicateQuestion& askRenumber) {
  // Comes before any lock or audit row, so a refused value leaves no trace of the attempt.
  refuseUnencodableEntry(tables.ledger, entry);
  SaveOutcome outcome;
  if (mode == ScreenMode::Insert)
    insertRecord(tables, entry, askRenumber, outcome);
  else
    modifyRecord(tables, entry, outcome);
  // Waits for the record because an insert may have renumbered it, and the file name needs the
  // final code. If the memo cannot be written, the failure is thrown with the record already
  // saved.
  if (outcome.saved) xSaveMemo(entry.memo, tables.ledger.memoPath(openerDataFolder(), entry.code));
  return outcome;
}
