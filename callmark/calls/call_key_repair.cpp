#include "callmark/calls/call_key_repair.h"

#include "platform/dbf/table.h"
#include "office/agency/record_keys.h"

int RepairDuplicateCallKeys(dbf::Table& callLog) {
  selectTag(callLog, QStringLiteral("CIDDATE"));
  callLog.goTop();
  // "1" is no key a recorder writes, so the first row is never taken for a copy.
  QString previous = QStringLiteral("1");
  int counter = 0;
  for (; !callLog.eof(); callLog.skip()) {
    const QString key = callLog.text(u"CIDSNUM");
    if (key != previous) {
      previous = key;
      continue;
    }
    // The previous key stays, so a third equal key is renumbered as well.
    ++counter;
    callLog.lockRecord();
    callLog.setText(u"CIDSNUM", key.trimmed() + QString::number(counter));
    callLog.commit();
    callLog.unlockRecord();
  }
  return counter;
}
