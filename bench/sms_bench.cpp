// SMS recipient lists at their full sizes: the group list of a 100,000-row
// ledger table (natural order, an index order, and under a filter; about
// 66,500 rows qualify), and
// the spreadsheet list of 69,999 rows, read from an ".xlsx" sheet and with
// its repeats marked.
#include "office/callbacks/sms_handover.h"
#include "messaging/sms/recipient_lists.h"
#include "messaging/sms/spreadsheet_list.h"

#include "platform/dbf/table.h"
#include "platform/sheet/sheet_writer.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kTableRows = 100000;
const QString kTableName = QStringLiteral("CONTACTS.DBF");

// The mobile number of row: one row in ten repeats an earlier row's.
QString digitsOf(int row) {
  // A row ending in 9 takes the number of the row at half its index, rounded down: row 29 becomes
  // person 14 and carries 01010000014, as row 14 does. Adding 10000000 keeps the second part at
  // eight digits, so the result has eleven digits for every row.
  const int person = row % 10 == 9 ? row / 2 : row;
  return QStringLiteral("010%1").arg(10000000 + person, 8, 10, QLatin1Char('0'));
}

// Mobile numbers written as people write them.
QString numberOf(int row) {
  const QString digits = digitsOf(row);
  // The row picks one of four spellings. Row 1 gives 010-1000-0001 and row 3 gives (010)1000.0003,
  // which at 14 characters just fills the MOBILE and PHONE fields. Rows 14 and 29 share their
  // digits but are spelled with blanks and with hyphens, so comparing the raw text would not show
  // the repeat.
  switch (row % 4) {
    case 0: return digits;
    case 1: return digits.left(3) + u'-' + digits.mid(3, 4) + u'-' + digits.mid(7);
    case 2: return digits.left(3) + u' ' + digits.mid(3, 4) + u' ' + digits.mid(7);
    default: return u'(' + digits.left(3) + u')' + digits.mid(3, 4) + u'.' + digits.mid(7);
  }
}

// Declaring the folder first means the table is destroyed before its directory is removed.
struct Scratch {
  QTemporaryDir folder;
  dbf::Table table;

  Scratch() {
    dbf::Table::create(folder.filePath(kTableName), {{QStringLiteral("KEY"), 'C', 10, 0},
                                                     {QStringLiteral("NAME"), 'C', 20, 0},
                                                     {QStringLiteral("MOBILE"), 'C', 14, 0},
                                                     {QStringLiteral("PHONE"), 'C', 14, 0},
                                                     {QStringLiteral("CONSENT"), 'C', 1, 0}});
    table.setFolder(folder.path());
    table.setTableName(kTableName);
    // The table is held exclusively while it is filled and its tag is built, then closed and
    // opened again shared. The flag is changed while the table is closed, both times.
    table.setExclusive(true);
    table.open();
    table.setFastMode(true);
    for (int row = 0; row < kTableRows; ++row) {
      table.append();
      // Padding on the left with blanks makes text order agree with number order, which the KEY
      // tag and the filter on KEY both rely on.
      table.setText(u"KEY", QString::number(row).rightJustified(10));
      table.setText(u"NAME", QStringLiteral("구직자%1").arg(row));
      // Of ten rows: one has only a landline in the fall-back field, two a
      // landline as their mobile, one a mobile in the fall-back field.
      const int kind = row % 10;
      const QString landline = QStringLiteral("02-555-%1").arg(row % 10000, 4, 10, QLatin1Char('0'));
      // Row 12 gets the landline 02-555-0012 in MOBILE and nothing in PHONE, while row 14 has an
      // empty MOBILE and its mobile number in PHONE.
      table.setText(u"MOBILE", kind == 8 || kind == 4 ? QString() : kind == 6 || kind == 2 ? landline : numberOf(row));
      table.setText(u"PHONE", kind == 8 ? landline : kind == 4 ? numberOf(row) : QString());
      // One row in twenty has 0 here (7, 27, 47 and so on). Those rows do carry a mobile number,
      // so consent is all that sets them apart.
      table.setText(u"CONSENT", row % 20 == 7 ? QStringLiteral("0") : QStringLiteral("1"));
      table.commit();
      table.unlockRecord();
    }
    table.setFastMode(false);
    // This is the one tag made, hence order 1 in the benchmarks below; order 0 is the natural
    // order.
    table.createTag({QStringLiteral("KEY"), QStringLiteral("KEY"), {}, false, false});
    table.close();
    table.setExclusive(false);
    table.open();
  }
};

Scratch& scratch() {
  static const std::unique_ptr<Scratch> made = std::make_unique<Scratch>();
  return *made;
}

// The request points at the shared table and names its fields. It carries no order or filter of
// its own: those are set on the table beforehand by runGroupList.
TxSMS groupRequest() {
  TxSMS request;
  request.DataSet = &scratch().table;
  request.Mode = QStringLiteral("A");
  request.KeyField = QStringLiteral("KEY");
  request.Name1 = QStringLiteral("NAME");
  request.Phone1 = QStringLiteral("MOBILE");
  request.Phone2 = QStringLiteral("PHONE");
  request.FlagField = QStringLiteral("CONSENT");
  return request;
}

// Order and filter are set before the loop and stay the same for all passes. The callback keeps
// its second argument as the row count for the items rate, and the counters show the last pass.
// The filter is cleared at the end because the next benchmark uses the same table.
void runGroupList(benchmark::State& state, int order, const QString& filter) {
  dbf::Table& table = scratch().table;
  table.setOrder(order);
  table.setFilter(filter);
  qint64 rows = 0;
  for (auto _ : state) {
    const GroupListOutcome outcome = SmsBuildGroupList(groupRequest(), [&](qint64, qint64 all) {
      rows = all;
      return true;
    });
    state.counters["recipients"] = outcome.recipients.Count();
    state.counters["repeats"] = outcome.recipients.DupeCount();
  }
  state.SetItemsProcessed(state.iterations() * rows);
  table.setFilter({});
}

void BM_GroupListNaturalOrder(benchmark::State& state) { runGroupList(state, 0, {}); }
BENCHMARK(BM_GroupListNaturalOrder)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_GroupListIndexOrder(benchmark::State& state) { runGroupList(state, 1, {}); }
BENCHMARK(BM_GroupListIndexOrder)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_GroupListFiltered(benchmark::State& state) {
  // The blanks before 50000 must fill the key to its ten characters, as the table was filled. Rows
  // 50000 to 99999 pass the second condition and one in twenty of them fails the first, which
  // leaves 47,500 rows.
  runGroupList(state, 1, QStringLiteral("CONSENT = \"1\" .AND. KEY >= \"     50000\""));
}
BENCHMARK(BM_GroupListFiltered)->Iterations(3)->Unit(benchmark::kMillisecond);

QList<ExcelRow> spreadsheetRows() {
  QList<ExcelRow> rows;
  for (int row = 0; row < RecipientTable::kCapacity; ++row)
    rows.append({digitsOf(row), QStringLiteral("고객%1").arg(row)});
  return rows;
}

void BM_SpreadsheetRepeatMarks(benchmark::State& state) {
  // The rows are made once, outside the loop, so a pass measures building the list and counting
  // its repeats.
  const QList<ExcelRow> rows = spreadsheetRows();
  for (auto _ : state) {
    const RecipientTable list = SmsSpreadsheetList(rows);
    state.counters["repeats"] = list.DupeCount();
  }
  state.SetItemsProcessed(state.iterations() * rows.size());
}
BENCHMARK(BM_SpreadsheetRepeatMarks)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_SpreadsheetRead(benchmark::State& state) {
  QList<QStringList> cells;
  // Phone goes in the first column and name in the second, with no caption row. Asking for the
  // scratch folder below also builds the contacts table if nothing has yet, but still before
  // timing starts.
  for (const ExcelRow& row : spreadsheetRows()) cells.append({row.Phone, row.Name});
  const QString path = scratch().folder.filePath(QStringLiteral("list.xlsx"));
  sheet::writeXlsx(path, cells);
  for (auto _ : state) benchmark::DoNotOptimize(readExcelRows(path));
  state.SetItemsProcessed(state.iterations() * cells.size());
}
BENCHMARK(BM_SpreadsheetRead)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
