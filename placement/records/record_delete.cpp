#include "placement/records/record_delete.h"

#include "foundation/audit/audit_log.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "placement/records/ledger.h"
#include "foundation/records/record_files.h"

bool deleteLedgerRecord(const Ledger& ledger, dbf::Table& records, dbf::Table& audit) {
  if (records.eof()) return false;
  records.lockRecord();
  try {
    if (records.isDeleted()) {
      records.unlockRecord();
      return false;
    }
    const QString code = records.text(ledger.codeField);
    xLogEvent(ledger.tag, QStringLiteral("삭제"), code, QString(), audit);
    if (ledger.withPhotos) xDeleteImages(code.trimmed());
    ledger.deleteDependants(code);
    records.deleteRecord();
    records.unlockRecord();
    records.commit();
  } catch (...) {
    // The failure in flight is the one to report; the lock must not outlive
    // the command whatever the unlock meets.
    try {
      records.unlockRecord();
    } catch (const Failure&) {
    }
    throw;
  }
  return true;
}
