// The table engine on a table shaped like the job-seeker table: 45
// character fields, 896 bytes a row, 100,000 rows. Appending, scanning,
// random positioning and updating, each as the program does it (a lock and
// a write per row).
#include "platform/dbf/table.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace {

// Times a table engine by building scratch tables in temporary folders and walking or rewriting
// them. The append benchmarks make a fresh table for each iteration, with setup and removal
// outside the clock. The scan, random-access and update benchmarks share one table that the first
// of them to run fills, so rows changed by the update stay changed for whatever runs after it.
// Each of those three positions the cursor itself, so none depends on where another left it.
constexpr int kRows = 100'000;
// The widths add up to 895 bytes; the deletion flag that starts each DBF record makes 896.
constexpr std::array kWidths = {10, 20, 1,  8,  14, 14, 14, 6,  60, 60, 30, 20, 20, 10, 8,
                                8,  40, 40, 20, 20, 10, 10, 30, 30, 20, 4,  4,  8,  8,  20,
                                20, 30, 30, 30, 10, 10, 10, 20, 20, 40, 40, 40, 20, 4,  4};
const QString kTableName = QStringLiteral("BENCH.DBF");

// Two-digit padding: index 0 gives ILM01 and index 44 gives ILM45.
QString fieldName(int index) { return QStringLiteral("ILM%1").arg(index + 1, 2, 10, QLatin1Char('0')); }

QList<dbf::FieldDef> fields() {
  QList<dbf::FieldDef> list;
  for (int i = 0; i < int(kWidths.size()); ++i) list.append({fieldName(i), 'C', kWidths[i], 0});
  return list;
}

// Texts for the fields, half Korean, most not filling their field.
const QStringList& sampleTexts() {
  static const QStringList texts = [] {
    QStringList list;
    // The cut counts characters, not bytes: width 10 keeps 6 characters, and width 1 keeps none.
    // The 64 repeated characters cover the longest cut, 40 for width 60.
    for (int width : kWidths) list << QStringLiteral("가나다 abc 라마바 123 ").repeated(4).left(width * 2 / 3);
    return list;
  }();
  return texts;
}

void appendRow(dbf::Table& table, int row) {
  table.append();
  table.setText(u"ILM01", QString::number(row).rightJustified(10));
  table.setText(u"ILM02", QStringLiteral("구직자 %1").arg(row));
  // Starts at ILM03, since the first two fields are set above. Building each name is part of the
  // timed append.
  for (int i = 2; i < int(kWidths.size()); ++i) table.setText(fieldName(i), sampleTexts()[i]);
  table.commit();
  table.unlockRecord();
}

// An empty table in a folder of its own, removed with it.
struct Scratch {
  // Declared before the table so that it is destroyed after it: the table goes first, then its
  // folder.
  QTemporaryDir folder;
  dbf::Table table;

  explicit Scratch(dbf::CommitLevel level = dbf::CommitLevel::Normal) {
    dbf::Table::create(folder.filePath(kTableName), fields());
    table.setFolder(folder.path());
    table.setTableName(kTableName);
    table.setCommitLevel(level);
    table.open();
  }
};

// The full table the reading benchmarks share, made once.
dbf::Table& fullTable() {
  // Callers fetch the table before their timing loop, so the fill is not measured.
  static const std::unique_ptr<Scratch> scratch = [] {
    auto made = std::make_unique<Scratch>();
    made->table.setFastMode(true);
    for (int row = 1; row <= kRows; ++row) appendRow(made->table, row);
    made->table.setFastMode(false);
    return made;
  }();
  return scratch->table;
}

void BM_Append(benchmark::State& state) {
  const bool fast = state.range(0) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto scratch = std::make_unique<Scratch>();
    scratch->table.setFastMode(fast);
    state.ResumeTiming();
    for (int row = 1; row <= kRows; ++row) appendRow(scratch->table, row);
    // Still on the clock, so any work that leaving fast mode causes counts towards the append.
    scratch->table.setFastMode(false);
    state.PauseTiming();  // removing the folder is no part of it
    scratch.reset();
    // The library expects a running timer when an iteration ends.
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Append)->ArgName("fast")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// Real-time saving: every row on disk before the call returns.
void BM_AppendFullCommit(benchmark::State& state) {
  // Fewer rows than BM_Append; the items-per-second rate still allows comparison per row.
  constexpr int kFewRows = 1'000;
  for (auto _ : state) {
    state.PauseTiming();
    auto scratch = std::make_unique<Scratch>(dbf::CommitLevel::Full);
    state.ResumeTiming();
    for (int row = 1; row <= kFewRows; ++row) appendRow(scratch->table, row);
    state.PauseTiming();
    scratch.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kFewRows);
}
BENCHMARK(BM_AppendFullCommit)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Scan(benchmark::State& state) {
  dbf::Table& table = fullTable();
  for (auto _ : state) {
    for (table.goTop(); !table.eof(); table.skip()) {
      benchmark::DoNotOptimize(table.text(u"ILM01"));
      benchmark::DoNotOptimize(table.text(u"ILM02"));
      benchmark::DoNotOptimize(table.text(u"ILM09"));
    }
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Scan)->Unit(benchmark::kMillisecond);

void BM_RandomGo(benchmark::State& state) {
  dbf::Table& table = fullTable();
  // The fixed seed repeats the same sequence of rows in each run.
  QRandomGenerator random(7);
  for (auto _ : state) {
    // The upper bound is exclusive, so this draws 1 to 100,000.
    table.go(random.bounded(1, kRows + 1));
    benchmark::DoNotOptimize(table.text(u"ILM01"));
    benchmark::DoNotOptimize(table.text(u"ILM02"));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RandomGo)->Unit(benchmark::kMicrosecond);

void BM_UpdateEveryRow(benchmark::State& state) {
  dbf::Table& table = fullTable();
  int pass = 0;
  for (auto _ : state) {
    // The counter gives each pass a text different from the last one.
    const QString value = QStringLiteral("수정 %1").arg(++pass);
    for (table.goTop(); !table.eof(); table.skip()) {
      table.setText(u"ILM05", value);
      table.commit();
    }
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_UpdateEveryRow)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
