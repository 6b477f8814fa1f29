// The release table: its layout and tags, the search key every writer
// builds, and the spreadsheet import in its three modes, read back with
// python3-dbf.
#include "tests/companies/releases/release_fixture.h"

#include "foundation/excel/import_rows.h"
#include "companies/releases/release_import.h"
#include "foundation/tables/data_folder_setup.h"
#include "foundation/tables/table_openers.h"
#include "tests/support/run_program.h"

namespace {

class ReleaseTableTest : public ReleaseFolderTest {};

// A new data folder gets SLMODEL.DBF, which python3-dbf reads with its ten
// character fields; the opener builds the eight tags in their order.
TEST_F(ReleaseTableTest, ANewDataFolderGetsTheTableWithItsTags) {
  ASSERT_TRUE(QFile::remove(dataPath("SLMODEL.DBF")));
  EXPECT_TRUE(createDataFolderTables(dataFolder()).contains(QStringLiteral("SLMODEL.DBF")));
  QProcess peer;
  peer.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral(DBF_PEERS_DIR "/dbf_peer.py"), QStringLiteral("dump"), dataPath("SLMODEL.DBF")});
  ASSERT_TRUE(finishedProgram(peer));
  ASSERT_EQ(peer.exitCode(), 0) << peer.readAllStandardError().toStdString();
  QStringList fields;
  for (const QJsonValue& field : QJsonDocument::fromJson(peer.readAllStandardOutput())[u"fields"].toArray())
    fields << QStringLiteral("%1 %2%3").arg(field[0].toString(), field[1].toString()).arg(field[2].toInt());
  EXPECT_EQ(fields, QStringList({"SLMODEL01 C22", "SLMODEL02 C22", "SLMODEL03 C10", "SLMODEL04 C44", "SLMODEL05 C22",
                                 "SLMODEL06 C22", "SLMODEL07 C10", "SLMODEL08 C40", "SLMODEL09 C22",
                                 "SLMODEL66 C170"}));

  dbf::Table releases;
  xOpenSLMODEL(dataFolder(), releases, false, false);
  QStringList tags;
  for (const dbf::TagDef& tag : releases.tags()) tags << tag.name;
  EXPECT_EQ(tags, QStringList({"SLMODEL01", "SLMODEL03", "SLMODEL04", "SLMODEL05", "SLMODEL06", "SLMODEL09",
                               "SLMODEL07", "SLMODEL66"}));
  EXPECT_EQ(releases.order(), 1);
}

// The key joins serial from, model, product specs, importer, dealer name
// and map serial as stored, without any blank, letter case kept, cut at
// 170 bytes without splitting a letter.
TEST_F(ReleaseTableTest, SearchKeyIsBuiltFromTheStoredFields) {
  struct Case {
    ReleaseRecord release;
    QString key;
  };
  const QString a21 = QString(21, u'A');
  const Case cases[] = {
      {{.serialFrom = QStringLiteral(" AB 12 "), .serialTo = QStringLiteral("AB 19"), .date = QStringLiteral("2024.03.05"),
        .model = QStringLiteral("Galaxy S 24"), .productSpecs = QStringLiteral("128 GB"), .importer = QStringLiteral("삼성 전자"),
        .dealerCode = number(3), .dealerName = QStringLiteral("한빛 상사"), .mapSerial = QStringLiteral("m 1")},
       QStringLiteral("AB12GalaxyS24128GB삼성전자한빛상사m1")},
      {{.serialFrom = QStringLiteral("abc"), .model = QStringLiteral("x")}, QStringLiteral("abcx")},
      // 21 + 44 + 22 + 22 + 40 + 22 bytes: the last letter would straddle 170.
      {{.serialFrom = a21, .model = QStringLiteral("가").repeated(22), .productSpecs = QStringLiteral("나").repeated(11),
        .importer = QStringLiteral("다").repeated(11), .dealerName = QStringLiteral("라").repeated(20),
        .mapSerial = QStringLiteral("마").repeated(11)},
       a21 + QStringLiteral("가").repeated(22) + QStringLiteral("나").repeated(11) + QStringLiteral("다").repeated(11) +
           QStringLiteral("라").repeated(20) + QStringLiteral("마").repeated(10)},
  };
  QStringList expected;
  for (const Case& c : cases) {
    addRelease(c.release);
    expected << u'+' + c.key;
  }
  EXPECT_EQ(rowsAsPeerReads("SLMODEL.DBF", "SLMODEL66"), expected);
}

struct ImportCase {
  const char* mode;
  int runs;
  QStringList rows;  // serial from | model | date, as python3-dbf reads them
  int processed, existing, empty;  // of the last run
};

// A table holding "ABC123" and a deleted "ABC1"; a sheet of "ABC12",
// "ABC1", a row without serial, "ABC1" again, a Hangul serial and one too
// long for its field, refused rather than cut. Serials match exactly:
// "ABC12" is not "ABC123", and the deleted "ABC1" is not there.
TEST_F(ReleaseTableTest, ImportModesMatchSerialsExactly) {
  const QList<QStringList> sheet = {
      {"일련번호(부터)", "일련번호(까지)", "출고일자", "모델명", "제품사양", "수입원", "맵시리얼", "판매처코드", "판매처명"},
      {"ABC12", "ABC19", "2024.03.05", "첫모델", "사양", "수입", "MAP1", "123", "한빛"},
      {" ABC1 ", "ABC9", "2024-3-6", "둘모델", "사양", "수입", "MAP2", " 7", "다온"},
      {"", "X", "2024.03.07", "빈줄"},
      {"ABC1", "ABC9", "2024.3.8", "셋모델", "사양", "수입", "MAP3", "7", "다온"},
      // Two bytes a letter; a serial past the field's 22 bytes is refused.
      {"가나-1", "가나-9", "2024.03.09", "넷모델", "사양", "수입", "MAP4", "7", "다온"},
      {"LONG-SERIAL-0123456789-XYZ", "", "2024.03.10", "긴모델", "사양", "수입", "MAP5", "7", "다온"},
  };
  const QStringList added = {"+가나-1|넷모델|2024.03.09"};
  const ImportCase cases[] = {
      {"skip", 1, QStringList{"+ABC123|기존|2023.01.01", "-ABC1|지운|2023.01.02", "+ABC12|첫모델|2024.03.05",
                              "+ABC1|둘모델|2024.03.06"} + added, 3, 1, 1},
      {"skip", 2, QStringList{"+ABC123|기존|2023.01.01", "-ABC1|지운|2023.01.02", "+ABC12|첫모델|2024.03.05",
                              "+ABC1|둘모델|2024.03.06"} + added, 0, 4, 1},
      {"over", 2, QStringList{"+ABC123|기존|2023.01.01", "-ABC1|지운|2023.01.02", "+ABC12|첫모델|2024.03.05",
                              "+ABC1|셋모델|2024.03.08"} + added, 4, 0, 1},
      {"init", 1, QStringList{"+ABC12|첫모델|2024.03.05", "+ABC1|둘모델|2024.03.06"} + added, 3, 1, 1},
  };
  for (const ImportCase& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " x" + std::to_string(c.runs));
    ASSERT_TRUE(QFile::remove(dataPath("SLMODEL.DBF")));
    QFile::remove(dataPath("SLMODEL.NSX"));
    dbf::Table::create(dataPath("SLMODEL.DBF"), findTableLayout(u"SLMODEL.DBF")->fields);
    addRelease(release(QStringLiteral("ABC123"), QStringLiteral("2023.01.01"), QStringLiteral("기존"), 1));
    addRelease(release(QStringLiteral("ABC1"), QStringLiteral("2023.01.02"), QStringLiteral("지운"), 1), true);

    dbf::Table releases;
    xOpenSLMODEL(dataFolder(), releases, false, false);
    const auto importRow = [&releases](const QString& mode, const QStringList& cells) {
      return importReleaseRow(releases, mode, cells);
    };
    ImportCounts counts;
    for (int run = 0; run < c.runs; ++run)
      counts = QLatin1String(c.mode) == QLatin1String("init")
                   ? importRowsReplacing(releases, sheet, importRow)
                   : importRows(sheet, QString::fromLatin1(c.mode), importRow);
    EXPECT_EQ(counts.processed(), c.processed);
    EXPECT_EQ(counts.existing, c.existing);
    EXPECT_EQ(counts.empty, c.empty);
    ASSERT_EQ(counts.invalidRows.size(), 1);
    EXPECT_EQ(counts.invalidRows[0].first, 7);

    // The dealer's number is stored as SLM05 stores it, so the company's
    // ledger finds its rows.
    releases.setFilter(releaseCompanyFilter(QStringLiteral("123")));
    EXPECT_EQ(releases.visibleCount(), 1);
    releases.close();
    EXPECT_EQ(rowsAsPeerReads("SLMODEL.DBF", {"SLMODEL01", "SLMODEL04", "SLMODEL03"}), c.rows);
  }
}

}  // namespace
