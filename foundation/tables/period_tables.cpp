/*
 * Opens the tables kept in one file per period. Each public opener picks its entry from a fixed
 * array of kinds and passes it to openPeriod, which checks the period, makes the sub-folder and
 * the table file where they are missing, and leaves the index, the shared open and the order to
 * openIndexedTable. The entries hold no fields: openPeriod looks these up in the layout registry
 * under the name layoutName builds, so the list of periodTableLayouts must be registered before a
 * period's file is first created.
 */
#include "foundation/tables/period_tables.h"

#include "platform/failure.h"
#include "platform/fs/path_case.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/tables/table_catalogue.h"

#include <QDir>
#include <QFileInfo>

namespace {

// What sets one kind of period table apart. The file on disk is named from prefix and the period;
// pattern serves only in the name under which the layout is registered and found.
struct PeriodKind {
  QString folder;  // "COIN"
  QString prefix;  // "DB"
  QString pattern;  // "DB<yyyymm>.DBF", for the layout's name
  QList<dbf::TagDef> tags;
  // When false, the opener's rebuild argument is ignored and an existing index is kept; the
  // planner's entry alone says so.
  bool honoursRebuild;
};

// The values index the array in periodKind, so both must stay in the same order: a value inserted
// here needs its entry at the same place there.
enum class Period { Coin, Time, Bill, DocPay, DocMem, DocAut };

const PeriodKind& periodKind(Period period) {
  // Built at the first call and kept until the program ends, so the references handed out stay
  // valid.
  static const PeriodKind kinds[] = {
      {QStringLiteral("COIN"), QStringLiteral("DB"), QStringLiteral("DB<yyyymm>.DBF"),
       tagList({"SLB01", "SLB02=SLB02+SLB03+SLB01", "SLB03"}), true},
      {QStringLiteral("TIME"), QStringLiteral("SL"), QStringLiteral("SL<yyyy>.DBF"), tagList({"DATE"}), false},
      {QStringLiteral("BILL"), QStringLiteral("M"), QStringLiteral("M<yyyymm>.DBF"),
       tagList({"BCMS01=BCMS01+BCMS32", "BCMS06=BCMS06+BCMS02", "BCMS02=BCMS02+BCMS23", "BCMS21", "BCMS51"}), true},
      {QStringLiteral("DOCPAY"), QStringLiteral("p"), QStringLiteral("p<yyyymmdd>.DBF"),
       tagList({"DPay01", "DPay02=DPay02+DPAY07+DPAY08", "DPay04"}), true},
      {QStringLiteral("DOCMEM"), QStringLiteral("m"), QStringLiteral("m<yyyymmdd>.DBF"), tagList({"DMem01", "DMem02"}),
       true},
      {QStringLiteral("DOCAUT"), QStringLiteral("a"), QStringLiteral("a<period>.DBF"),
       tagList({"DAut02=DAut02+DAut01 DESCENDING"}), true},
  };
  return kinds[int(period)];
}

// The planner's 65 fields: five fixed ones, then H01 to H30 of 5 characters and T01 to T30 of 40.
// The numbers are padded to two digits, so slot 7 is H07 and T07.
QList<dbf::FieldDef> plannerFields() {
  QList<dbf::FieldDef> fields = fieldList({"DATE C10", "LUNAR C10", "SLM99 C4", "STR1 C46", "MEMO1 M"});
  constexpr int kSlots = 30;
  for (int n = 1; n <= kSlots; ++n) fields.append({QStringLiteral("H%1").arg(n, 2, 10, QLatin1Char('0')), 'C', 5, 0});
  for (int n = 1; n <= kSlots; ++n) fields.append({QStringLiteral("T%1").arg(n, 2, 10, QLatin1Char('0')), 'C', 40, 0});
  return fields;
}

// Gives "COIN/DB<yyyymm>.DBF" for the cash book. Registration and lookup both build the name here,
// so they cannot drift apart.
QString layoutName(const PeriodKind& period) { return period.folder + u'/' + period.pattern; }

// The period becomes part of a file name: it may not lead out of the folder.
void requireFileNamePart(const QString& period) {
  // Only what could change the path is refused, not an unusual form: "2024" passes for a month's
  // table too, and simply names another file.
  if (period.isEmpty() || period.contains(u'/') || period.contains(u'\\') || period.contains(QStringLiteral("..")))
    throw Failure(Failure::Kind::InvalidArgument,
                  QStringLiteral("기간 \"%1\"(으)로는 기간별 표의 파일 이름을 만들 수 없습니다.").arg(period));
}

// Judges by the result: a failed creation passes on only when the file is still absent afterwards.
// The path is resolved anew, since a file that has appeared meanwhile may differ in letter case.
void createTable(const QString& tablePath, const QList<dbf::FieldDef>& fields) {
  try {
    dbf::Table::create(tablePath, fields);
  } catch (const Failure&) {
    // Another PC may have created the same period meanwhile.
    if (!QFileInfo::exists(fs::resolveCase(tablePath))) throw;
  }
}

// For the cash book and period "202403" this opens DB202403.DBF in the sub-folder COIN. The check
// of the period comes first, before anything is created or the dataset is touched.
void openPeriod(const PeriodKind& kind, const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild,
                const QString& period) {
  requireFileNamePart(period);
  const QString folder = fs::resolveCase(dataFolder + u'/' + kind.folder);
  // Not checked: a folder that cannot be made makes the table's creation
  // fail, naming it.
  if (!QFileInfo(folder).isDir()) QDir().mkdir(folder);
  // openIndexedTable closes the dataset as well, but only after the creation below. Closed here,
  // it is not left on an earlier period's table when that creation throws.
  dataset.close();
  const QString fileName = kind.prefix + period + QStringLiteral(".DBF");
  const QString tablePath = fs::resolveCase(folder + u'/' + fileName);
  // The layout matters only for a new file; an existing one is opened with the fields it has,
  // without comparing them.
  if (!QFileInfo::exists(tablePath)) createTable(tablePath, findTableLayout(layoutName(kind))->fields);
  // Order 1 is the first tag of the kind's list, so the order of the tags there decides how the
  // rows come up.
  openIndexedTable(dataset, folder, fileName, kind.tags, 1, commitFlag, rebuild && kind.honoursRebuild);
}

}  // namespace

void xOpenCoinDB(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild, const QString& period) {
  openPeriod(periodKind(Period::Coin), dataFolder, dataset, commitFlag, rebuild, period);
}

// The year goes into the file name without padding: 2024 opens SL2024.DBF.
void xOpenTimeSL(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild, int year) {
  openPeriod(periodKind(Period::Time), dataFolder, dataset, commitFlag, rebuild, QString::number(year));
}

void xOpenBillM(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild, const QString& period) {
  openPeriod(periodKind(Period::Bill), dataFolder, dataset, commitFlag, rebuild, period);
}

void xOpenDocPay(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild, const QString& period) {
  openPeriod(periodKind(Period::DocPay), dataFolder, dataset, commitFlag, rebuild, period);
}

void xOpenDocMem(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild, const QString& period) {
  openPeriod(periodKind(Period::DocMem), dataFolder, dataset, commitFlag, rebuild, period);
}

// The only tag of this kind is descending, so the rows come up with the highest DAut02 first.
void xOpenDocAut(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool rebuild, const QString& period) {
  openPeriod(periodKind(Period::DocAut), dataFolder, dataset, commitFlag, rebuild, period);
}

// A field that a tag in periodKind uses as a key must stay in its list here, or building the index
// of a new file fails. Changes reach only files created afterwards.
QList<TableLayout> periodTableLayouts() {
  return {
      {layoutName(periodKind(Period::Coin)), fieldList({"SLB01 C2", "SLB02 C12", "SLB03 C26", "SLB04 C26", "SLB05 C3", "SLB09 M",
                                     "SLB11 N9", "SLB12 N9", "SLB13 N12", "SLB14 N8"})},
      {layoutName(periodKind(Period::Time)), plannerFields()},
      {layoutName(periodKind(Period::Bill)),
       fieldList({"BCMS01 C10", "BCMS02 C11", "BCMS06 C2",  "BCMS07 N7",  "BCMS13 N7",  "BCMS20 C1",
                  "BCMS21 C2",  "BCMS22 C10", "BCMS23 C6",  "BCMS31 C7",  "BCMS32 C1",  "BCMS51 C1",
                  "BCMS78 C30", "BCMS79 C20", "BCMS80 C4",  "BCMS91 C16", "BCMS92 C10", "BCMS96 N7",
                  "BCMS97 N7",  "BCMS98 N7",  "BCMS52 C1",  "BCMS53 C10", "BCMS54 C20", "BCMS55 C1"})},
      {layoutName(periodKind(Period::DocPay)), fieldList({"DPAY01 C10", "DPAY02 C11", "DPAY03 C20", "DPAY04 C4", "DPAY05 N7",
                                       "DPAY06 C2", "DPAY07 C6", "DPAY08 C6", "DPAY11 C2", "DPAY12 C26",
                                       "DPAY13 C4"})},
      {layoutName(periodKind(Period::DocMem)), fieldList({"DMEM01 C10", "DMEM02 C11", "DMEM03 C30", "DMEM04 N6", "DMEM05 N7",
                                       "DMEM07 C20", "DMEM08 C20", "DMEM09 C20", "DMEM10 C14", "DMEM11 C2",
                                       "DMEM12 C26", "DMEM13 C1", "DMEM14 C4"})},
      {layoutName(periodKind(Period::DocAut)), fieldList({"DAUT01 C5", "DAUT02 C16", "DAUT03 C12", "DAUT04 C32", "DAUT05 N10",
                                       "DAUT06 C16", "DAUT07 C4", "DAUT11 C10", "DAUT12 C14", "DAUT13 C10",
                                       "DAUT21 C4", "DAUT22 C10"})},
  };
}
