#include "callmark/calls/logged_row.h"

#include "callmark/calls/blank_call_rows.h"
#include "platform/dbf/table.h"

#include <algorithm>

LoggedRow readLoggedRow(const dbf::Table& log, bool withMemo) {
  const auto trimmed = [&log](QStringView field) { return log.text(field).trimmed(); };
  LoggedRow row;
  row.recNo = log.recNo();
  row.dateTime = log.text(u"CIDDATE") + u' ' + log.text(u"CIDTIME");
  row.number = trimmed(u"CIDTELE");
  row.line = trimmed(u"CIDLINE");
  row.name = trimmed(u"CIDNAME");
  row.address = trimmed(u"CIDADDR");
  row.customerNo = trimmed(u"CIDSERI");
  row.callKey = trimmed(u"CIDSNUM");
  row.received = trimmed(u"CIDDATA");
  row.kind = log.text(u"CIDMODE");
  row.buffer = log.text(u"CIDBUFF");
  row.status = log.text(u"CIDSTAT");
  if (withMemo) {
    row.memo = log.text(u"CIDMEMO");
    row.memoRead = true;
  }
  return row;
}

QList<LoggedRow> readNewestRows(dbf::Table& log, const std::function<bool()>& stopped) {
  // The newest rows in the order the log took them, as the poll adds them:
  // a call stamped by another PC's clock, which may be off, keeps its place
  // after a reload.
  QList<LoggedRow> newest;
  for (qint64 end = log.recordCount(); end > 0 && newest.size() < kNewestRowsRead && !(stopped && stopped());) {
    const qint64 begin = std::max<qint64>(1, end - (kNewestRowsRead - newest.size()) + 1);
    QList<qint64> numbers;
    for (qint64 recNo = begin; recNo <= end; ++recNo) numbers.append(recNo);
    QList<LoggedRow> run;
    log.visitRows(numbers, [&] {
      if (!log.isDeleted() && !isBlankCallRow(log)) run.append(readLoggedRow(log, false));
    });
    newest = run + newest;
    end = begin - 1;
  }
  return newest;
}
