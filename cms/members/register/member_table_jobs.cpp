/*
 * Runs three jobs over the whole member table: recomputing paid totals from the history, listing
 * repeated numbers, and copying customer data from a host table. The recomputation works in phases
 * (sum the history, find the members that differ, then write them), so a stop while summing
 * changes nothing. The refresh writes as it walks, so a stop there keeps what is already written.
 * Both lock one member row at a time, and the duplicate check only reads the table.
 */
#include "cms/members/register/member_table_jobs.h"

#include "cms/members/imports/failure_list.h"
#include "cms/members/records/bill_states.h"
#include "cms/members/records/bookings_in_flight.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/table_openers.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace {

// The raw bytes of field index in the current row.
QByteArrayView fieldBytes(const dbf::Table& table, int index) {
  return table.recordBytes().sliced(table.fieldOffset(index), table.fields()[index].width);
}

// Turns a missing field into a Failure naming table and field, so that no negative index reaches
// fieldBytes.
int fieldAt(const dbf::Table& table, QStringView name) {
  const int index = table.fieldIndex(name);
  if (index < 0) throw Failure(Failure::Kind::NotFound, table.tableName() + u": "_s + name.toString());
  return index;
}

// A blank field gives 0, as does text that is not a whole number; "  12000" gives 12000.
qint64 amountOf(QByteArrayView bytes) { return bytes.trimmed().toLongLong(); }

}  // namespace

PaidTotalsResult recomputePaidTotals(const QString& dataFolder, const TableJobStep& step) {
  PaidTotalsResult result;
  // Keyed by the raw customer field, padding included. A total is found again only if SLCMSP01 and
  // SLCMS01 hold a number in the same width and alignment.
  QHash<QByteArray, qint64> totals;
  {
    dbf::Table history;
    xOpenSLCMSP(dataFolder, history, false, false);
    history.setOrder(0);
    history.setFastMode(true);
    const int customer = fieldAt(history, u"SLCMSP01"), code = fieldAt(history, u"SLCMSP04");
    const int amount = fieldAt(history, u"SLCMSP05");
    const qint64 total = history.recordCount();
    history.goTop();
    if (!history.eof()) history.walk([&] {
      ++result.historyRows;
      // The row is counted before the step is asked: a stop at row 500 reports 500 history rows
      // although only 499 were looked at for payment.
      if (step && !step(result.historyRows, total)) {
        result.stopped = true;
        return false;
      }
      const QByteArrayView state = fieldBytes(history, code);
      if (bill_state::isPaid(QLatin1StringView(state)))
        totals[fieldBytes(history, customer).toByteArray()] += amountOf(fieldBytes(history, amount));
      return true;
    });
  }
  // Partial totals would look like valid smaller ones, so a stopped pass ends before the member
  // table is opened.
  if (result.stopped) return result;

  const BookingsInFlight inFlight(dataFolder);
  // Each total is written under its row's lock and reaches the file at
  // once, without a forced flush per member: a hundred thousand flushes
  // would take minutes.
  dbf::Table members;
  xOpenSLCMS(dataFolder, members, false, false);
  members.setOrder(0);
  const int customer = fieldAt(members, u"SLCMS01"), paid = fieldAt(members, u"SLCMS16");
  // Rows are collected first and written after the walk, so that moving to a row for writing does
  // not disturb the walk.
  QList<std::pair<qint64, qint64>> changes;  // row, new total
  members.goTop();
  if (!members.eof()) members.walk([&] {
    // A member without any paid event is not in the hash and gets 0, so a stored total that the
    // history no longer supports is reset to 0.
    const qint64 total = totals.value(fieldBytes(members, customer).toByteArray());
    if (amountOf(fieldBytes(members, paid)) != total && !inFlight.has(members.text(u"SLCMS01")))
      changes.append({members.recNo(), total});
    return true;
  });
  // A failure here leaves the earlier members written. Running the job again is enough, since only
  // rows that still differ are collected.
  for (const auto& [row, total] : changes) {
    members.go(row);
    members.lockRecord();
    members.setNumber(u"SLCMS16", double(total));
    members.commit();
    members.unlockRecord();
    ++result.changed;
  }
  return result;
}

QStringList duplicateMemberLines(const QString& dataFolder) {
  dbf::Table members;
  xOpenSLCMS(dataFolder, members, false, false);
  QStringList lines;
  const auto scan = [&](const char16_t* tag, const QString& word) {
    // The order brings equal values next to each other, so comparing each row with the one before
    // it finds every repeat.
    members.setOrder(members.orderOf(QStringView(tag)));
    // The first row has no predecessor and is compared with this word, so it is not reported as a
    // repeat unless its own value is the same.
    QString previous = u"xx"_s;
    for (members.goTop(); !members.eof(); members.skip()) {
      const QString value = members.text(QStringView(tag));
      if (value == previous)
        lines << word + members.text(u"SLCMS01") + u" - "_s + members.text(u"SLCMS02") + u" - "_s +
                     trimRightSpaceAndControls(members.text(u"SLCMS03"));
      previous = value;
    }
  };
  scan(u"SLCMS01", u"관리 "_s);
  scan(u"SLCMS02", u"납부 "_s);
  if (lines.isEmpty()) lines << u"정상입니다"_s;
  return lines;
}

// The file gets at least one line, because a check without findings still returns its single
// message line.
QString writeDuplicateList(const QString& dataFolder) {
  const QStringList lines = duplicateMemberLines(dataFolder);
  ImportFailureList list;
  list.Open(u"PNMISS.TXT"_s);
  for (const QString& line : lines) list.AddLine(line);
  list.Close();
  return ImportFailureList::pathOf(u"PNMISS.TXT"_s);
}

namespace {

// These are the host fields that refreshMembersFromHost reads; a field added there belongs here
// too, or the check beforehand will not notice its absence.
const QStringList kRefreshFields = {u"WWM11"_s, u"SLM24"_s, u"SLM02"_s, u"SAM23"_s, u"SLM04"_s, u"SLM00"_s};

void openHost(dbf::Table& host, const QString& dataFolder, const QString& hostTable) {
  host.setFolder(dataFolder);
  host.setTableName(hostTable);
  host.open();
}

}  // namespace

QStringList missingRefreshFields(const QString& dataFolder, const QString& hostTable) {
  dbf::Table host;
  try {
    openHost(host, dataFolder, hostTable);
  } catch (const Failure&) {
    return kRefreshFields;
  }
  QStringList missing;
  for (const QString& field : kRefreshFields)
    if (host.fieldIndex(field) < 0) missing << field;
  return missing;
}

int refreshMembersFromHost(const QString& dataFolder, const QString& hostTable, const QString& keyField,
                           const TableJobStep& step) {
  dbf::Table host;
  openHost(host, dataFolder, hostTable);
  // The seek below looks up SLCMS01 in this order, so it has to be selected before the loop.
  host.setOrder(host.orderOf(keyField));
  dbf::Table members;
  xOpenSLCMS(dataFolder, members, true, false);
  // Natural order keeps the walk independent of the fields being written.
  members.setOrder(0);
  const qint64 total = members.recordCount();
  qint64 done = 0;
  int written = 0;
  for (members.goTop(); !members.eof(); members.skip()) {
    if (step && !step(++done, total)) break;
    // A member without a host row has already been counted as done, so the progress still reaches
    // the total.
    if (!host.seek(members.text(u"SLCMS01"))) continue;
    const bool company = host.text(u"WWM11").trimmed() == u"C";
    const QString info = host.text(company ? u"SLM24" : u"SLM02");
    const QString person = host.text(company ? u"WWM11" : u"SAM23");
    const QString uniqueId = host.text(u"SLM00");
    members.lockRecord();
    members.setText(u"SLCMS04", info);
    members.setText(u"SLCMS14", person);
    members.setText(u"SLCMS17", host.text(u"SLM04"));
    if (!uniqueId.trimmed().isEmpty()) members.setText(u"SLCMS91", uniqueId);
    members.commit();
    members.unlockRecord();
    ++written;
  }
  return written;
}
