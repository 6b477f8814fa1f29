// The mail sender on a full-size ledger: the group list of a 100,000-row
// job-seeker table (every second row with an address), the grid's model
// taking that list, and one message built for a 10 KB body.
#include "messaging/mail/mail_address_list.h"
#include "messaging/mail/mail_message.h"

#include "platform/dbf/table.h"
#include "foundation/tables/table_layouts.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 100'000;

struct Seekers {
  Seekers() {
    const QString path = folder.filePath(QStringLiteral("ILM.DBF"));
    dbf::Table::create(path, fieldList({"ILM01 C10", "ILM03 C20", "SLM18 C40"}));
    table.setTableName(path);
    table.open();
    table.setFastMode(true);
    for (int n = 1; n <= kRows; ++n) {
      table.append();
      // Padded on the left with spaces to the full ten characters, so 7 is stored as nine spaces
      // and "7" and text order agrees with number order.
      table.setText(u"ILM01", QStringLiteral("%1").arg(n, 10));
      table.setText(u"ILM03", QStringLiteral("구직자%1").arg(n));
      table.setText(u"SLM18", n % 2 ? QStringLiteral("seeker%1@example.kr").arg(n) : QString());
      table.commit();
      table.unlockRecord();
    }
    table.setFastMode(false);
  }
  // Declared before the table so that it is destroyed after it: the table goes first, then the
  // directory its file lies in.
  QTemporaryDir folder;
  dbf::Table table;
};

// Builds the ledger on the first call and keeps it until exit. Both callers ask for it before
// their timed loop, so the 100,000 appends stay out of the figures.
Seekers& seekers() {
  static Seekers made;
  return made;
}

void BM_GroupListOfTheLedger(benchmark::State& state) {
  Seekers& s = seekers();
  for (auto _ : state)
    benchmark::DoNotOptimize(mailRowsOfTable(s.table, QStringLiteral("ILM03"), QStringLiteral("SLM18")));
}
BENCHMARK(BM_GroupListOfTheLedger)->Unit(benchmark::kMillisecond);

void BM_GridTakesTheList(benchmark::State& state) {
  const QList<MailRow> rows = mailRowsOfTable(seekers().table, QStringLiteral("ILM03"), QStringLiteral("SLM18"));
  // One model serves the whole loop, so from the second pass on setRows replaces a list already
  // held.
  MailAddressList list;
  for (auto _ : state) {
    list.setRows(rows);
    benchmark::DoNotOptimize(list.rows());
  }
}
BENCHMARK(BM_GridTakesTheList)->Unit(benchmark::kMillisecond);

void BM_MessageOf10KBody(benchmark::State& state) {
  // The line has 24 characters, 12 of them Hangul, so 300 copies make 7,200 characters, or 10,800
  // bytes at two bytes a Hangul syllable.
  const QString body = QStringLiteral("<p>안녕하세요. 채용 안내입니다.</p>\n").repeated(300);
  const MailMessage message{QStringLiteral("office@example.kr"), QStringLiteral("홍길동"),
                            QStringLiteral("hong@example.kr"), QStringLiteral("3월 채용 안내"), body};
  // The clock is read in each pass, so its cost is part of the measured time.
  for (auto _ : state) benchmark::DoNotOptimize(buildMailMessage(message, QDateTime::currentDateTime()));
}
BENCHMARK(BM_MessageOf10KBody)->Unit(benchmark::kMicrosecond);

}  // namespace
