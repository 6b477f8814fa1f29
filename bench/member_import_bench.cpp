// The member import (layout 1) at an office's size, as the import screen
// runs it after the mode is chosen, every question answered yes, each run
// on a fresh copy of its folder:
// - replace_one_row: mode 3 over 27,995 approved members with a sheet of
//   one row, beside a request journal of 5,000 closed rows and 20 open
//   ones: every member the sheet leaves out is asked whether a request in
//   flight carries it;
// - typed_payers: 20,000 new members with typed payer numbers, mode 1;
// - blank_payers: 20,000 new members without payer numbers, mode 1: the
//   day's numbers run out at 9,999 and the rest are refused; the counter
//   box_lines is the closing box's lines;
// - overwrite_existing: mode 2 over the first 20,000 of the 27,995
//   members, each row with an account the member did not have: every
//   member whose account changes is asked whether a request in flight
//   carries it.
#include "cms/members/imports/member_importers.h"
#include "cms/members/imports/member_imports.h"
#include "cms/members/records/cms_member_tables.h"
#include "foundation/excel/import_rows.h"
#include "foundation/excel/sheet_import.h"
#include "foundation/journal/request_journal.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/table_layouts.h"
#include "foundation/tables/table_openers.h"
#include "platform/dbf/table.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kStoredMembers = 27'995;
constexpr int kSheetMembers = 20'000;
constexpr int kClosedRequests = 5'000;
constexpr int kOpenRequests = 20;

QString customer(int n) { return xPadLeft(QString::number(n), 10); }
// The payer number of stored member n, digits as an import takes them.
QString storedPayer(int n) { return QString::number(n).rightJustified(11, u'0'); }

// A layout-1 row of a new member; payer "" leaves the number to the import.
QStringList memberRow(int n, const QString& payer) {
  return {QString::number(n), QStringLiteral("회원%1").arg(n), QStringLiteral("20240105"), QStringLiteral("30000"),
          QStringLiteral("25"), QStringLiteral("0"), QStringLiteral("202403"), QString(), QStringLiteral("국민"),
          QStringLiteral("123-456"), QStringLiteral("회원%1").arg(n), QStringLiteral("800101"), QString(), payer};
}

QList<QStringList> memberSheet(int from, int count, bool typedPayers) {
  QList<QStringList> grid{{QStringLiteral("관리번호"), QStringLiteral("고객명")}};
  for (int n = from; n < from + count; ++n)
    grid.append(memberRow(n, typedPayers ? QString::number(n).rightJustified(11, u'0') : QString()));
  return grid;
}

// Folders seeded on first use: "empty" (no member) and "full"
// (kStoredMembers approved members and the journal); each run copies one
// into "data".
struct MemberFolders {
  MemberFolders() {
    qputenv("PLACEON_HOME", QFile::encodeName(folder.path()));
    registerCmsMemberTables();
  }

  QString fresh(const char* name) {
    const QString from = folder.path() + u'/' + QLatin1String(name) + u'/';
    if (!QDir(from).exists()) seed(from, QLatin1String(name) == "full");
    const QString data = folder.path() + QStringLiteral("/data");
    QDir(data).removeRecursively();
    QDir().mkpath(data);
    for (const QString& file : QDir(from).entryList(QDir::Files)) QFile::copy(from + file, data + u'/' + file);
    return data;
  }

  static void seed(const QString& path, bool full) {
    QDir().mkpath(path);
    dbf::Table::create(path + QStringLiteral("SLCMS.DBF"), findTableLayout(u"SLCMS.DBF")->fields);
    dbf::Table::create(path + QStringLiteral("iLM.DBF"), {{"ILM01", 'C', 10, 0}, {"SLM55", 'C', 60, 0}});
    if (!full) return;
    dbf::Table members;
    xOpenSLCMS(path, members, false, false);
    members.setFastMode(true);
    for (int n = 1; n <= kStoredMembers; ++n) {
      members.append();
      members.setText(u"SLCMS01", customer(n));
      members.setText(u"SLCMS02", storedPayer(n));
      members.setText(u"SLCMS03", QStringLiteral("회원%1").arg(n));
      members.setText(u"SLCMS21", QStringLiteral("11"));
      members.commit();
      members.unlockRecord();
    }
    members.setFastMode(false);
    members.close();
    // Requests about bills of payers no member holds: closed ones, then
    // some in flight.
    RequestJournal journal(path, RequestJournal::Check::None);
    for (int n = 1; n <= kClosedRequests + kOpenRequests; ++n) {
      const QString bill = QStringLiteral("BILL|202312|%1|Q%2|000001").arg(n + kStoredMembers).arg(n);
      JournalEntry entry = journal.open({QStringLiteral("CARD"), bill, QStringLiteral("charge"),
                                         QStringLiteral("2023.12.05 %1").arg(n, 6, 10, QLatin1Char('0')), 30000});
      if (!journal.sending(entry) || n > kClosedRequests) continue;
      journal.answer(entry, QStringLiteral("Y"));
      journal.book(entry, {}, QStringLiteral("출금완료"));
    }
  }

  QTemporaryDir folder;
};

MemberFolders& folders() {
  static MemberFolders seeded;
  return seeded;
}

void importMembers(benchmark::State& state, const char* folder, const QList<QStringList>& grid, const char* mode) {
  for (auto _ : state) {
    state.PauseTiming();
    const QString data = folders().fresh(folder);
    state.ResumeTiming();
    TSLCashGuestimport importer;
    importer.HostTable = QStringLiteral("iLM.DBF");
    importer.HostKeyField = QStringLiteral("ILM01");
    importer.HostSearchField = QStringLiteral("SLM55");
    if (!importer.Begin(data).isEmpty()) state.SkipWithError("the import cannot begin");
    const ImportDialogue yes{[](const QString&) { return true; }, [](const QString&) {}};
    const SheetImportResult result =
        runSheetImport(data, memberSheetImport(importer), gridRows(grid), QString::fromLatin1(mode), yes);
    importer.End();
    if (!result.ran) state.SkipWithError("the import did not run through");
    state.counters["processed"] = result.counts.processed();
    state.counters["refused"] = double(result.counts.invalidRows.size());
    state.counters["box_lines"] = double(importReport(result.counts).count(u'\r') + 1);
  }
}

void BM_MemberImport(benchmark::State& state, const char* folder, int count, bool typedPayers, const char* mode) {
  importMembers(state, folder, memberSheet(kStoredMembers + 1, count, typedPayers), mode);
}

// The stored members' own rows, each with its payer number as stored.
void BM_MemberOverwrite(benchmark::State& state) {
  QList<QStringList> grid{{QStringLiteral("관리번호"), QStringLiteral("고객명")}};
  for (int n = 1; n <= kSheetMembers; ++n) grid.append(memberRow(n, storedPayer(n)));
  importMembers(state, "full", grid, "over");
}

}  // namespace

BENCHMARK_CAPTURE(BM_MemberImport, replace_one_row, "full", 1, false, "init")->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_MemberImport, typed_payers, "empty", kSheetMembers, true, "skip")
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_MemberImport, blank_payers, "empty", kSheetMembers, false, "skip")
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK(BM_MemberOverwrite)->Name("BM_MemberImport/overwrite_existing")->Unit(benchmark::kSecond)->Iterations(1);
