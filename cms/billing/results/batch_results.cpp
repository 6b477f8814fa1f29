/*
 * Turns the result file of one withdrawal batch into counts, filtered rows for display and search
 * hits, and writes two things back: the counts into the batch's SLCMSB row, and a bill's
 * discriminator into a marked result row. The functions open their tables as locals and keep
 * nothing between calls, so data folder and batch date come in each time. Listing stores each
 * row's record number, and the repair uses it to return to that same row. The counting and the
 * filter expressions must sort states alike, or the figures and the lists drift apart.
 */
#include "cms/billing/results/batch_results.h"

#include "cms/members/records/bill_states.h"
#include "foundation/routines/mask_routines.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/period_tables.h"
#include "foundation/tables/table_openers.h"
#include "platform/dbf/table.h"

namespace {

using namespace Qt::StringLiterals;

// The dots go because the file name holds bare digits: "2024.03.05" opens p20240305.DBF. The order
// set here is what gives callers the rows by customer number.
void openResults(const QString& dataFolder, const QString& batchDate, dbf::Table& results) {
  xOpenDocPay(dataFolder, results, true, false, QString(batchDate).remove(u'.'));
  results.setOrder(results.orderOf(u"DPay01"));
}

// Only trailing blanks are cut. Leading ones stay, since DPAY08 read this way becomes part of the
// fixed-width notice key.
QString batchResultsField(const dbf::Table& table, QStringView name) {
  QString value = table.text(name);
  while (value.endsWith(u' ')) value.chop(1);
  return value;
}

// The member columns (2, 3, 14, 15, 16) of the customer, or blanks.
void fillMember(dbf::Table& members, const QString& customer, QStringList& cells) {
  // Customer numbers are keyed right-aligned in 10, so "123" is sought as seven blanks and "123".
  // A blank or unknown number leaves the five cells empty.
  if (customer.trimmed().isEmpty() || !members.seek(xPadLeft(customer.trimmed(), 10))) return;
  cells[2] = members.text(u"SLCMS03").trimmed();
  cells[3] = members.text(u"SLCMS04").trimmed();
  cells[14] = members.text(u"SLCMS52").trimmed();
  cells[15] = members.text(u"SLCMS53").trimmed();
  cells[16] = members.text(u"SLCMS91").trimmed();
}

}  // namespace

BatchCounts countBatchResults(const QString& dataFolder, const QString& batchDate) {
  dbf::Table results;
  openResults(dataFolder, batchDate, results);
  BatchCounts counts;
  results.goTop();
  if (results.eof()) return counts;
  results.walk([&] {
    const QString state = results.text(u"DPAY11").trimmed();
    const auto amount = qint64(results.number(u"DPAY05"));
    // Cancelled rows leave before the totals, so all is always succeeded plus failed. With 10,000
    // withdrawn, 5,000 failed and 7,000 cancelled, all is 2 rows and 15,000, and cancelled is 1
    // with no amount kept.
    if (state == bill_state::kStopped) {
      ++counts.cancelled;
      return true;
    }
    ++counts.all;
    counts.allAmount += amount;
    if (state == bill_state::kFailed) {
      ++counts.failed;
      counts.failedAmount += amount;
    } else {
      // Any state other than failed or cancelled lands here, a merely received row included, as
      // under filter "CP".
      ++counts.succeeded;
      counts.succeededAmount += amount;
    }
    return true;
  });
  return counts;
}

bool writeBatchCounts(const QString& dataFolder, const QString& batchDate, const BatchCounts& counts) {
  dbf::Table batches;
  xOpenSLCMSB(dataFolder, batches, true, false);
  batches.setOrder(batches.orderOf(u"SLCMSB01"));
  if (!batches.seek(batchDate)) return false;
  // The lock spans all six fields and the commit, so the counts and amounts go in as one set. The
  // cancelled count is not stored.
  batches.lockRecord();
  batches.setNumber(u"SLCMSB11", counts.all);
  batches.setNumber(u"SLCMSB12", double(counts.allAmount));
  batches.setNumber(u"SLCMSB21", counts.succeeded);
  batches.setNumber(u"SLCMSB22", double(counts.succeededAmount));
  batches.setNumber(u"SLCMSB41", counts.failed);
  batches.setNumber(u"SLCMSB42", double(counts.failedAmount));
  batches.commit();
  batches.unlockRecord();
  return true;
}

// The literals must stay equal to the states countBatchResults compares with. An unknown code
// falls through to the "SP" expression.
QString batchFilterExpression(const QString& filter) {
  if (filter == u"CP") return u"DPAY11 <> \"15\"  .and. DPAY11 <> \"16\""_s;
  if (filter == u"EP") return u"DPAY11 = \"15\""_s;
  if (filter == u"PP") return u"DPAY11 = \"16\""_s;
  return u"DPAY11 <> \"16\""_s;
}

// The result is compared with each row's state; an empty one switches the notice column off for
// the whole list.
QString batchNoticeKind(const QString& filter) {
  if (filter == u"SP") return u"13"_s;
  if (filter == u"CP") return u"11"_s;
  if (filter == u"EP") return u"15"_s;
  return {};
}

QString batchNoticeHeading(const QString& filter) {
  if (filter == u"CP") return u"출금완료"_s;
  if (filter == u"EP") return u"출금실패"_s;
  if (filter == u"PP") return u"출금취소"_s;
  return u"출금예정"_s;
}

QString batchStateWord(const QString& state) {
  const QString code = state.trimmed();
  if (code == bill_state::kReceived) return u"  접수"_s;
  if (code == bill_state::kFailed) return u"  실패"_s;
  if (code == bill_state::kWithdrawn) return u"  완료"_s;
  if (code == bill_state::kStopped) return u"  취소"_s;
  return u"기타"_s;
}

QList<BatchResultRow> listBatchResults(const QString& dataFolder, const QString& batchDate, const QString& filter) {
  dbf::Table log, members, results;
  xOpenSLTRANS(dataFolder, log, false, false);
  log.setOrder(log.orderOf(u"SLTR02"));
  xOpenSLCMS(dataFolder, members, false, false);
  members.setOrder(members.orderOf(u"SLCMS01"));
  openResults(dataFolder, batchDate, results);
  results.setFilter(batchFilterExpression(filter));
  const QString kind = batchNoticeKind(filter);

  QList<BatchResultRow> rows;
  results.goTop();
  // The limit applies here but not in countBatchResults, so a batch of 2,500 uncancelled rows
  // lists 2,000 while its count says 2,500.
  while (!results.eof() && rows.size() < kBatchResultLimit) {
    BatchResultRow row;
    row.recNo = results.recNo();
    QStringList& cells = row.cells;
    // All 18 cells must exist first, because the code below and fillMember assign them by index.
    for (int column = 0; column < kBatchResultColumns; ++column) cells.append(QString());
    cells[0] = xPadLeft(QString::number(rows.size() + 1), 4);
    // Kept untrimmed: a "/" search looks for the number with its leading blanks.
    cells[1] = results.text(u"DPAY01");
    cells[4] = batchResultsField(results, u"DPAY04");
    cells[5] = xFormatMask(QString::number(qint64(results.number(u"DPAY05"))), u"9,999,999");
    cells[6] = batchResultsField(results, u"DPAY06");
    cells[7] = batchResultsField(results, u"DPAY07");
    const QString state = results.text(u"DPAY11").trimmed();
    cells[8] = batchStateWord(state);
    cells[9] = results.text(u"DPAY12").trimmed();
    cells[10] = batchResultsField(results, u"DPAY02");
    cells[11] = results.text(u"DPAY03").trimmed();
    cells[12] = batchResultsField(results, u"DPAY08");
    cells[17] = results.text(u"DPAY13").trimmed();
    fillMember(members, cells[1], cells);
    if (!kind.isEmpty() && state == kind) {
      // Widths and order must match the log's index: id in 20, date in 10, DPAY08 in 10, then the
      // state. The id is cell 16, so fillMember has to run before this.
      const QString key =
          xPadRight(cells[16], 20) + xPadRight(batchDate, 10) + xPadRight(cells[12], 10) + state;
      row.notice = log.seek(key) ? NoticeCell::Sent : NoticeCell::Box;
      cells[13] = row.notice == NoticeCell::Sent ? u"  전송"_s : u"문자"_s;
    }
    rows.append(row);
    results.skip();
  }
  return rows;
}

QString batchSearchText(const QString& typed) {
  const QString text = typed.trimmed().left(53);
  // Padding keeps "/123" from matching customer 5123, as the blanks before the number must match
  // too.
  if (text.startsWith(u'/')) return xPadLeft(text.mid(1).trimmed(), 10);
  return text;
}

int findBatchRow(const QList<QStringList>& rows, const QString& text, int from) {
  if (text.isEmpty()) return -1;
  for (int row = qMax(from, 0); row < rows.size(); ++row) {
    const QStringList& cells = rows[row];
    // The earliest row with a hit in any of these columns wins, whatever the column. The search
    // does not wrap round to the rows before from.
    for (const int column : {2, 3, 11, 1})
      if (cells.value(column).contains(text)) return row;
  }
  return -1;
}

FixOutcome fixBatchDiscriminator(const QString& dataFolder, const QString& batchDate, const BatchResultRow& row) {
  if (row.cells.value(17).trimmed() != u"찾기") return FixOutcome::NotMarked;
  const QString month = row.cells.value(7).trimmed();
  // The month names the bill file to open, so anything but six digits, such as "2024.03", stops
  // here.
  if (month.size() != 6 || !xIsDigits(month)) return FixOutcome::NoBill;
  QString discriminator;
  {
    // The inner block ends the life of the bill table before the result file is opened for the
    // change.
    dbf::Table bills;
    xOpenBillM(dataFolder, bills, false, false, month);
    bills.setOrder(bills.orderOf(u"BCMS01"));
    if (bills.seek(xPadLeft(row.cells.value(1).trimmed(), 10))) discriminator = bills.text(u"BCMS23").trimmed();
  }
  // Covers both a customer without a bill that month and a bill whose discriminator is blank; the
  // mark then stays.
  if (discriminator.isEmpty()) return FixOutcome::NoBill;
  dbf::Table results;
  openResults(dataFolder, batchDate, results);
  // Goes by record number, so row must come from a listing of this same batch date. The passed row
  // is not updated: the caller has to list again to see the change.
  results.go(row.recNo);
  results.lockRecord();
  results.setText(u"DPAY08", discriminator);
  results.setText(u"DPAY13", u"");
  results.commit();
  results.unlockRecord();
  return FixOutcome::Fixed;
}
