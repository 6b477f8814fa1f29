// The company searches on a table of 100,000 companies: the quick search
// of a name, a telephone and an address as the dialog runs them (filter,
// count, first row), a search that falls through every continued step,
// and the duplicate list's filter of a telephone.
#include "platform/dbf/table.h"
#include "companies/ledger/company_search_keys.h"
#include "companies/ledger/company_table_layouts.h"
#include "companies/search/company_search.h"
#include "placement/search/quick_search.h"
#include "placement/search/quick_search_ledgers.h"
#include "foundation/tables/table_layouts.h"
#include "foundation/tables/table_openers.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kRows = 100'000;

// "02  -342-4242" for company 4242: each number is held by a few companies.
QString telephone(int row) {
  return QStringLiteral("02  -%1-%2").arg(row % 900 + 100).arg(row % 10000, 4, 10, QChar(u'0'));
}

// A data folder holding SLC.DBF with kRows companies, their keys built as
// the screen builds them, and its index.
const QString& dataFolder() {
  static std::unique_ptr<QTemporaryDir> folder = [] {
    auto dir = std::make_unique<QTemporaryDir>();
    registerCompanyTables();
    dbf::Table::create(dir->path() + QStringLiteral("/SLC.DBF"), findTableLayout(u"SLC.DBF")->fields);
    dbf::Table table;
    table.setTableName(dir->path() + QStringLiteral("/SLC.DBF"));
    table.open();
    table.setFastMode(true);
    for (int row = 1; row <= kRows; ++row) {
      const RecordFields fields{{QStringLiteral("SLM07"), QStringLiteral("2024.03.05")},
                                {QStringLiteral("SLM01"), QStringLiteral("한빛상사 %1호").arg(row)},
                                {QStringLiteral("SLC08"), QStringLiteral("김대표")},
                                {QStringLiteral("SLM27"), telephone(row)},
                                {QStringLiteral("SLM22"), QStringLiteral("서울 강남구 역삼동")},
                                {QStringLiteral("SLM23"), QStringLiteral("Tower %1").arg(row)},
                                {QStringLiteral("SLC41"), QStringLiteral("item%1").arg(row % 97)}};
      const CompanySearchKeys keys = companySearchKeys(fields);
      table.append();
      table.setText(u"SLM05", QString::number(row).rightJustified(10));
      for (auto it = fields.begin(); it != fields.end(); ++it) table.setText(it.key(), it.value());
      table.setText(u"SLM64", keys.slm64);
      table.setText(u"SLM65", keys.slm65);
      table.setText(u"SLM66", keys.slm66);
      table.commit();
      table.unlockRecord();
    }
    table.setFastMode(false);
    table.close();
    dbf::Table indexed;
    xOpenSLC(dir->path(), indexed, false, false);  // builds the tags
    return dir;
  }();
  static const QString path = folder->path();
  return path;
}

void search(benchmark::State& state, const QString& text, int button, bool continued) {
  dbf::Table companies;
  xOpenSLC(dataFolder(), companies, false, false);
  QuickSearch quick(companySearch(), companies);
  for (auto _ : state) benchmark::DoNotOptimize(quick.search(text, button, false, continued, {}).count);
}

void BM_SearchName(benchmark::State& state) { search(state, QStringLiteral("상사 4242호"), 0, false); }
void BM_SearchTelephone(benchmark::State& state) { search(state, QStringLiteral("02-342-4242"), 0, false); }
void BM_SearchAddress(benchmark::State& state) { search(state, QStringLiteral("tower 4242"), 1, false); }
void BM_SearchThroughEveryStep(benchmark::State& state) { search(state, QStringLiteral("nowhere"), 0, true); }
void BM_SearchNumber(benchmark::State& state) { search(state, QStringLiteral("/4242"), 0, false); }

void BM_DuplicateList(benchmark::State& state) {
  dbf::Table companies;
  xOpenSLC(dataFolder(), companies, false, false);
  for (auto _ : state) {
    companies.setFilter(companyDuplicateFilter(QStringLiteral("02  -342-4242")));
    companies.goTop();
    benchmark::DoNotOptimize(companies.visibleCount());
  }
}

BENCHMARK(BM_SearchName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchTelephone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchAddress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchThroughEveryStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchNumber)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DuplicateList)->Unit(benchmark::kMillisecond);

}  // namespace
