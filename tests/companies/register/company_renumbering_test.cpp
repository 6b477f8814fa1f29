// Two companies renumbered with every row and file that carries their
// number, read back through python3-dbf and the folder listings: what
// moves, what stays with another owner or another company, and a file whose
// new name is taken.
#include "companies/register/company_renumbering.h"

#include "tests/companies/company_fixture.h"
#include "tests/support/failure_kind.h"
#include "platform/ini/ini_file.h"
#include "foundation/records/record_renumbering.h"
#include "foundation/tables/table_openers.h"

#include <QDir>
#include <QFile>

namespace {

const dbf::FieldDef kCallKind{QStringLiteral("CIDMODE"), 'C', 1, 0};

class CompanyRenumberingTest : public CompanyFolderTest {
 protected:
  void SetUp() override {
    CompanyFolderTest::SetUp();
    dbf::Table::create(dataPath("SLMODEL.DBF"), findTableLayout(u"SLMODEL.DBF")->fields);
    for (const char* file : {"SLLST.DBF", "SLCOM.DBF", "SLCMEM.DBF", "SLREL.DBF", "SLDOC.DBF", "ASDOC.DBF"})
      createDependantTable(file, 11);
    createDependantTable("SLCIDT.DBF", 11, {kCallKind});
    for (const char* folder : {"MEMO", "IMAGE"}) ASSERT_TRUE(QDir(dataFolder()).mkpath(QString::fromLatin1(folder)));
  }

  static QString withC(int n) { return number(n) + u'C'; }

  static QString fitKeys() { return dataPath("IMAGE/SLIMAGE.INI"); }
  static QString fitOf(const char* key) {
    return ini::readValue(fitKeys(), QStringLiteral("STAT"), QString::fromLatin1(key), QStringLiteral("none"));
  }
  static QStringList filesIn(const char* folder) {
    return QDir(dataPath(folder)).entryList(QDir::Files, QDir::Name);
  }

  // Gives company from the number to, as the renumbering does, and moves
  // what hangs on it.
  static void renumber(CompanyRenumbering& renumbering, int from, int to) {
    dbf::Table companies;
    xOpenSLC(dataFolder(), companies, false, false);
    companies.setOrder(companies.orderOf(u"SLM05"));
    ASSERT_TRUE(companies.seek(number(from)));
    writeRecordCode(companies, companies.recNo(), QStringLiteral("SLM05"), number(to));
    renumbering.RekeySatellites(number(from), number(to));
  }
};

TEST_F(CompanyRenumberingTest, CompaniesTakeEverySatelliteAndFileToTheirNewNumber) {
  for (int n : {7, 8, 17}) addCompany(n, {{QStringLiteral("SLM01"), QStringLiteral("회사%1").arg(n)}});
  for (int n : {7, 7, 8, 17}) {
    addRow("SLLST.DBF", {{"SLLST01", withC(n)}, {"SLLST02", QStringLiteral("2024.01.02")}});
    addRow("SLCOM.DBF", {{"SLCOM01", withC(n)}});
    addRow("SLREL.DBF", {{"SLREL01", withC(n)}});
    addRow("SLCMEM.DBF", {{"SLCMEM06", number(n)}});
    addRow("SLMODEL.DBF", {{"SLMODEL07", number(n)}, {"SLMODEL01", QStringLiteral("S%1").arg(n)}});
  }
  addRow("SLLST.DBF", {{"SLLST01", number(7) + u'M'}});  // another kind's row of the same number
  addRow("SLCOM.DBF", {{"SLCOM01", withC(7)}}, true);    // deleted rows stay as they are
  addRow("SLDOC.DBF", {{"SLDOC01", u'C' + number(7)}});
  addRow("SLDOC.DBF", {{"SLDOC01", u'M' + number(7)}});
  addRow("SLDOC.DBF", {{"SLDOC01", u'C' + number(8)}});
  for (const char* kind : {"C", "", "M"}) addRow("ASDOC.DBF", {{"ASDOC01", number(7)}, {"ASDOC35", kind}});
  for (const char* kind : {"C", "M", "C"})
    addRow("SLCIDT.DBF", {{"CIDSERI", number(7)}, {"CIDMODE", QString::fromLatin1(kind)}});
  for (const char* name : {"MC7.OLE", "MC8.OLE", "MC20.OLE", "M7.OLE"})
    writeFile(dataPath("IMAGE") + u'/' + QString::fromLatin1(name), QString::fromLatin1(name));
  writeFile(dataPath("MEMO/SLC-7.TXT"), QStringLiteral("seven"));
  writeFile(dataPath("MEMO/SLC-8.TXT"), QStringLiteral("eight"));
  writeFile(fitKeys(), QStringLiteral("[STAT]\r\nC7=C\r\nC8=C\r\n7=C\r\n"));

  CompanyRenumbering renumbering(dataFolder());
  renumber(renumbering, 7, 12);
  renumber(renumbering, 8, 20);

  EXPECT_EQ(rowsAsPeerReads("SLC.DBF", "SLM05"), QStringList({"+12", "+20", "+17"}));
  const QStringList withKind{"+12C", "+12C", "+20C", "+17C"};
  EXPECT_EQ(rowsAsPeerReads("SLLST.DBF", "SLLST01"), withKind + QStringList{"+7M"});
  EXPECT_EQ(rowsAsPeerReads("SLCOM.DBF", "SLCOM01"), withKind + QStringList{"-7C"});
  EXPECT_EQ(rowsAsPeerReads("SLREL.DBF", "SLREL01"), withKind);
  const QStringList plain{"+12", "+12", "+20", "+17"};
  EXPECT_EQ(rowsAsPeerReads("SLCMEM.DBF", "SLCMEM06"), plain);
  EXPECT_EQ(rowsAsPeerReads("SLMODEL.DBF", "SLMODEL07"), plain);
  EXPECT_EQ(rowsAsPeerReads("SLDOC.DBF", "SLDOC01"), QStringList({"+C        12", "+M         7", "+C        20"}));
  EXPECT_EQ(rowsAsPeerReads("ASDOC.DBF", "ASDOC01"), QStringList({"+12", "+7", "+7"}));
  EXPECT_EQ(rowsAsPeerReads("SLCIDT.DBF", "CIDSERI"), QStringList({"+12", "+7", "+12"}));

  // Company 8's picture meets a file of the new name: both stay, and so
  // does its fit key; the clash is reported. Everything else moved.
  EXPECT_EQ(filesIn("IMAGE"), QStringList({"M7.OLE", "MC12.OLE", "MC20.OLE", "MC8.OLE", "SLIMAGE.INI"}));
  EXPECT_EQ(bytesOf(dataPath("IMAGE/MC20.OLE")), "MC20.OLE");
  EXPECT_EQ(filesIn("MEMO"), QStringList({"SLC-12.TXT", "SLC-20.TXT"}));
  EXPECT_EQ(bytesOf(dataPath("MEMO/SLC-12.TXT")), "seven");
  EXPECT_EQ(fitOf("C12"), QStringLiteral("C"));
  EXPECT_EQ(fitOf("C7"), QStringLiteral("none"));
  EXPECT_EQ(fitOf("C8"), QStringLiteral("C"));
  EXPECT_EQ(fitOf("C20"), QStringLiteral("none"));
  EXPECT_EQ(fitOf("7"), QStringLiteral("C"));
  ASSERT_EQ(renumbering.clashes().size(), 1);
  EXPECT_TRUE(renumbering.clashReport().endsWith(QStringLiteral("\r\rIMAGE/MC8.OLE → IMAGE/MC20.OLE")));
}

// The call logs belong to the caller-ID companion: an office without them
// renumbers all the same; a missing satellite ends the command before any
// number changes.
// A file that cannot be given the new number (here a number holding a
// path separator) keeps the company's number: nothing moves, and the
// failure names the file.
TEST_F(CompanyRenumberingTest, AFileThatCannotMoveLeavesTheNumberAndEveryRow) {
  const struct {
    const char* file;  // the company's file that cannot move
    bool picture;      // the company has a picture besides its memo
  } cases[] = {{"MEMO/SLC-7.TXT", false}, {"IMAGE/MC7.OLE", true}};
  const QString badNumber = QStringLiteral("       7/1");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    addCompany(7, {{QStringLiteral("SLM01"), QStringLiteral("회사7")}});
    addRow("SLCMEM.DBF", {{"SLCMEM06", number(7)}});
    writeFile(dataPath("MEMO/SLC-7.TXT"), QStringLiteral("메모"));
    if (c.picture) writeFile(dataPath("IMAGE/MC7.OLE"), QStringLiteral("그림"));
    {
      CompanyRenumbering renumbering(dataFolder());
      dbf::Table companies;
      xOpenSLC(dataFolder(), companies, false, false);
      companies.setOrder(companies.orderOf(u"SLM05"));
      ASSERT_TRUE(companies.seek(number(7)));
      writeRecordCode(companies, companies.recNo(), QStringLiteral("SLM05"), badNumber);
      try {
        renumbering.RekeySatellites(number(7), badNumber);
        ADD_FAILURE() << "no Failure";
      } catch (const Failure& failure) {
        EXPECT_TRUE(failure.text().contains(QDir::toNativeSeparators(dataPath(c.file)))) << failure.text().toStdString();
        EXPECT_TRUE(failure.text().endsWith(QStringLiteral("관리번호는 7 그대로 두었습니다."))) << failure.text().toStdString();
      }
    }
    EXPECT_EQ(rowsAsPeerReads("SLC.DBF", "SLM05").last(), QStringLiteral("+7"));
    EXPECT_EQ(rowsAsPeerReads("SLCMEM.DBF", "SLCMEM06").last(), QStringLiteral("+7"));
    EXPECT_EQ(filesIn("MEMO"), QStringList{QStringLiteral("SLC-7.TXT")});
    EXPECT_EQ(filesIn("IMAGE"), c.picture ? QStringList{QStringLiteral("MC7.OLE")} : QStringList());
    // The next case starts from an empty folder.
    for (const char* file : {"MEMO/SLC-7.TXT", "IMAGE/MC7.OLE"}) QFile::remove(dataPath(file));
  }
}

TEST_F(CompanyRenumberingTest, CallLogsAreOptionalAndAMissingSatelliteStopsBeforeAnyChange) {
  ASSERT_TRUE(QFile::remove(dataPath("SLCIDT.DBF")));
  addRow("SLCOM.DBF", {{"SLCOM01", withC(3)}});
  {
    CompanyRenumbering renumbering(dataFolder());
    renumbering.RekeySatellites(number(3), number(4));
  }
  EXPECT_EQ(rowsAsPeerReads("SLCOM.DBF", "SLCOM01"), QStringList{"+4C"});
  ASSERT_TRUE(QFile::remove(dataPath("SLREL.DBF")));
  EXPECT_EQ(failureOf([] { CompanyRenumbering renumbering(dataFolder()); }), Failure::Kind::NotFound);
}

}  // namespace
