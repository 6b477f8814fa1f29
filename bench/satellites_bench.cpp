// The company satellites on large tables: 100,000 staff rows of 10,000
// companies with 100,000 customer-master rows, and a pick list of 10,000
// entries. What the staff screen does on show (one company's rows under
// its filter, counted) and at the save of a new registration (the check of
// every staff row for the number, here a refused one), and one pick-list
// shift down and back up through the whole list.
#include "platform/dbf/table.h"
#include "companies/ledger/company_table_layouts.h"
#include "foundation/lookup_lists/list_columns.h"
#include "companies/staff/staff_records.h"
#include "foundation/tables/table_layouts.h"
#include "foundation/tables/table_openers.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kStaff = 100'000;
constexpr int kStaffPerCompany = 10;
constexpr int kListEntries = 10'000;

QString number(int n) { return QString::number(n).rightJustified(10); }

void fill(const QString& path, int rows, const std::function<void(dbf::Table&, int)>& row) {
  dbf::Table::create(path, findTableLayout(QFileInfo(path).fileName())->fields);
  dbf::Table table;
  table.setTableName(path);
  table.open();
  table.setFastMode(true);
  for (int n = 1; n <= rows; ++n) {
    table.append();
    row(table, n);
    table.commit();
    table.unlockRecord();
  }
  table.setFastMode(false);
}

const QString& dataFolder() {
  static std::unique_ptr<QTemporaryDir> folder = [] {
    auto dir = std::make_unique<QTemporaryDir>();
    registerCompanyTables();
    fill(dir->path() + QStringLiteral("/SLCMEM.DBF"), kStaff, [](dbf::Table& staff, int n) {
      staff.setText(u"SLCMEM01", number(n));
      staff.setText(u"SLCMEM04", QStringLiteral("사원 %1").arg(n));
      staff.setText(u"SLCMEM05", n % 2 ? kStaffRegistered : kStaffNotRegistered);
      staff.setText(u"SLCMEM06", number((n - 1) / kStaffPerCompany + 1));
    });
    fill(dir->path() + QStringLiteral("/SLM.DBF"), kStaff, [](dbf::Table& customers, int n) {
      // Numbers past the staff's, so a staff number is found only among the staff.
      customers.setText(u"SLM05", number(kStaff + n));
      customers.setText(u"SLM01", QStringLiteral("고객 %1").arg(n));
    });
    fill(dir->path() + QStringLiteral("/SLCOMT.DBF"), kListEntries, [](dbf::Table& lists, int n) {
      lists.setText(u"SLCOMT02", QStringLiteral("항목 %1").arg(n));
      lists.setText(u"SLCOMT03", QStringLiteral("other %1").arg(n));
    });
    dbf::Table indexed;
    xOpenSLCMEM(dir->path(), indexed, false, false);  // builds the tags
    xOpenSLM(dir->path(), indexed, false, false);
    return dir;
  }();
  static const QString path = folder->path();
  return path;
}

void BM_OpenCompanyStaff(benchmark::State& state) {
  dbf::Table staff;
  xOpenSLCMEM(dataFolder(), staff, true, false);
  staff.setOrder(staff.orderOf(u"SLCMEM06"));
  for (auto _ : state) {
    staff.setFilter(staffOfCompanyFilter(number(7777)));
    staff.goTop();
    benchmark::DoNotOptimize(staff.visibleCount());
  }
}

void BM_NewRegistrationCheck(benchmark::State& state) {
  dbf::Table staff;
  xOpenSLCMEM(dataFolder(), staff, true, false);
  staff.setOrder(staff.orderOf(u"SLCMEM06"));
  staff.setFilter(staffOfCompanyFilter(number(1)));
  dbf::Table customers;
  xOpenSLM(dataFolder(), customers, false, false);
  customers.setOrder(customers.orderOf(u"SLM05"));
  const StaffOwner owner{number(1), QStringLiteral("한빛 상사"), {}, {}, {}, {}, {}};
  // The last staff row's number: every row is read before it is found.
  const StaffMember member{QString::number(kStaff), {}, {}, QStringLiteral("김철수"), kStaffRegistered};
  for (auto _ : state)
    if (saveStaffMember(staff, customers, owner, member, std::nullopt) != StaffRefusal::DuplicateNumber)
      state.SkipWithError("the number was not refused");
}

void BM_ShiftWholePickList(benchmark::State& state) {
  dbf::Table lists;
  lists.setTableName(QStringLiteral("SLCOMT.DBF"));
  xAttachTableShared(dataFolder(), lists, true, false);
  const QStringList fields{QStringLiteral("SLCOMT02")};
  for (auto _ : state) {
    insertBlankListEntry(lists, fields, 0);
    deleteListEntry(lists, fields, 1);
  }
}

BENCHMARK(BM_OpenCompanyStaff)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewRegistrationCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShiftWholePickList)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
