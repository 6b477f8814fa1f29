// A card office's journal grown over the years: 100,000 card charges,
// every one closed as made, over twelve months of bills each holding the
// date and sequence it was charged under; the journal vouched for once and
// sealed. What opening the settle screen reads (the seal and its check
// against the bills, the open requests and marks, the hosts set anew), and
// what a day's charge run reads before its first charge (the journal held
// against the documents, the day's highest sequence, the open rows
// settled). Each must grow only with the rows since the last vouch or
// check, never with the whole history.
#include "cms/billing/billing_tables.h"
#include "cms/billing/cards/card_answers.h"
#include "cms/billing/cards/card_requests.h"
#include "cms/billing/manual_bookings.h"
#include "cms/members/link/bank_link_settings.h"
#include "cms/members/records/cms_member_tables.h"
#include "foundation/audit/audit_log.h"
#include "foundation/journal/folder_identity.h"
#include "foundation/journal/journal_check.h"
#include "foundation/journal/journal_seal.h"
#include "foundation/journal/journal_vouch.h"
#include "foundation/journal/manual_settlement.h"
#include "foundation/journal/request_journal.h"
#include "foundation/journal/same_service.h"
#include "foundation/journal/sent_under.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/period_tables.h"
#include "foundation/tables/table_openers.h"
#include "platform/dbf/table.h"
#include "platform/ini/ini_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace Qt::StringLiterals;

constexpr int kMonths = 12;
constexpr int kChargesPerMonth = 8'334;  // about 100,000 in all
constexpr int kChargesPerDay = 300;

QString period(int month) { return u"2023%1"_s.arg(month, 2, 10, QLatin1Char('0')); }
QString payer(int n) { return u"P%1"_s.arg(n, 6, 10, QLatin1Char('0')); }
// The charge day of the n-th charge of month, and its sequence that day.
QString chargeDay(int month, int n) {
  return u"2023.%1.%2"_s.arg(month, 2, 10, QLatin1Char('0')).arg(1 + n / kChargesPerDay, 2, 10, QLatin1Char('0'));
}
QString sequence(int n) { return u"%1"_s.arg(n % kChargesPerDay + 1, 6, 10, QLatin1Char('0')); }

// The bills of every month, each charged, and the journal's rows of their
// charges as the runs write them, appended in one pass.
void seed(const QString& path) {
  ini::writeValues(path + u"/LOG/SLUSER.INI"_s, {{u"NH"_s, u"CardHost"_s, u"127.0.0.1"_s}, {u"NH"_s, u"UserID"_s, u"pelnor"_s}});
  const QString under = cardRequestIdentity();
  makeFolderIdentity(path, {{cardServiceName(), under}});
  keepRequestHost(path, cardServiceName(), u"127.0.0.1"_s);
  { RequestJournal made(path, RequestJournal::Check::None); }
  dbf::Table journal;
  journal.setTableName(path + u"/SLREQ.DBF"_s);
  journal.open();
  journal.setFastMode(true);
  const QString answer = keepCardAnswer({true, 30000, u"1111-****-****-4444"_s, u"홍길동"_s, {}});
  for (int month = 1; month <= kMonths; ++month) {
    dbf::Table bills;
    xOpenBillM(path, bills, false, false, period(month));
    bills.setFastMode(true);
    for (int n = 0; n < kChargesPerMonth; ++n) {
      bills.append();
      bills.setText(u"BCMS01", xPadLeft(QString::number(n + 1), 10));
      bills.setText(u"BCMS02", payer(n + 1));
      bills.setText(u"BCMS23", u"000001");
      bills.setText(u"BCMS21", u"11");
      bills.setText(u"BCMS51", u"3");
      bills.setText(u"BCMS22", chargeDay(month, n));
      bills.setText(u"BCMS92", sequence(n));
      const QString opened = chargeDay(month, n) + u" 10:00:00"_s;
      journal.append();
      journal.setText(u"RQ01", cardServiceName());
      journal.setText(u"RQ02", period(month) + u'|' + payer(n + 1) + u"|000001"_s);
      journal.setText(u"RQ03", u"charge");
      journal.setText(u"RQ04", chargeDay(month, n) + u' ' + sequence(n) + u'^' + under);
      journal.setNumber(u"RQ05", 30000);
      journal.setText(u"RQ06", u"C");
      journal.setText(u"RQ07", answer);
      journal.setText(u"RQ08", u"출금완료");
      journal.setText(u"RQ09", opened);
      journal.setText(u"RQ10", opened);
    }
    bills.setFastMode(false);
  }
  journal.setFastMode(false);
  journal.close();
  // An office whose seal was lost once vouched for the journal as it stood.
  dbf::Table::create(path + u"/SLEVENT.DBF"_s, auditLogLayout().fields);
  QFile::remove(path + u"/SLREQ.CHK"_s);
  vouchForJournal(path, readJournalSeal(path), u"관리자"_s);
}

QString dataFolder() {
  static const std::unique_ptr<QTemporaryDir> folder = [] {
    auto dir = std::make_unique<QTemporaryDir>();
    qputenv("PLACEON_HOME", QFile::encodeName(dir->path()));
    QDir().mkpath(dir->path() + u"/LOG"_s);
    registerCmsMemberTables();
    registerCmsBillingTables();
    registerManualBookings();
    seed(dir->path());
    return dir;
  }();
  return folder->path();
}

// What the settle screen reads as it opens.
void BM_SettleScreenOpens(benchmark::State& state) {
  const QString folder = dataFolder();
  for (auto _ : state) {
    const SealReading seal = readJournalSeal(folder);
    if (seal.doubt != SealDoubt::None) state.SkipWithError(seal.why.toStdString().c_str());
    benchmark::DoNotOptimize(listOpenRequests(folder));
    benchmark::DoNotOptimize(listHostChanges(folder));
  }
}
BENCHMARK(BM_SettleScreenOpens)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// What a day's charge run reads before its first charge goes out.
void BM_DayRunToItsFirstCharge(benchmark::State& state) {
  const QString folder = dataFolder();
  for (auto _ : state) {
    RequestJournal journal(folder);
    sendCardsUnderThisPc(journal);
    benchmark::DoNotOptimize(lastCardSequenceInJournal(journal, u"2023.12.28"_s));
    CardRequestSettler settler(folder, {}, journal);
    benchmark::DoNotOptimize(settler.settle());
  }
}
BENCHMARK(BM_DayRunToItsFirstCharge)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
