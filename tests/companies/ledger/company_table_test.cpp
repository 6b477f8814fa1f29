// The company table: its derived search keys built from the fields as the
// screen holds them, and the table a new data folder gets, as python3-dbf
// reads it.
#include "tests/companies/company_fixture.h"

#include "foundation/tables/catalogue_open.h"
#include "foundation/tables/data_folder_setup.h"
#include "foundation/tables/table_openers.h"
#include "tests/support/run_program.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace {

// A telephone edit left empty, as its mask reads ("####-#########").
const QString kNoPhone = QStringLiteral("    -         ");
// A mobile edit as a new company starts it ("###-##########" holding "01").
const QString kNewMobile = QStringLiteral("01 -          ");

// The starting point for most key cases: all eight telephone fields hold the bare mask, whose
// blanks and dash must vanish from the key and leave just the separators.
RecordFields emptyPhones() {
  RecordFields fields;
  for (const char* field : {"SLM13", "SLM12", "SLM27", "SLM28", "SLM29", "SLM34", "SLM36", "SLM35"})
    fields.insert(QString::fromLatin1(field), kNoPhone);
  return fields;
}

// Takes fields by value, so a shared base such as names stays unchanged for the next case. A field
// already present is replaced, which is how a case puts a number over an empty telephone.
RecordFields with(RecordFields fields, std::initializer_list<std::pair<const char*, QString>> values) {
  for (const auto& [field, value] : values) fields.insert(QString::fromLatin1(field), value);
  return fields;
}

// One row of the table below: the fields as typed and the three keys expected from them. An
// expected key given as {} is a null string, which Qt compares equal to an empty one.
struct KeyCase {
  const char* what;
  RecordFields fields;
  QString slm64, slm65, slm66;
};

TEST(CompanySearchKeysTest, KeysAreBuiltFromTheFieldsInTheirOrder) {
  // Holds none of the SLC41 to SLC44 or address fields, so the cases built on it also show that
  // absent fields add nothing to slm64 and slm66.
  const RecordFields names = with(emptyPhones(), {{"SLM07", QStringLiteral("2024.03.05")},
                                                  {"SLM01", QStringLiteral("한빛 상사")},
                                                  {"SLC08", QStringLiteral("Kim Ho")},
                                                  {"SLC18", QStringLiteral("이 순")}});
  const QString longName = QStringLiteral("가").repeated(100);  // 200 bytes
  // In slm65 the date and names come first, then eight telephones joined by seven commas. The
  // commas stay when a number is empty, so each telephone keeps its place: SLM27 is third and
  // follows two commas, SLM35 is eighth and follows all seven. In the last case the date and name
  // alone take 1 + 200 bytes, so the cut at 170 also drops the commas.
  const KeyCase cases[] = {
      {"empty telephones leave seven commas", names, {}, QStringLiteral("2024.03.05한빛상사KimHo이순,,,,,,,"), {}},
      {"a new company's mobiles stand in the key",
       with(names, {{"SLM13", kNewMobile}, {"SLM12", kNewMobile}}),
       {},
       QStringLiteral("2024.03.05한빛상사KimHo이순01,01,,,,,,"),
       {}},
      {"telephones lose blanks and dashes",
       with(emptyPhones(), {{"SLM27", QStringLiteral("02  -555-1234  ")}, {"SLM35", QStringLiteral("031 -77-8 8")}}),
       {},
       QStringLiteral(",,025551234,,,,,0317788"),
       {}},
      {"other items in field order, blanks gone",
       with(emptyPhones(), {{"SLC41", QStringLiteral("A B")}, {"SLC43", QString()}, {"SLC42", QStringLiteral("C")},
                            {"SLC44", QString()}}),
       QStringLiteral("ABC"),
       QStringLiteral(",,,,,,,"),
       {}},
      {"the screen's third other-item row comes second",
       with(emptyPhones(), {{"SLC41", QStringLiteral("first")}, {"SLC43", QStringLiteral("second")},
                            {"SLC42", QStringLiteral("third")}, {"SLC44", QStringLiteral("fourth")}}),
       QStringLiteral("firstthirdsecondfourth"),
       QStringLiteral(",,,,,,,"),
       {}},
      {"addresses keep their letter case and dashes",
       with(emptyPhones(), {{"SLM22", QStringLiteral("서울 강남구")}, {"SLM23", QStringLiteral("Tower b-1")},
                            {"SLM32", QStringLiteral("부산")}, {"SLM33", QStringLiteral(" 2층 ")}}),
       {},
       QStringLiteral(",,,,,,,"),
       QStringLiteral("서울강남구Towerb-1부산2층")},
      {"a key wider than its field is cut whole characters",
       with(emptyPhones(), {{"SLM07", QStringLiteral("x")}, {"SLM01", longName}, {"SLM22", longName}}),
       {},
       QStringLiteral("x") + QStringLiteral("가").repeated(84),  // 169 bytes: a 170th would split one
       QStringLiteral("가").repeated(50)},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    const CompanySearchKeys keys = companySearchKeys(c.fields);
    EXPECT_EQ(keys.slm64, c.slm64);
    EXPECT_EQ(keys.slm65, c.slm65);
    EXPECT_EQ(keys.slm66, c.slm66);
  }
}

// Based on ProgramFolderTest and not on CompanyFolderTest, whose SetUp() already creates SLC.DBF.
// Here the table has to come from createDataFolderTables().
class CompanyTableTest : public ProgramFolderTest {
 protected:
  static QString dataFolder() { return openerDataFolder(); }
};

// A new data folder gets SLC.DBF with the fields in their order, numeric
// only where the layout says, opened by python3-dbf; the opener builds its
// eleven tags on it and selects the number order.
TEST_F(CompanyTableTest, NewDataFolderTableOpensInPython3DbfAndTheOpener) {
  // The layouts are registered before the folder's tables are created, the same order
  // CompanyFolderTest keeps before it looks up a layout.
  registerCompanyTables();
  EXPECT_TRUE(createDataFolderTables(dataFolder()).contains(QStringLiteral("SLC.DBF")));

  QProcess peer;
  // The script prints JSON whose "fields" array holds one [name, type, width, decimals] entry per
  // field, in file order. Reading the table with another DBF implementation keeps an error shared
  // by our writer and reader from passing unnoticed.
  peer.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(DBF_PEERS_DIR "/dbf_peer.py"), QStringLiteral("dump"),
                                                  dataFolder() + QStringLiteral("/SLC.DBF")});
  ASSERT_TRUE(finishedProgram(peer));
  // Stops here on failure with the script's error text, since the JSON checks below would
  // otherwise run on empty output and hide the cause.
  ASSERT_EQ(peer.exitCode(), 0) << peer.readAllStandardError().toStdString();
  const QJsonArray fields = QJsonDocument::fromJson(peer.readAllStandardOutput())[u"fields"].toArray();
  ASSERT_EQ(fields.size(), 60);
  QStringList names;
  QStringList numeric;
  // Sorts the fields by type: numeric ones are collected with their width, and any other must be
  // character, so a date or memo field fails by name.
  for (const QJsonValue& field : fields) {
    names << field[0].toString();
    if (field[1].toString() == u"N")
      numeric << QStringLiteral("%1 %2").arg(field[0].toString()).arg(field[2].toInt());
    else
      EXPECT_EQ(field[1].toString(), QStringLiteral("C")) << field[0].toString().toStdString();
  }
  EXPECT_EQ(names.mid(0, 5), QStringList({"SLM05", "SLM01", "SLM04", "SLC06", "SLM07"}));
  // SLC43 stands before SLC42 in the table, while the search key joins the same four in number
  // order, 41, 42, 43, 44. The two orders are separate, and changing one must not change the
  // other.
  EXPECT_EQ(names.mid(18, 4), QStringList({"SLC41", "SLC43", "SLC42", "SLC44"}));
  EXPECT_EQ(names.mid(45, 3), QStringList({"SLM64", "SLM65", "SLM66"}));
  EXPECT_EQ(numeric, QStringList({"SLM53 15", "SLM55 5", "SLM56 5"}));
  EXPECT_EQ(fields[44], (QJsonArray{"SLM93", "C", 40, 0}));  // narrower than SLM33
  // The same 170 bytes at which the key test expects slm65 to be cut.
  EXPECT_EQ(fields[46], (QJsonArray{"SLM65", "C", 170, 0}));

  dbf::Table companies;
  xOpenSLC(dataFolder(), companies, false, false);
  EXPECT_EQ(companies.orderTagName(), QStringLiteral("SLM05"));
  // Selects a tag by its position, which pins the order in which the opener builds the tags:
  // inserting one earlier would make 9 mean another field.
  companies.setOrder(9);
  EXPECT_EQ(companies.orderTagName(), QStringLiteral("SLC41"));
}

// The satellites' tables of a new data folder open with their openers, with
// every tag; in the customer master the company name, department and title
// are as wide as the texts they hold (SLC.DBF carries those names as
// one-byte placeholders).
TEST_F(CompanyTableTest, SatelliteTablesOpenWithTheirOpeners) {
  registerCompanyTables();
  const QStringList created = createDataFolderTables(dataFolder());
  // Pairs each file with its opener and the number of tags expected after opening. SLCOMT.DBF goes
  // through the general xAttachTableShared and has none.
  const struct {
    const char* file;
    TableOpener open;
    qsizetype tags;
  } satellites[] = {{"SLCMEM.DBF", xOpenSLCMEM, 2}, {"SLM.DBF", xOpenSLM, 18},         {"SLCOM.DBF", xOpenSLCOM, 1},
                    {"SLREL.DBF", xOpenSLREL, 1},   {"SLCOMT.DBF", xAttachTableShared, 0}};
  for (const auto& satellite : satellites) {
    SCOPED_TRACE(satellite.file);
    EXPECT_TRUE(created.contains(QString::fromLatin1(satellite.file)));
    dbf::Table table;
    // xAttachTableShared is not tied to one file, so the table must carry its name before the
    // call. Setting it for each row lets one loop serve all five.
    table.setTableName(QString::fromLatin1(satellite.file));
    satellite.open(dataFolder(), table, false, false);
    EXPECT_TRUE(table.isOpen());
    EXPECT_EQ(table.tags().size(), satellite.tags);
  }

  QProcess peer;
  peer.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(DBF_PEERS_DIR "/dbf_peer.py"), QStringLiteral("dump"),
                                                  dataFolder() + QStringLiteral("/SLM.DBF")});
  ASSERT_TRUE(finishedProgram(peer));
  ASSERT_EQ(peer.exitCode(), 0) << peer.readAllStandardError().toStdString();
  // Collected in file order, so the expectation below checks the sequence of these five fields
  // too, and a missing one shortens the list.
  QStringList widths;
  for (const QJsonValue& field : QJsonDocument::fromJson(peer.readAllStandardOutput())[u"fields"].toArray())
    if (QStringList({"SLM01", "SLM24", "SLM25", "SLM26", "SLM65"}).contains(field[0].toString()))
      widths << QStringLiteral("%1 %2%3").arg(field[0].toString(), field[1].toString()).arg(field[2].toInt());
  EXPECT_EQ(widths, QStringList({"SLM01 C30", "SLM24 C30", "SLM25 C14", "SLM26 C14", "SLM65 C170"}));
}

}  // namespace
