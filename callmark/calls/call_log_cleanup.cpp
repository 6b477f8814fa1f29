#include "callmark/calls/call_log_cleanup.h"

#include "platform/dbf/table.h"
#include "foundation/tables/table_openers.h"

QString callDeleteQuestion(const dbf::Table& log) {
  return QStringLiteral("확실히 자료를 삭제하겠습니까 ?\r\n\r\n수신일자: ") + log.text(u"CIDDATE") +
         QStringLiteral("\r\n수신시간: ") + log.text(u"CIDTIME") + QStringLiteral("\r\n전화번호: ") +
         log.text(u"CIDTELE") + QStringLiteral("\r\n고객번호: ") + log.text(u"CIDSERI") +
         QStringLiteral("\r\n고객성명: ") + log.text(u"CIDNAME") + QStringLiteral("\r\n\r\n");
}

void DeleteCall(dbf::Table& log) {
  log.lockRecord();
  log.deleteRecord();
  log.commit();
  log.unlockRecord();
}

void openCallLogOfKind(const QString& dataFolder, const QString& tableKind, dbf::Table& log) {
  if (tableKind == u"T")
    xOpenSLCIDT(dataFolder, log, true, false);
  else
    xOpenSLCID(dataFolder, log, true, false);
}

int DeleteCallsBetween(dbf::Table& log, const QString& from, const QString& to) {
  if (to < from) return 0;
  log.setOrder(log.orderOf(u"CIDDATE"));
  log.goTop();
  log.seek(from);  // soft seek: the first call at or after the start
  // Written to disk once at the end rather than row by row.
  log.setFastMode(true);
  int deleted = 0;
  while (!log.eof()) {
    log.lockRecord();  // reads the row again as it stands now
    const QString date = log.text(u"CIDDATE");
    if (date < from || date > to) {
      log.unlockRecord();
      break;
    }
    DeleteCall(log);
    ++deleted;
    log.skip();
  }
  log.setFastMode(false);
  return deleted;
}
