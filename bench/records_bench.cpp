// The life of a job-seeker record on full-size tables: 100,000 seekers,
// 100,000 placements and 100,000 history rows. Proposing the next code,
// saving a new and a changed seeker (audit row, duplicate seek under the
// table lock, memo), and a code change moving the seeker's rows.
#include "office/agency/job_agency_openers.h"
#include "foundation/audit/audit_log.h"
#include "platform/dbf/table.h"
#include "placement/ledger/placement_table_layouts.h"
#include "placement/records/key_renaming.h"
#include "placement/records/ledger.h"
#include "placement/records/record_entry.h"
#include "placement/records/record_save.h"
#include "placement/records/search_keys.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/tables/table_catalogue.h"
#include "foundation/tables/table_layouts.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kRows = 100'000;

QString code(int number) { return QStringLiteral("%1").arg(number, 10); }

// A table of another module: a character field for every field its tags name.
void createCatalogued(const QString& folder, const char* file) {
  QList<dbf::FieldDef> fields;
  const std::optional<CatalogueRow> row = findCatalogueRow(QString::fromLatin1(file));
  for (const dbf::TagDef& tag : row->tags)
    for (const QString& name : tag.key.split(u'+'))
      if (!fields.contains(dbf::FieldDef{name, 'C', 11, 0})) fields.append({name, 'C', 11, 0});
  dbf::Table::create(folder + u'/' + QLatin1String(file), fields);
}

void fill(const QString& folder, const char* file, const std::function<void(dbf::Table&, int)>& row) {
  dbf::Table table;
  table.setFolder(folder);
  table.setTableName(QString::fromLatin1(file));
  table.open();
  table.setFastMode(true);
  for (int n = 1; n <= kRows; ++n) {
    table.append();
    row(table, n);
    table.commit();
    table.unlockRecord();
  }
  table.setFastMode(false);
}

// The data folder, made once for every benchmark: the program folder of a
// temporary PLACEON_HOME.
struct DataFolder {
  QTemporaryDir home;
  QString folder;
  dbf::Table seekers, audit;

  DataFolder() {
    qputenv("PLACEON_HOME", QFile::encodeName(home.path() + u'/'));
    folder = openerDataFolder();
    registerPlacementTables();
    for (const char* file : {"ILM.DBF", "ILS.DBF", "ILH.DBF"})
      dbf::Table::create(folder + u'/' + QLatin1String(file), findTableLayout(QString::fromLatin1(file))->fields);
    dbf::Table::create(folder + QStringLiteral("/SLEVENT.DBF"), auditLogLayout().fields);
    for (const char* file : {"SLFAM.DBF", "SLMS.DBF", "SLDOC.DBF"}) createCatalogued(folder, file);
    QRandomGenerator random(7);
    fill(folder, "ILM.DBF", [](dbf::Table& t, int n) {
      t.setText(u"ILM01", code(n));
      t.setText(u"ILM03", QStringLiteral("구직자%1").arg(n % 1000));
      t.setText(u"ILM14", QStringLiteral("010-%1").arg(n, 8, 10, QLatin1Char('0')));
    });
    fill(folder, "ILS.DBF", [&random](dbf::Table& t, int n) {
      const QStringList blocks{code(random.bounded(1, kRows)), {}, {}, {}, {}};
      t.setText(u"ILS01", code(n));
      t.setText(u"ILSA2", blocks[0]);
      t.setText(u"SLM67", placementSeekerCodes(blocks));
    });
    fill(folder, "ILH.DBF", [&random](dbf::Table& t, int n) {
      t.setText(u"ILH01", code(n));
      t.setText(u"ILH02", u'M' + code(random.bounded(1, kRows)));
    });
    xOpenILM(folder, seekers, true, false);
    xOpenSLEVENT(folder, audit, true, false);
  }
};

DataFolder& data() {
  static const std::unique_ptr<DataFolder> made = std::make_unique<DataFolder>();
  return *made;
}

void BM_NextSeekerCode(benchmark::State& state) {
  DataFolder& d = data();
  for (auto _ : state) benchmark::DoNotOptimize(NextSeekerCode(d.seekers));
}
BENCHMARK(BM_NextSeekerCode);

void BM_SaveNewSeeker(benchmark::State& state) {
  DataFolder& d = data();
  for (auto _ : state) {
    RecordEntry entry;
    entry.code = NextSeekerCode(d.seekers).nextCode;
    entry.fields[QStringLiteral("ILM03")] = QStringLiteral("새 구직자");
    entry.fields[QStringLiteral("ILM14")] = QStringLiteral("010-1234-5678");
    entry.memo = QStringLiteral("메모");
    saveLedgerRecord({jobSeekerLedger(), d.seekers, d.audit}, ScreenMode::Insert, entry, [] { return true; });
  }
}
BENCHMARK(BM_SaveNewSeeker)->Unit(benchmark::kMillisecond);

void BM_SaveChangedSeeker(benchmark::State& state) {
  DataFolder& d = data();
  d.seekers.seek(code(kRows / 2));
  RecordEntry entry = readRecordEntry(jobSeekerLedger(), d.seekers);
  for (auto _ : state) {
    entry.fields[QStringLiteral("ILM21")] = QString::number(state.iterations());
    saveLedgerRecord({jobSeekerLedger(), d.seekers, d.audit}, ScreenMode::Modify, entry, [] { return false; });
  }
}
BENCHMARK(BM_SaveChangedSeeker)->Unit(benchmark::kMillisecond);

// One seeker with a placement and a history row among the 100,000 of each,
// moved to a new code and back: two code changes an iteration.
void BM_SeekerCodeChange(benchmark::State& state) {
  DataFolder& d = data();
  SeekerKeyRenaming renaming(d.folder);
  const QString from = code(4242), to = code(kRows + 4242);
  for (auto _ : state) {
    renaming.RenameSeekerKeys(from, to);
    renaming.RenameSeekerKeys(to, from);
  }
}
BENCHMARK(BM_SeekerCodeChange)->Unit(benchmark::kMillisecond);

}  // namespace
