#include "callmark/calls/blank_call_rows.h"

#include "office/agency/record_keys.h"
#include "platform/dbf/table.h"

bool isBlankCallRow(const dbf::Table& log) {
  for (const QStringView field : {u"CIDDATE", u"CIDTIME", u"CIDTELE", u"CIDDATA", u"CIDSNUM"})
    if (!log.text(field).trimmed().isEmpty()) return false;
  return true;
}

int removeBlankCallRows(dbf::Table& log) {
  selectTag(log, QStringLiteral("CIDDATE"));
  int removed = 0;
  // goTop() also takes into the tags the rows whose writers are gone.
  for (log.goTop(); !log.eof() && isBlankCallRow(log); log.goTop()) {
    log.lockRecord();
    // Read again under the lock: written meanwhile, it stays.
    if (!isBlankCallRow(log)) {
      log.unlockRecord();
      break;
    }
    log.deleteRecord();
    log.unlockRecord();
    ++removed;
  }
  return removed;
}
