// The anniversary list on a full-size table: the yearly recalculation of
// 100,000 anniversaries of 100,000 job seekers (one seek each, one commit),
// and the list itself: its base filter counted, a range counted and the
// first screenful read through the grid model.
#include "organiser/anniversaries/anniversary_filters.h"
#include "organiser/anniversaries/anniversary_recalculation.h"
#include "organiser/organiser_tables.h"

#include "platform/dbf/table.h"
#include "platform/dbf/table_model.h"
#include "foundation/tables/table_catalogue.h"
#include "foundation/tables/table_layouts.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Both benchmarks run on one temporary folder that is built on first use and kept for the whole
// process. Its seeker and anniversary tables are filled row by row from the row number, so the
// data is the same on every run. The recalculation is registered first and writes to the
// anniversary table, so in a full run the list benchmark reads the rows as the recalculation left
// them. Counters carry the row counts out beside the times.
constexpr int kRows = 100'000;

// Right-justifies n with blanks to the full ten characters of ILM01: 42 becomes eight blanks and
// "42". Both tables must build their keys through this, or an anniversary would not match its
// owner.
QString code(int n) { return QStringLiteral("%1").arg(n, 10); }

// Creates fileName in folder from fields with the tags given and fills it
// with kRows rows by fill.
void makeTable(const QString& folder, const QString& fileName, const QList<dbf::FieldDef>& fields,
               const QList<dbf::TagDef>& tags, const std::function<void(dbf::Table&, int)>& fill) {
  dbf::Table::create(folder + u'/' + fileName, fields);
  dbf::Table table;
  table.setFolder(folder);
  table.setTableName(fileName);
  table.setExclusive(true);
  table.open();
  // The tags are made while the table is still empty, before the first append.
  for (const dbf::TagDef& tag : tags) table.createTag(tag);
  table.setFastMode(true);
  for (int n = 1; n <= kRows; ++n) {
    table.append();
    fill(table, n);
    table.commit();
    table.unlockRecord();
  }
  table.setFastMode(false);
}

struct Folder {
  Folder() {
    // Must come before the layout and catalogue lookups for SLMS.DBF below, whose results are
    // dereferenced without a check.
    registerOrganiserTables();
    makeTable(folder.path(), QStringLiteral("ILM.DBF"),
              fieldList({"ILM01 C10", "ILM03 C20", "ILM05 C2", "ILM09 C7", "ILM10 C60", "ILM11 C60", "ILM12 C14",
                         "ILM13 C14", "ILM14 C14", "SLM39 C1", "SLM49 C1"}),
              tagList({"ILM01"}), [](dbf::Table& t, int n) {
                t.setText(u"ILM01", code(n));
                t.setText(u"ILM03", QStringLiteral("구직자%1").arg(n));
                t.setText(u"ILM05", QStringLiteral("여"));
                t.setText(u"ILM10", QStringLiteral("서울특별시 중구 세종대로 %1").arg(n));
                t.setText(u"ILM14", QStringLiteral("010-1234-%1").arg(n % 10000, 4, 10, QLatin1Char('0')));
                t.setText(u"SLM39", QStringLiteral("2"));
              });
    makeTable(folder.path(), QStringLiteral("SLMS.DBF"), findTableLayout(u"SLMS.DBF")->fields,
              findCatalogueRow(QStringLiteral("SLMS.DBF"))->tags, [](dbf::Table& t, int n) {
                // Row n belongs to seeker n: "M" is the same prefix the recalculation is given,
                // and the rest equals that seeker's ILM01.
                t.setText(u"SLMS01", QStringLiteral("M") + code(n));
                // Days stop at 28 so that the date exists in every month; years run from 1950 to
                // 1999. Row 1 gives 1951.02.02.
                t.setText(u"SLMS02", QStringLiteral("19%1.%2.%3")
                                         .arg(50 + n % 50)
                                         .arg(1 + n % 12, 2, 10, QLatin1Char('0'))
                                         .arg(1 + n % 28, 2, 10, QLatin1Char('0')));
                t.setText(u"SLMS03", n % 3 ? QStringLiteral("양") : QStringLiteral("음"));
                t.setText(u"SLMS04", QStringLiteral("생일"));
                // Every tenth row gets N, which makes 10,000 N rows against 90,000 Y rows.
                t.setText(u"SLMS05", n % 10 ? QStringLiteral("Y") : QStringLiteral("N"));
              });
  }
  QTemporaryDir folder;
};

Folder& folder() {
  // Built once, by whichever caller comes first, and removed with its files when the process ends.
  static Folder made;
  return made;
}

void open(dbf::Table& table, const QString& fileName, const QString& tag) {
  table.setFolder(folder().folder.path());
  table.setTableName(fileName);
  table.open();
  table.setOrder(table.orderOf(tag));
}

void BM_YearlyRecalculation(benchmark::State& state) {
  dbf::Table owners, anniversaries;
  open(owners, QStringLiteral("ILM.DBF"), QStringLiteral("ILM01"));
  open(anniversaries, QStringLiteral("SLMS.DBF"), QStringLiteral("SLMS00"));
  qint64 rows = 0;
  // The tables are opened before the loop, so only the recalculation is timed. The second pass
  // works on rows already recalculated for 2024.
  for (auto _ : state)
    recalculateAnniversaries(anniversaries, {&owners, ReadSeekerLabel, QStringLiteral("M")}, 2024,
                             [&rows](qint64 done, qint64) { rows = done; });
  state.counters["rows"] = rows;
}
BENCHMARK(BM_YearlyRecalculation)->Unit(benchmark::kMillisecond)->Iterations(2);

// What the list does at show and at a range: count the rows of its filter
// and read the first screenful through the grid's model.
void BM_ListShowAndRange(benchmark::State& state) {
  const QString base = anniversaryBaseFilter();
  const QString range = anniversaryRangeFilter(
      base, {QStringLiteral("2024.05.01"), QStringLiteral("2024.05.31"), QStringLiteral("생일"), {}});
  qint64 shown = 0, inRange = 0;
  for (auto _ : state) {
    // A fresh model each time makes every iteration pay for opening the table again.
    dbf::TableModel model;
    model.setColumns({{QStringLiteral("SLMS00"), {}}, {QStringLiteral("SLMS06"), {}}, {QStringLiteral("SLDM05"), {}}});
    model.open(folder().folder.path(), QStringLiteral("SLMS.DBF"), 1, base);
    shown = model.rowCount();
    // DoNotOptimize keeps the compiler from dropping reads whose values are not used; column 1 is
    // SLMS06.
    for (int row = 0; row < 40; ++row) benchmark::DoNotOptimize(model.data(model.index(row, 1)));
    // The range is applied to the model already open, so this half has no second open call.
    model.setFilter(range);
    inRange = model.rowCount();
    for (int row = 0; row < 40; ++row) benchmark::DoNotOptimize(model.data(model.index(row, 1)));
  }
  state.counters["shown"] = shown;
  state.counters["in range"] = inRange;
}
BENCHMARK(BM_ListShowAndRange)->Unit(benchmark::kMillisecond);

}  // namespace
