/*
 * Collects one record's calls from two log tables into a single list. Both logs go through
 * readLog, which appends to the same list, so the limit covers them together: 2,000 calls from the
 * first leave room for 1,000 of 3,000 from the second.
 */
#include "companies/attachments/received_calls.h"

#include "office/agency/record_keys.h"
#include "platform/dbf/table.h"
#include "platform/fs/path_case.h"
#include "foundation/tables/table_openers.h"

#include <QFileInfo>

namespace {

// Appends the calls of one log until calls holds limit.
void readLog(TableOpener open, const QString& dataFolder, const QString& ownerKind, const QString& ownerNo, int limit,
             QList<ReceivedCall>& calls) {
  dbf::Table log;
  open(dataFolder, log, false, false);
  selectTag(log, QStringLiteral("CIDSERI"));
  // The tag's key starts with the number, then date and time: a record's
  // calls stand together in the order they came in.
  QString number = ownerNo;
  while (number.endsWith(u' ')) number.chop(1);
  // Every key starts with the empty text, so a blank number would otherwise walk the whole log.
  if (number.isEmpty() || !log.seek(number)) return;
  for (; !log.eof() && calls.size() < limit && log.text(u"CIDSERI").startsWith(number); log.skip()) {
    // The prefix test in the loop also lets "123" through for "12"; the full comparison drops it.
    // Rows of another kind are passed over without ending the walk, because kinds can share a
    // number.
    if (!fieldHolds(log, QStringLiteral("CIDSERI"), number) || log.text(u"CIDMODE").trimmed() != ownerKind.trimmed())
      continue;
    calls.append({log.text(u"CIDDATE").trimmed(), log.text(u"CIDTIME").trimmed(), log.text(u"CIDTELE").trimmed(),
                  log.text(u"CIDLINE").trimmed(), log.text(u"CIDNAME").trimmed(), log.text(u"CIDADDR").trimmed(),
                  log.text(u"CIDBUFF").trimmed() == u"B"});
  }
}

bool hasLog(const QString& dataFolder, const QString& fileName) {
  return QFileInfo::exists(fs::resolveCase(dataFolder + u'/' + fileName));
}

}  // namespace

QList<ReceivedCall> readReceivedCalls(const QString& dataFolder, const QString& ownerKind, const QString& ownerNo,
                                      int limit) {
  QList<ReceivedCall> calls;
  // The file is looked for first, so a missing log is never handed to its opener.
  if (hasLog(dataFolder, QStringLiteral("SLCID.DBF")))
    readLog(xOpenSLCID, dataFolder, ownerKind, ownerNo, limit, calls);
  if (hasLog(dataFolder, QStringLiteral("SLCIDT.DBF")))
    readLog(xOpenSLCIDT, dataFolder, ownerKind, ownerNo, limit, calls);
  return calls;
}
