// The three ledger imports over real tables, from small sheets (one .xlsx,
// two .xls) in each mode: what each row answers, the rows python3-dbf then
// reads, the treatments of the cells, the fields no column fills, and the
// imported rows found again by the quick search through their keys.
#include "placement/imports/ledger_import.h"

#include "office/agency/job_agency_openers.h"
#include "platform/dbf/environment.h"
#include "platform/dbf/table.h"
#include "tests/support/failure_kind.h"
#include "foundation/excel/import_rows.h"
#include "tests/placement/ledger/ledger_fixture.h"
#include "placement/placements/placement_records.h"
#include "placement/records/code_order.h"
#include "placement/search/quick_search.h"
#include "platform/sheet/sheet_reader.h"

#include <algorithm>

namespace {

using namespace Qt::StringLiterals;

QString fixture(const char* name) {
  return QStringLiteral(PLACEON_SOURCE_DIR "/tests/placement/imports/fixtures/") + QLatin1String(name);
}

struct LedgerCase {
  const LedgerImport& import;
  TableOpener open;
  const char* file;
  const char* sheet;
  const char* nameField;
  const QuickSearchLedger& search;
};

const LedgerCase kOffers{offerImport(), xOpenILY, "ILY.DBF", "offers.xlsx", "ILY03", jobOfferSearch()};
const LedgerCase kSeekers{seekerImport(), xOpenILM, "ILM.DBF", "seekers.xls", "ILM03", jobSeekerSearch()};
const LedgerCase kPlacements{placementImport(), xOpenILS, "ILS.DBF", "placements.xls", "ILS12", placementSearch()};

// Each table holds the code 3 under the name "예전", with fields no sheet
// column fills.
class LedgerImportTest : public LedgerFolderTest {
 protected:
  void SetUp() override {
    LedgerFolderTest::SetUp();
    addOldRows();
  }

  // The tables anew, each with only the row of code 3.
  static void resetTables() {
    for (const char* file : {"ILY.DBF", "ILM.DBF", "ILS.DBF"}) {
      QFile::remove(dataPath(file).replace(QStringLiteral(".DBF"), QStringLiteral(".NSX")));
      ASSERT_TRUE(QFile::remove(dataPath(file)));
      dbf::Table::create(dataPath(file), findTableLayout(QString::fromLatin1(file))->fields);
    }
    addOldRows();
  }

  static void addOldRows() {
    const QString code = QStringLiteral("         3");
    const QString old = QStringLiteral("예전");
    addRow("ILY.DBF", {{"ILY01", code}, {"ILY03", old}, {"SLM04", QStringLiteral("상태")}, {"SLM99", QStringLiteral("1234")}});
    addRow("ILM.DBF", {{"ILM01", code}, {"ILM03", old}, {"ILM15", QStringLiteral("버스")}, {"SLM99", QStringLiteral("1234")}});
    addRow("ILS.DBF", {{"ILS01", code}, {"ILS12", old}, {"ILS45", QStringLiteral("업무")}, {"ILS48", QStringLiteral("면접")}});
  }

  // Imports the case's sheet in mode as the import screen does, under the
  // code order the importers take; the answers, one letter a row.
  static QString import(const LedgerCase& c, const QString& mode) {
    dbf::Table table;
    c.open(dataFolder(), table, false, false);
    CodeOrder byCode(table, c.import.codeField);
    QString answers;
    const ImportRowFunction importRow = [&](const QString& m, const QStringList& cells) {
      const QString answer = importLedgerRow(c.import, table, m, cells);
      answers += answer;
      return answer;
    };
    const QList<QStringList> grid = sheet::readFirstSheet(fixture(c.sheet));
    if (mode == QLatin1StringView("init"))
      importRowsReplacing(table, grid, importRow);
    else
      importRows(grid, mode, importRow);
    return answers;
  }

  // "code|name" of each row as python3-dbf reads them, deleted ones marked "-".
  static QStringList peerRows(const LedgerCase& c) {
    const QStringList codes = rowsAsPeerReads(c.file, c.import.codeField.toLatin1().constData());
    const QStringList names = rowsAsPeerReads(c.file, c.nameField);
    QStringList rows;
    for (qsizetype i = 0; i < codes.size(); ++i) rows.append(codes[i] + u'|' + names.value(i).mid(1));
    return rows;
  }

  // The row of code (as stored) in an own cursor.
  static void goToCode(const LedgerCase& c, dbf::Table& table, const QString& code) {
    c.open(dataFolder(), table, false, false);
    CodeOrder byCode(table, c.import.codeField);
    byCode.keepRow();
    ASSERT_TRUE(table.seek(code));
  }

  // The code of the one row the quick search finds for typed with button.
  static QString quickFound(const LedgerCase& c, const char* typed, int button = 0) {
    dbf::Table dataset;
    c.search.open(dataFolder(), dataset, false, false);
    QuickSearch search(c.search, dataset);
    const QuickSearchResult result = search.search(QString::fromUtf8(typed), button, false, false, {});
    if (result.outcome != QuickSearchOutcome::Chosen) return QStringLiteral("count %1").arg(result.count);
    return dataset.text(c.import.codeField).trimmed();
  }
};

TEST_F(LedgerImportTest, EachModeOfEachLedger) {
  struct ModeCase {
    const LedgerCase& ledger;
    const char* mode;
    const char* answers;  // new code, blank code, code 3, the new code again
    QStringList rows;
  };
  const auto rows = [](const char* code, std::initializer_list<const char*> list) {
    QStringList r;
    for (const char* row : list) r.append(QString::fromUtf8(row).replace(QStringLiteral("N"), QString::fromLatin1(code)));
    return r;
  };
  const ModeCase cases[] = {
      {kOffers, "skip", "NEDD", rows("7", {"+3|예전", "+N|한빛상회"})},
      {kOffers, "over", "NENN", rows("7", {"+3|새이름", "+N|두번째"})},
      {kOffers, "init", "NEND", rows("7", {"+N|한빛상회", "+3|새이름"})},
      {kSeekers, "skip", "NEDD", rows("12", {"+3|예전", "+N|김영희"})},
      {kSeekers, "over", "NENN", rows("12", {"+3|새이름", "+N|두번째"})},
      {kSeekers, "init", "NEND", rows("12", {"+N|김영희", "+3|새이름"})},
      {kPlacements, "skip", "NEDD", rows("12", {"+3|예전", "+N|한빛상회"})},
      {kPlacements, "over", "NENN", rows("12", {"+3|새이름", "+N|두번째"})},
      {kPlacements, "init", "NEND", rows("12", {"+N|한빛상회", "+3|새이름"})},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(std::string(c.ledger.file) + " " + c.mode);
    resetTables();
    EXPECT_EQ(import(c.ledger, QString::fromLatin1(c.mode)), QString::fromLatin1(c.answers));
    EXPECT_EQ(peerRows(c.ledger), c.rows);
  }
}

// A code names the record's memo and picture files: one that is no code
// is refused before any row is written, in every ledger and mode.
TEST_F(LedgerImportTest, ACodeThatIsNoCodeIsRefusedAndNothingWritten) {
  const QString hostile[] = {QStringLiteral("../../evil"), QStringLiteral("a/b"),  QStringLiteral("..\\x"),
                             QString::fromUtf16(u"1\0", 2),  QStringLiteral("1 2"),  QStringLiteral("12345678901"),
                             QStringLiteral("7.jpg"),       QStringLiteral("가나다라마바")};
  for (const LedgerCase* ledger : {&kOffers, &kSeekers, &kPlacements}) {
    resetTables();
    dbf::Table table;
    ledger->open(dataFolder(), table, false, false);
    CodeOrder byCode(table, ledger->import.codeField);
    const qint64 before = table.recordCount();
    for (const QString& code : hostile)
      for (const char* mode : {"skip", "over"})
        EXPECT_TRUE(importLedgerRow(ledger->import, table, QString::fromLatin1(mode), {code, QStringLiteral("이름")})
                        .startsWith(u'X'))
            << ledger->file << " " << code.toStdString();
    EXPECT_EQ(table.recordCount(), before);
    EXPECT_EQ(importLedgerRow(ledger->import, table, QStringLiteral("skip"), {QStringLiteral("12")}),
              QStringLiteral("N"));
  }
}

TEST_F(LedgerImportTest, OffersAreStoredAsTheirColumnsSayAndFoundByTheirKeys) {
  ASSERT_EQ(import(kOffers, QStringLiteral("skip")), QStringLiteral("NEDD"));
  dbf::Table offers;
  goToCode(kOffers, offers, QStringLiteral("         7"));
  EXPECT_EQ(offers.text(u"ILY01"), QStringLiteral("         7"));
  EXPECT_EQ(offers.text(u"ILY02"), QStringLiteral("2026.03.05"));
  EXPECT_EQ(offers.text(u"ILY05"), QStringLiteral("07 "));
  EXPECT_EQ(offers.text(u"ILY15").trimmed(), QStringLiteral("010-1234-5678"));
  // The key as the record screen writes it, a comma after the name.
  EXPECT_EQ(offers.text(u"SLM55").trimmed(), QStringLiteral("한빛상회,0222223333,0311112222,0212345678,01012345678"));
  EXPECT_EQ(offers.text(u"SLM66").trimmed(), QStringLiteral("서울 강남구") + QString(29, u' ') + QStringLiteral("역삼동 1"));
  EXPECT_EQ(quickFound(kOffers, "한빛"), QStringLiteral("7"));
  EXPECT_EQ(quickFound(kOffers, "010-1234-5678"), QStringLiteral("7"));
}

TEST_F(LedgerImportTest, SeekersAreStoredAsTheirColumnsSayAndFoundByTheirKeys) {
  ASSERT_EQ(import(kSeekers, QStringLiteral("skip")), QStringLiteral("NEDD"));
  dbf::Table seekers;
  goToCode(kSeekers, seekers, QStringLiteral("        12"));
  EXPECT_EQ(seekers.text(u"ILM07"), QStringLiteral("07"));
  EXPECT_EQ(seekers.text(u"ILM02"), QStringLiteral("2026.02.01"));
  EXPECT_EQ(seekers.text(u"ILM04"), QStringLiteral("1990.01.01"));
  EXPECT_EQ(seekers.text(u"ILM26"), QStringLiteral("  A"));  // the rating right-aligned, as the screen stores it
  EXPECT_EQ(seekers.text(u"SLM39"), QStringLiteral(" "));  // not imported: blank, which counts as consent
  EXPECT_EQ(quickFound(kSeekers, "0511234567"), QStringLiteral("12"));
  EXPECT_EQ(quickFound(kSeekers, "kim@mail.kr", 1), QStringLiteral("12"));
  EXPECT_EQ(quickFound(kSeekers, "해운대", 2), QStringLiteral("12"));
}

TEST_F(LedgerImportTest, PlacementsAreStoredWholeAndFoundByTheirKeysAndTheirCandidates) {
  ASSERT_EQ(import(kPlacements, QStringLiteral("skip")), QStringLiteral("NEDD"));
  dbf::Table placements;
  goToCode(kPlacements, placements, QStringLiteral("        12"));
  EXPECT_EQ(placements.text(u"ILS11"), QStringLiteral("         7"));
  EXPECT_EQ(placements.text(u"ILS13").trimmed(), QStringLiteral("회비"));
  EXPECT_EQ(placements.text(u"ILS17").trimmed(), QStringLiteral("종일"));  // after the column of a missing field
  EXPECT_EQ(placements.text(u"ILS54").trimmed(), QStringLiteral("처리자"));
  EXPECT_EQ(placements.text(u"ILSC1").trimmed(), QStringLiteral("박민수"));
  // Candidate codes are aligned as the seekers store theirs.
  EXPECT_EQ(placements.text(u"SLM67"), QStringLiteral("         5,          ,         8,          ,          "));
  EXPECT_EQ(quickFound(kPlacements, "한빛"), QStringLiteral("12"));
  EXPECT_EQ(quickFound(kPlacements, "김영희"), QStringLiteral("12"));

  dbf::Table ofSeeker;
  xOpenILS(dataFolder(), ofSeeker, false, false);
  ofSeeker.setFilter(seekerPlacementsFilter(QStringLiteral("         8")));
  ofSeeker.goTop();
  ASSERT_FALSE(ofSeeker.eof());
  EXPECT_EQ(ofSeeker.text(u"ILS01"), QStringLiteral("        12"));
}

// Every date column of each ledger is read through the import door: a
// sheet's date cell (as the reader gives it) is stored as the day it is, a
// text of digits is refused, never taken for a serial day number.
TEST_F(LedgerImportTest, EveryDateColumnStoresADayAndRefusesATextOfDigits) {
  const struct {
    const LedgerCase& ledger;
    QStringList dates;
  } cases[] = {
      {kOffers, {u"ILY02"_s}},
      {kSeekers, {u"ILM02"_s, u"ILM04"_s, u"ILM22"_s}},
      {kPlacements, {u"ILS52"_s, u"ILS04"_s, u"ILS55"_s}},
  };
  for (const auto& c : cases) {
    const QList<ImportColumn>& columns = c.ledger.import.columns;
    for (const QString& field : c.dates) {
      SCOPED_TRACE(field.toStdString());
      const qsizetype at = std::find_if(columns.begin(), columns.end(),
                                        [&](const ImportColumn& column) { return column.field == field; }) -
                           columns.begin();
      ASSERT_LT(at, columns.size());
      dbf::Table table;
      c.ledger.open(dataFolder(), table, false, false);
      CodeOrder byCode(table, c.ledger.import.codeField);
      QStringList cells(columns.size());
      cells[0] = u"21"_s;
      cells[at] = u"45296"_s;
      EXPECT_TRUE(importLedgerRow(c.ledger.import, table, u"over"_s, cells).startsWith(u'X'));
      cells[at] = u"2024-01-05"_s;
      ASSERT_EQ(importLedgerRow(c.ledger.import, table, u"over"_s, cells), u"N"_s);
      ASSERT_TRUE(table.seek(u"        21"_s));
      EXPECT_EQ(table.text(field), u"2024.01.05"_s);
    }
  }
}

// An overwritten row keeps what no column fills.
TEST_F(LedgerImportTest, OverwritingKeepsTheFieldsWithoutAColumn) {
  struct Kept {
    const LedgerCase& ledger;
    QList<std::pair<const char*, const char*>> fields;
  };
  const Kept cases[] = {
      {kOffers, {{"SLM04", "상태"}, {"SLM99", "1234"}, {"ILY05", "40"}}},
      {kSeekers, {{"ILM15", "버스"}, {"SLM99", "1234"}, {"ILM07", "40"}}},
      {kPlacements, {{"ILS45", "업무"}, {"ILS48", "면접"}, {"ILS51", ""}}},
  };
  for (const Kept& c : cases) {
    SCOPED_TRACE(c.ledger.file);
    ASSERT_EQ(import(c.ledger, QStringLiteral("over")), QStringLiteral("NENN"));
    dbf::Table table;
    goToCode(c.ledger, table, QStringLiteral("         3"));
    for (const auto& [field, value] : c.fields)
      EXPECT_EQ(table.text(QString::fromLatin1(field)).trimmed(), QString::fromUtf8(value)) << field;
  }
}

// A row locked on another PC ends the import: the rows before stay
// written, the locked row keeps its values.
TEST_F(LedgerImportTest, ALockedRowEndsTheImportAndIsLeftAsItWas) {
  const auto timeout = dbf::Environment::lockTimeout();
  dbf::Environment::setLockTimeout(std::chrono::milliseconds(100));
  dbf::Table otherPc;
  goToCode(kSeekers, otherPc, QStringLiteral("         3"));
  otherPc.lockRecord();
  EXPECT_EQ(failureOf([] { import(kSeekers, QStringLiteral("over")); }), Failure::Kind::Busy);
  dbf::Environment::setLockTimeout(timeout);
  EXPECT_EQ(peerRows(kSeekers), (QStringList{QStringLiteral("+3|예전"), QStringLiteral("+12|김영희")}));
}

TEST(LedgerImportValues, TreatmentsOfCells) {
  using enum ImportTreatment;
  const struct {
    ImportTreatment treatment;
    const char* cell;
    const char* value;
  } cases[] = {
      {Code, " 7 ", "         7"}, {Code, "1234567890", "1234567890"}, {Age, "7세", "07"},
      {Age, "만 45세", "45"},      {Age, "  ", ""},                    {Date, "2026-3-5", "2026.03.05"},
      {AsIs, " 그대로 ", " 그대로 "}, {Ignored, "버림", ""},
      {Time, "9:30", "09:30"},     {Time, "14:30:00", "14:30"},         {Time, "  :  ", "  :  "},
      {Time, "24:00", "24:00"},    {Phone, "０１０１２３４５６７８", "010-1234-5678"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(importedValue(c.treatment, QString::fromUtf8(c.cell)), QString::fromUtf8(c.value)) << c.cell;
}

}  // namespace
