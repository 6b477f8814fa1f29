// The attachment dialogs over tables of 100,000 rows, each call opening its
// tables as the dialogs do: the calls of one record in two call logs of
// 100,000 calls each (a record with a few calls, and one with more than
// the 3,000 listed), and the read and save of a record's documents and
// business registration.
#include "companies/attachments/business_registration.h"
#include "companies/attachments/document_slots.h"
#include "companies/attachments/received_calls.h"
#include "companies/ledger/company_table_layouts.h"
#include "foundation/tables/table_layouts.h"
#include "foundation/tables/table_openers.h"

#include "platform/dbf/table.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 100'000;
constexpr int kRecords = 5'000;  // 20 calls, a document row and a registration each
const QString kBusyNumber = QStringLiteral("     99999");

QString code(int number) { return QString::number(number).rightJustified(10, u' '); }

// A data folder with both call logs, SLDOC.DBF and ASDOC.DBF, indexed.
struct Folder {
  QTemporaryDir home;
  QString data = home.path();

  Folder() {
    qputenv("PLACEON_HOME", QFile::encodeName(data + u'/'));
    registerCompanyTables();
    for (const char* log : {"SLCID.DBF", "SLCIDT.DBF"}) writeCalls(QString::fromLatin1(log));
    fill(QStringLiteral("SLDOC.DBF"), [](dbf::Table& t, int i) {
      t.setText(u"SLDOC01", u'C' + code(i % kRecords));
      t.setText(u"SLDOC12", QStringLiteral("(주)한빛_견적서%1.xls").arg(i));
    });
    fill(QStringLiteral("ASDOC.DBF"), [](dbf::Table& t, int i) {
      t.setText(u"ASDOC01", code(i % kRecords));
      t.setText(u"ASDOC35", QStringLiteral("CM ").mid(i / kRecords % 3, 1));
      t.setText(u"ASDOC03", QStringLiteral("한빛상사 %1").arg(i));
    });
    dbf::Table open;
    xOpenSLCID(data, open, false, false);
    xOpenSLCIDT(data, open, false, false);
    xOpenSLDOC(data, open, false, false);
    xOpenASDOC(data, open, false, false);
  }

  template <typename Row>
  void fill(const QString& file, Row row, const QList<dbf::FieldDef>& fields = {}) {
    const QString path = data + u'/' + file;
    dbf::Table::create(path, fields.isEmpty() ? findTableLayout(file)->fields : fields);
    dbf::Table table;
    table.setTableName(path);
    table.open();
    table.setFastMode(true);
    for (int i = 0; i < kRows; ++i) {
      table.append();
      row(table, i);
    }
    table.setFastMode(false);
  }

  // 20 calls of each record's number, of three kinds, and 4,000 of one busy
  // number, in the order they came in.
  void writeCalls(const QString& file) {
    const QList<dbf::FieldDef> fields =
        fieldList({"CIDDATE C10", "CIDTIME C5", "CIDTELE C20", "CIDLINE C10", "CIDNAME C30", "CIDADDR C60",
                   "CIDSERI C10", "CIDMODE C1", "CIDBUFF C1", "CIDSNUM C14"});
    fill(
        file,
        [](dbf::Table& t, int i) {
          t.setText(u"CIDDATE", QStringLiteral("2024.%1.%2")
                                    .arg(1 + i / 10'000, 2, 10, QChar(u'0'))
                                    .arg(1 + i / 400 % 25, 2, 10, QChar(u'0')));
          t.setText(u"CIDTIME",
                    QStringLiteral("%1:%2").arg(i / 60 % 24, 2, 10, QChar(u'0')).arg(i % 60, 2, 10, QChar(u'0')));
          t.setText(u"CIDTELE", QStringLiteral("010-1234-%1").arg(i % 10'000, 4, 10, QChar(u'0')));
          t.setText(u"CIDNAME", QStringLiteral("홍길동"));
          t.setText(u"CIDSERI", i % 25 == 0 ? kBusyNumber : code(i % kRecords));
          t.setText(u"CIDMODE", QStringLiteral("MYC").mid(i / kRecords % 3, 1));
        },
        fields);
  }
};

Folder& folder() {
  static Folder f;
  return f;
}

void BM_CallsOfOneRecord(benchmark::State& state) {
  Folder& f = folder();
  qsizetype calls = 0;
  for (auto _ : state) calls = readReceivedCalls(f.data, QStringLiteral("M"), code(1234)).size();
  state.counters["calls"] = double(calls);
}
BENCHMARK(BM_CallsOfOneRecord)->Unit(benchmark::kMillisecond);

void BM_CallsOfABusyRecord(benchmark::State& state) {
  Folder& f = folder();
  qsizetype calls = 0;
  for (auto _ : state) calls = readReceivedCalls(f.data, QStringLiteral("M"), kBusyNumber).size();
  state.counters["calls"] = double(calls);
}
BENCHMARK(BM_CallsOfABusyRecord)->Unit(benchmark::kMillisecond);

void BM_DocumentsReadAndSaved(benchmark::State& state) {
  Folder& f = folder();
  for (auto _ : state) {
    DocumentRows rows = readDocumentSlots(f.data, u'C' + code(4321));
    rows[3] = {QStringLiteral("계약서"), QStringLiteral("(주)한빛_계약서.hwp")};
    writeDocumentSlots(f.data, u'C' + code(4321), rows);
  }
}
BENCHMARK(BM_DocumentsReadAndSaved)->Unit(benchmark::kMillisecond);

void BM_RegistrationReadAndSaved(benchmark::State& state) {
  Folder& f = folder();
  for (auto _ : state) {
    BusinessRegistrationRow row =
        readBusinessRegistration(f.data, code(4321), QString()).value_or(BusinessRegistrationRow{});
    row.representative = QStringLiteral("홍길동");
    writeBusinessRegistration(f.data, code(4321), QString(), row);
  }
}
BENCHMARK(BM_RegistrationReadAndSaved)->Unit(benchmark::kMillisecond);

}  // namespace
