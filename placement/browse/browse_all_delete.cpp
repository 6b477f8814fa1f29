#include "browse/browse_all_delete.h"

#include "audit/audit_log.h"
#include "failure.h"
#include "ledger/dependant_delete.h"
#include "records/record_files.h"

const BrowseAllLedger& jobSeekerBrowse() {
  static const BrowseAllLedger ledger{QStringLiteral("ILM"), QStringLiteral("ILM01"), QStringLiteral("ILM03"), true,
                                      DeleteSeekerDependants};
  return ledger;
}

const BrowseAllLedger& jobOfferBrowse() {
  static const BrowseAllLedger ledger{QStringLiteral("ILY"), QStringLiteral("ILY01"), QStringLiteral("ILY03"), false,
                                      DeleteOfferDependants};
  return ledger;
}

QString browseAllDeleteQuestion(const QString& name) {
  return name + QStringLiteral("\r\r확실히 삭제하겠습니까 ?\r\r삭제를 할 경우 개인신상과 가족사항 등은 삭제되어지나\r"
                               "과거의 간병이력은 삭제되지않습니다.");
}

bool deleteFromBrowse(const BrowseAllLedger& ledger, dbf::Table& dataSet, dbf::Table& eventTable) {
  if (dataSet.eof()) return false;
  dataSet.lockRecord();
  try {
    if (dataSet.isDeleted()) {
      dataSet.unlockRecord();
      return false;
    }
    const QString code = dataSet.text(ledger.codeField);
    xLogEvent(ledger.kind, QStringLiteral("삭제"), code, QString(), eventTable);
    if (ledger.withPictures) xDeleteImages(code.trimmed());
    ledger.deleteDependants(code);
    dataSet.deleteRecord();
    dataSet.unlockRecord();
    dataSet.commit();
  } catch (...) {
    // The failure in flight is the one to report; the lock must not outlive
    // the command whatever the unlock meets.
    try {
      dataSet.unlockRecord();
    } catch (const Failure&) {
    }
    throw;
  }
  return true;
}
