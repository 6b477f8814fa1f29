// The payment history's first tab over 100,000 history rows of 5,000
// members (the auto-transfer rows completed or collected): one pass in date
// order, cut at 30,000 rows, each customer's member sought once.
#include "cms/billing/collection/payment_history.h"
#include "cms/members/records/cms_member_tables.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/table_layouts.h"
#include "foundation/tables/table_openers.h"
#include "platform/dbf/table.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kRows = 100'000;
// Twenty history rows fall to each member.
constexpr int kMembers = 5'000;

// The first call builds the folder, and the static pointer keeps it until the program ends; later
// calls only return its path.
QString dataFolder() {
  static const std::unique_ptr<QTemporaryDir> folder = [] {
    auto dir = std::make_unique<QTemporaryDir>();
    qputenv("PLACEON_HOME", QFile::encodeName(dir->path()));
    registerCmsMemberTables();
    const QString path = dir->path();
    for (const char* file : {"SLCMS.DBF", "SLCMSP.DBF"})
      dbf::Table::create(path + u'/' + QString::fromLatin1(file), findTableLayout(QString::fromLatin1(file))->fields);
    dbf::Table members, history;
    xOpenSLCMS(path, members, false, false);
    xOpenSLCMSP(path, history, false, false);
    members.setFastMode(true);
    history.setFastMode(true);
    for (int n = 1; n <= kMembers; ++n) {
      members.append();
      members.setText(u"SLCMS01", xPadLeft(QString::number(n), 10));
      members.setText(u"SLCMS03", QStringLiteral("회원%1").arg(n));
    }
    for (int n = 0; n < kRows; ++n) {
      history.append();
      // Members take turns: rows 0 and 5,000 both go to member 1. As 5,000 divides by 10 and by 4,
      // a member's 20 rows also share one SLCMSP04 and one SLCMSP51 value.
      history.setText(u"SLCMSP01", xPadLeft(QString::number(n % kMembers + 1), 10));
      // Fifty rows share a day, so rows are appended in date order, from 2010.01.01 to 2015.06.23
      // for row 99,999.
      history.setText(u"SLCMSP03", QDate(2010, 1, 1).addDays(n / 50).toString(u"yyyy.MM.dd"));
      history.setText(u"SLCMSP04", n % 10 == 0 ? u"15" : u"11");
      history.setNumber(u"SLCMSP05", 30000);
      // Rows 3, 7, 11 and so on get 2. They are odd, so none is also a 15 row above.
      history.setText(u"SLCMSP51", QString::number(n % 4 == 3 ? 2 : 1));
    }
    members.setFastMode(false);
    history.setFastMode(false);
    return dir;
  }();
  return folder->path();
}

void BM_PaymentHistoryFirstTab(benchmark::State& state) {
  // Fetched before the loop, so building the tables is not timed.
  const QString folder = dataFolder();
  for (auto _ : state) benchmark::DoNotOptimize(loadPaymentHistory(folder, QStringLiteral("1"), std::nullopt));
}
BENCHMARK(BM_PaymentHistoryFirstTab)->Unit(benchmark::kMillisecond);

}  // namespace
