// The postcode book at the size of a real one, 50,000 parcel-number rows:
// the rebuild of every row's area code and address under the screen's
// rules, and the address dialog's searches (a postcode seek, a text found
// in few rows, which reads the whole book, and one found in many).
#include "companies/postcode/postcode_book.h"
#include "companies/postcode/postcode_table.h"
#include "foundation/tables/table_openers.h"

#include "platform/dbf/table.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 50'000;

// A program folder whose data folder holds POSTCODE.DBF with kRows rows,
// their DDD and ETC blank until rebuilt, and a copy of the table for each
// rebuild to start from.
struct Book {
  QTemporaryDir home;
  QString data = home.filePath(QStringLiteral("data"));

  Book() {
    QDir().mkpath(data);
    QDir().mkpath(home.filePath(QStringLiteral("LOG")));
    QFile ini(home.filePath(QStringLiteral("LOG/SLUSER.INI")));
    ini.open(QIODevice::WriteOnly);
    ini.write(QStringLiteral("[SERVER]\r\nServerName=%1\r\n").arg(data).toUtf8());
    ini.close();
    qputenv("PLACEON_HOME", QFile::encodeName(home.path() + u'/'));

    const QString path = data + QStringLiteral("/BLANK.DBF");
    dbf::Table::create(path, {{QStringLiteral("ZIPCODE"), 'C', 7, 0},
                              {QStringLiteral("SIDO"), 'C', 4, 0},
                              {QStringLiteral("GUGUN"), 'C', 17, 0},
                              {QStringLiteral("DONG"), 'C', 52, 0},
                              {QStringLiteral("BUNJI"), 'C', 17, 0},
                              {QStringLiteral("DDD"), 'C', 3, 0},
                              {QStringLiteral("ETC"), 'C', 70, 0}});
    const QStringList provinces = {QStringLiteral("서울"), QStringLiteral("경기"), QStringLiteral("부산"),
                                   QStringLiteral("경북"), QStringLiteral("세종"), QStringLiteral("전남")};
    const QStringList cities = {QStringLiteral("강남구"), QStringLiteral("부천시 원미구"),
                                QStringLiteral("해운대구"), QStringLiteral("경산시"), QString(),
                                QStringLiteral("여수시")};
    dbf::Table table;
    table.setTableName(path);
    table.open();
    table.setFastMode(true);
    for (int i = 0; i < kRows; ++i) {
      table.append();
      table.setText(u"ZIPCODE", QStringLiteral("%1-%2").arg(100 + i / 1000).arg(i % 1000, 3, 10, QLatin1Char('0')));
      table.setText(u"SIDO", provinces[i % provinces.size()]);
      table.setText(u"GUGUN", cities[i % cities.size()]);
      table.setText(u"DONG", QStringLiteral("%1동 %2아파트").arg(i % 7 ? QStringLiteral("신") : QStringLiteral("역삼")).arg(i));
      table.setText(u"BUNJI", QString::number(i % 300));
      table.commit();
    }
    table.setFastMode(false);
    table.close();
  }

  // POSTCODE.DBF afresh from the blank copy, without its index.
  void reset() const {
    for (const char* name : {"/POSTCODE.DBF", "/POSTCODE.NSX"}) QFile::remove(data + QLatin1String(name));
    QFile::copy(data + QStringLiteral("/BLANK.DBF"), data + QStringLiteral("/POSTCODE.DBF"));
  }
};

Book& book() {
  static Book instance;
  return instance;
}

void BM_RebuildEveryRow(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    book().reset();
    dbf::Table table;
    xOpenPOSTCODE(book().data, table, false, false);
    state.ResumeTiming();
    rebuildPostcodeTable(table, [](qint64) {});
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_RebuildEveryRow)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RebuildNothingToChange(benchmark::State& state) {
  dbf::Table table;
  xOpenPOSTCODE(book().data, table, false, false);
  rebuildPostcodeTable(table, [](qint64) {});
  for (auto _ : state) rebuildPostcodeTable(table, [](qint64) {});
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_RebuildNothingToChange)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Search(benchmark::State& state, const char* text, qsizetype expected) {
  {
    dbf::Table table;
    xOpenPOSTCODE(book().data, table, false, false);
    rebuildPostcodeTable(table, [](qint64) {});
  }
  for (auto _ : state) {
    const QList<PostcodeRow> rows = searchPostcodeBook(PostcodeBook::Parcel, QString::fromUtf8(text));
    if (rows.size() != expected) state.SkipWithError("unexpected row count");
  }
}
BENCHMARK_CAPTURE(BM_Search, postcode_seek, "135-08", kMaxPostcodeRows)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, text_in_few_rows, "역삼동 4200아파트", 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, text_in_many_rows, "부천시", kMaxPostcodeRows)->Unit(benchmark::kMillisecond);

}  // namespace
