// Each job ledger's own export, imported back unchanged in mode "over",
// leaves every field of every row as it was (read through python3-dbf);
// fields the export shows but the import does not fill keep their values.
// Cells that cannot be stored are refused, line breaks kept out.
#include "tests/placement/imports/ledger_round_trip.h"

#include "office/agency/job_agency_openers.h"
#include "tests/placement/ledger/ledger_fixture.h"

namespace {

class LedgerRoundTripTest : public LedgerFolderTest {};

TEST_F(LedgerRoundTripTest, EachLedgersExportComesBackUnchanged) {
  struct Case {
    const char* file;
    TableOpener open;
    const LedgerImport& import;
    QList<std::pair<const char*, QString>> shownOnly;  // exported, not imported
  } cases[] = {
      {"ILY.DBF", xOpenILY, offerImport(), {}},
      {"ILM.DBF", xOpenILM, seekerImport(), {}},
      {"ILS.DBF", xOpenILS, placementImport(),
       {{"ILS45", QStringLiteral("업무")}, {"ILS48", QStringLiteral("면접")}, {"ILS46", QStringLiteral("완납")}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    writeRoundTripRows(c.open, dataFolder(), c.import, {QStringLiteral("3"), QStringLiteral("12")});
    if (!c.shownOnly.isEmpty()) {
      dbf::Table table;
      c.open(dataFolder(), table, false, false);
      table.goTop();
      table.lockRecord();
      for (const auto& [field, value] : c.shownOnly) table.setText(QString::fromLatin1(field), value);
      table.commit();
      table.unlockRecord();
    }
    const std::string before = dumpedRows(peerDump(c.file)["rows"].toArray());
    ASSERT_EQ(std::count(before.begin(), before.end(), '\n'), 2);
    EXPECT_EQ(exportAndImportBack(c.open, dataFolder(), c.import, dataFolder()), QStringLiteral("NN"));
    EXPECT_EQ(dumpedRows(peerDump(c.file)["rows"].toArray()), before);
  }
}

// Mode "init" from the own export with a column left out keeps, of each
// record, what that column would have brought, as mode "over" keeps it.
TEST_F(LedgerRoundTripTest, AnExportWithAColumnLeftOutReplacesTheLedgerKeepingThatField) {
  const struct {
    const char* file;
    TableOpener open;
    const LedgerImport& import;
  } cases[] = {{"ILY.DBF", xOpenILY, offerImport()}, {"ILM.DBF", xOpenILM, seekerImport()},
               {"ILS.DBF", xOpenILS, placementImport()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    writeRoundTripRows(c.open, dataFolder(), c.import, {QStringLiteral("3"), QStringLiteral("12")});
    const std::string before = dumpedRows(peerDump(c.file)["rows"].toArray());
    EXPECT_EQ(exportAndImportBack(c.open, dataFolder(), c.import, dataFolder(), QStringLiteral("init"), 2),
              QStringLiteral("NN"));
    EXPECT_EQ(dumpedRows(peerDump(c.file)["rows"].toArray()), before);
  }
}

// A sheet captioned otherwise keeps the import's own column order; one
// captioned with the export's captions is read by them, in any order, with
// columns left out or added.
TEST(LedgerImportCaptions, OnlyTheExportsOwnCaptionsAreReadByCaption) {
  const LedgerImport& seekers = seekerImport();
  const LedgerImport shuffled = importForCaptions(seekers, {QStringLiteral("성명"), QStringLiteral(" 관리번호 "),
                                                             QString(), QStringLiteral("알선상태")});
  ASSERT_EQ(shuffled.columns.size(), 4);
  EXPECT_EQ(shuffled.columns[0].field, QStringLiteral("ILM03"));
  EXPECT_EQ(shuffled.columns[1].field, QStringLiteral("ILM01"));
  EXPECT_EQ(shuffled.columns[1].treatment, ImportTreatment::Code);
  EXPECT_EQ(shuffled.columns[2].treatment, ImportTreatment::Ignored);
  EXPECT_EQ(shuffled.columns[3].field, QStringLiteral("ILM44"));

  // A column the user added is passed over and named; the code's column
  // missing refuses the sheet.
  const LedgerImport added =
      importForCaptions(seekers, {QStringLiteral("관리번호"), QStringLiteral("성명"), QStringLiteral("비고")});
  ASSERT_EQ(added.columns.size(), 3);
  EXPECT_EQ(added.columns[2].treatment, ImportTreatment::Ignored);
  EXPECT_EQ(added.ignoredColumns, QStringList{QStringLiteral("C열 '비고'")});
  EXPECT_EQ(importForCaptions(seekers, {QStringLiteral("성명"), QStringLiteral("알선상태")}).missingColumns,
            QStringList{QStringLiteral("관리번호")});

  const QList<QStringList> others = {
      {QStringLiteral("관리번호"), QStringLiteral("성명"), QStringLiteral("열3"), QStringLiteral("열4")},
      {},
  };
  for (const QStringList& captions : others)
    EXPECT_EQ(importForCaptions(seekers, captions).columns, seekers.columns) << captions.join(u',').toStdString();
}

// Seeker rows with an impossible date or a code that is no number are
// refused and named; a line break in a one-line field becomes a blank.
TEST_F(LedgerRoundTripTest, SeekerRowsWithCellsThatCannotBeStoredAreRefused) {
  const auto row = [](const char* code, const char* registered, const char* name, const char* birth = "") {
    QStringList cells(38);
    cells[0] = QString::fromUtf8(code);
    cells[1] = QString::fromUtf8(registered);
    cells[2] = QString::fromUtf8(name);
    cells[5] = QString::fromUtf8(birth);
    return cells;
  };
  const struct {
    QStringList cells;
    const char* answer;
  } cases[] = {
      {row("5", "2026.13.45", "김하나"), "XB열(등록일자) \"2026.13.45\": 없는 날짜입니다"},
      {row("6", "x", "김둘"), "XB열(등록일자) \"x\": 없는 날짜입니다"},
      {row("7", "2026.03.05", "김셋", "1990.02.30"), "XF열(생년월일) \"1990.02.30\": 없는 날짜입니다"},
      {row("7-1", "2026.03.05", "김넷"), "XA열(관리번호) \"7-1\": 숫자가 아닌 번호입니다"},
      // A text is never cut to its field: the name holds 10 bytes.
      {row("10", "2026.03.05", "가나다라마바사아자차카"), "XC열(성명) \"가나다라마바사아자차카\": 10바이트까지 들어갑니다 (22바이트)"},
      {row("8", "26.03.05", "김\r\n다섯"), "N"},
      {row("9", "", "김여섯"), "N"},
  };
  {
    dbf::Table seekers;
    xOpenILM(dataFolder(), seekers, false, false);
    CodeOrder byCode(seekers, QStringLiteral("ILM01"));
    for (const auto& c : cases)
      EXPECT_EQ(importLedgerRow(seekerImport(), seekers, QStringLiteral("skip"), c.cells), QString::fromUtf8(c.answer));
  }
  EXPECT_EQ(rowsAsPeerReads("ILM.DBF", QStringList{"ILM01", "ILM02", "ILM03"}),
            QStringList({"+8|2026.03.05|김 다섯", "+9||김여섯"}));
}

}  // namespace
