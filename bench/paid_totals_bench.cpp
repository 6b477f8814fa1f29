// The paid-total recomputation over 100,000 members with 1,000,000 history
// rows (ten a member, half of them paid): one pass over the history summing
// in memory, then the members whose total differs written one by one. Each
// iteration starts from totals that are all wrong, so every member is
// written; the second benchmark measures a run where nothing differs.
#include "cms/members/records/cms_member_tables.h"
#include "cms/members/register/member_table_jobs.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/table_layouts.h"
#include "foundation/tables/table_openers.h"
#include "platform/dbf/table.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kMembers = 100'000;
constexpr int kEventsPerMember = 10;

QString dataFolder() {
  static const std::unique_ptr<QTemporaryDir> folder = [] {
    auto dir = std::make_unique<QTemporaryDir>();
    qputenv("PLACEON_HOME", QFile::encodeName(dir->path()));
    registerCmsMemberTables();
    const QString path = dir->path();
    for (const char* file : {"SLCMS.DBF", "SLCMSP.DBF", "SLCMSH.DBF"})
      dbf::Table::create(path + u'/' + QString::fromLatin1(file), findTableLayout(QString::fromLatin1(file))->fields);
    dbf::Table members;
    xOpenSLCMS(path, members, false, false);
    members.setFastMode(true);
    for (int n = 1; n <= kMembers; ++n) {
      members.append();
      members.setText(u"SLCMS01", xPadLeft(QString::number(n), 10));
      members.setText(u"SLCMS02", QStringLiteral("%1").arg(n, 11, 10, QLatin1Char('0')));
      members.setText(u"SLCMS51", u"1");
    }
    members.setFastMode(false);
    members.close();
    dbf::Table history;
    xOpenSLCMSP(path, history, false, false);
    history.setFastMode(true);
    const char* const codes[] = {"11", "12", "15", "21", "11", "13", "12", "16", "11", "23"};
    // Month by month, so the rows of one member lie far apart as in use.
    for (int event = 0; event < kEventsPerMember; ++event)
      for (int n = 1; n <= kMembers; ++n) {
        history.append();
        history.setText(u"SLCMSP01", xPadLeft(QString::number(n), 10));
        history.setText(u"SLCMSP03", QStringLiteral("2024.%1.25").arg(event + 1, 2, 10, QLatin1Char('0')));
        history.setText(u"SLCMSP04", QString::fromLatin1(codes[event]));
        history.setNumber(u"SLCMSP05", 30000 + n % 7);
      }
    history.setFastMode(false);
    return dir;
  }();
  return folder->path();
}

void spoilTotals(const QString& folder) {
  dbf::Table members;
  xOpenSLCMS(folder, members, false, false);
  members.setOrder(0);
  members.setFastMode(true);
  for (members.goTop(); !members.eof(); members.skip()) members.setNumber(u"SLCMS16", 1);
  members.setFastMode(false);
}

void BM_RecomputeEveryTotal(benchmark::State& state) {
  const QString folder = dataFolder();
  for (auto _ : state) {
    state.PauseTiming();
    spoilTotals(folder);
    state.ResumeTiming();
    const PaidTotalsResult result = recomputePaidTotals(folder, {});
    state.counters["history"] = double(result.historyRows);
    state.counters["written"] = result.changed;
  }
}

void BM_RecomputeNothingDiffers(benchmark::State& state) {
  const QString folder = dataFolder();
  recomputePaidTotals(folder, {});
  for (auto _ : state) {
    const PaidTotalsResult result = recomputePaidTotals(folder, {});
    state.counters["written"] = result.changed;
  }
}

}  // namespace

BENCHMARK(BM_RecomputeEveryTotal)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RecomputeNothingDiffers)->Unit(benchmark::kMillisecond)->Iterations(3);
