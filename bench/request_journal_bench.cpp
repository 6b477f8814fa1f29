// The request journal held against the documents, as every money run does
// before it sends: 12 months of 8,400 bills (about 100,000), 10,000 members,
// 10,000 cash receipts and 10,000 invoices, a journal of 5,000 closed rows
// and 20 requests in flight, each marking its bill. Every document that can
// carry a mark is scanned whatever the seal says (a mark no open row stands
// for stops the runs); without the seal (a journal put back or replaced)
// the journal is sealed anew besides. And one request's life: row, mark,
// answer, booking of one place, close.
#include "cms/billing/billing_tables.h"
#include "cms/members/records/cms_member_tables.h"
#include "foundation/journal/booking_place.h"
#include "foundation/journal/document_marks.h"
#include "foundation/journal/journal_check.h"
#include "foundation/journal/request_journal.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/period_tables.h"
#include "foundation/tables/table_layouts.h"
#include "foundation/tables/table_openers.h"
#include "platform/dbf/table.h"
#include "tax/cash_receipts/cash_receipt_tables.h"
#include "tax/invoices/tax_invoice_tables.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kMonths = 12;
constexpr int kBillsPerMonth = 8'400;
constexpr int kRows = 10'000;
constexpr int kClosedRequests = 5'000;
constexpr int kOpenRequests = 20;

QString period(int month) { return QStringLiteral("2023%1").arg(month, 2, 10, QLatin1Char('0')); }
QString payer(int n) { return QStringLiteral("P%1").arg(n, 6, 10, QLatin1Char('0')); }

void seedTables(const QString& path) {
  for (const char* file : {"SLCMS.DBF", "SLECASH.DBF", "SLTAX.DBF"})
    dbf::Table::create(path + u'/' + QString::fromLatin1(file), findTableLayout(QString::fromLatin1(file))->fields);
  dbf::Table members, receipts, invoices;
  xOpenSLCMS(path, members, false, false);
  xOpenSLECASH(path, receipts, false, false);
  xOpenSLTAX(path, invoices, false, false);
  for (dbf::Table* table : {&members, &receipts, &invoices}) table->setFastMode(true);
  for (int n = 1; n <= kRows; ++n) {
    members.append();
    members.setText(u"SLCMS01", xPadLeft(QString::number(n), 10));
    members.setText(u"SLCMS02", payer(n));
    receipts.append();
    receipts.setText(u"SLEC18", QStringLiteral("1000-%1").arg(n, 5, 10, QLatin1Char('0')));
    invoices.append();
    invoices.setText(u"SLTAX01", QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0')));
  }
  for (dbf::Table* table : {&members, &receipts, &invoices}) table->setFastMode(false);
  for (int month = 1; month <= kMonths; ++month) {
    dbf::Table bills;
    xOpenBillM(path, bills, false, false, period(month));
    bills.setFastMode(true);
    for (int n = 1; n <= kBillsPerMonth; ++n) {
      bills.append();
      bills.setText(u"BCMS01", xPadLeft(QString::number(n), 10));
      bills.setText(u"BCMS02", payer(n));
      bills.setText(u"BCMS23", u"000001");
      bills.setText(u"BCMS21", u"11");
    }
    bills.setFastMode(false);
  }
}

// Requests about the last month's bills: closed ones, then some in flight.
void seedJournal(const QString& path) {
  RequestJournal journal(path, RequestJournal::Check::None);
  for (int n = 1; n <= kClosedRequests + kOpenRequests; ++n) {
    const QString bill = QStringLiteral("%1|%2|000001").arg(period(kMonths), payer(n));
    JournalEntry entry = journal.open({QStringLiteral("CARD"), bill, QStringLiteral("charge"),
                                       QStringLiteral("2023.12.05 %1").arg(n, 6, 10, QLatin1Char('0')), 30000});
    if (!journal.sending(entry)) continue;
    if (n <= kClosedRequests) {
      journal.answer(entry, QStringLiteral("Y"));
      journal.book(entry, {}, QStringLiteral("출금완료"));
    }
  }
}

QString dataFolder() {
  static const std::unique_ptr<QTemporaryDir> folder = [] {
    auto dir = std::make_unique<QTemporaryDir>();
    qputenv("PLACEON_HOME", QFile::encodeName(dir->path()));
    registerCmsMemberTables();
    registerCmsBillingTables();
    registerCashReceiptTables();
    registerTaxTables();
    seedTables(dir->path());
    seedJournal(dir->path());
    return dir;
  }();
  return folder->path();
}

void BM_JournalCheckSealed(benchmark::State& state) {
  checkJournalAgainstDocuments(dataFolder());  // seals it
  for (auto _ : state) {
    const JournalCheck check = checkJournalAgainstDocuments(dataFolder());
    if (!check.ok()) state.SkipWithError("the journal does not agree");
  }
}
BENCHMARK(BM_JournalCheckSealed)->Unit(benchmark::kMillisecond);

// A journal whose seal is gone: the check reads it all and names why it
// cannot vouch; the seal is put back after.
void BM_JournalCheckWithoutSeal(benchmark::State& state) {
  const QString seal = dataFolder() + QStringLiteral("/SLREQ.CHK");
  const QString kept = seal + QStringLiteral(".KEPT");
  QFile::remove(kept);
  QFile::copy(seal, kept);
  for (auto _ : state) {
    state.PauseTiming();
    QFile::remove(seal);
    state.ResumeTiming();
    const JournalCheck check = checkJournalAgainstDocuments(dataFolder());
    if (check.ok()) state.SkipWithError("a journal without its seal was trusted");
  }
  QFile::rename(kept, seal);
}
BENCHMARK(BM_JournalCheckWithoutSeal)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OneRequestsLife(benchmark::State& state) {
  RequestJournal journal(dataFolder());
  int n = 0;
  for (auto _ : state) {
    const QString receipt = QStringLiteral("SLEC|1000-%1").arg(++n % kRows + 1, 5, 10, QLatin1Char('0'));
    DocumentLock lock(dataFolder(), QStringLiteral("CASH"), receipt);
    JournalEntry entry = journal.open({QStringLiteral("CASH"), receipt, QStringLiteral("issue"),
                                       QStringLiteral("bench %1").arg(n), 11000});
    if (!journal.sending(entry)) state.SkipWithError("the receipt carries another mark");
    journal.answer(entry, QStringLiteral("0000|A00000001|정상승인"));
    bool booked = false;
    journal.book(entry, {{QStringLiteral("receipt"), [&] { return booked; }, [&] { booked = true; }}},
                 QStringLiteral("승인완료"));
  }
}
BENCHMARK(BM_OneRequestsLife)->Unit(benchmark::kMillisecond);

}  // namespace
