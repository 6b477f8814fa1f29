/*
 * Starts the program's data folder in several states, with the message boxes answered by script,
 * and compares the boxes shown and the tables on disk with what each state calls for. An empty or
 * absent folder is offered with a Yes/No question and filled only on Yes, a folder in use passes
 * without a box, and a configured folder that cannot be reached gives a plain notice.
 * prepareDataFolderAtStart() takes no arguments, so each test sets its state beforehand through
 * files or the environment.
 */
#include "shell/start/data_folder_start.h"

#include "office/agency/job_agency_openers.h"
#include "tests/support/program_folder_fixture.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/tables/data_folder_setup.h"
#include "foundation/widgets/message_boxes.h"

namespace {

// The data folder is the program folder unless the settings name another.
class DataFolderStartTest : public ProgramFolderTest {
 protected:
  QStringList tablesOf(const QString& folder) const {
    return QDir(folder).entryList({QStringLiteral("*.DBF")}, QDir::Files, QDir::Name);
  }
};

TEST_F(DataFolderStartTest, AnEmptyDataFolderIsMadeWithEveryTableOnYes) {
  {
    // Answers No: the question is asked once and no table is made. The block ends the script
    // before the next one with another answer begins.
    ScriptedMessageBoxes boxes(false);
    prepareDataFolderAtStart();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].kind, MessageBoxKind::YesNo);
    EXPECT_EQ(boxes.shown()[0].message, newDataFolderQuestion(openerDataFolder()));
    EXPECT_TRUE(tablesOf(home()).isEmpty());
  }
  {
    // The No above left the folder empty, so the same question comes again and this time Yes fills
    // it.
    ScriptedMessageBoxes boxes(true);
    prepareDataFolderAtStart();
    EXPECT_EQ(boxes.shown().size(), 1);
  }
  QStringList expected = {QStringLiteral("ASDOC.DBF"),   QStringLiteral("SLDOC.DBF"),
                          QStringLiteral("ILH.DBF"),     QStringLiteral("ILM.DBF"),    QStringLiteral("ILN.DBF"),
                          QStringLiteral("ILS.DBF"),     QStringLiteral("ILY.DBF"),    QStringLiteral("SLBACK.DBF"),
                          QStringLiteral("SLC.DBF"),     QStringLiteral("SLCID.DBF"),  QStringLiteral("SLCIDT.DBF"),
                          QStringLiteral("SLEVENT.DBF"), QStringLiteral("SLMAIL.DBF"), QStringLiteral("SLMODEL.DBF"),
                          QStringLiteral("SLPASS21.DBF"), QStringLiteral("SLMS.DBF"),   QStringLiteral("SLSMS.DBF"), QStringLiteral("SLFAM.DBF"),
                          QStringLiteral("SLWITH.DBF")};
  expected.append(QStringLiteral("SLLST.DBF"));
  // The company satellites.
  for (const char* table : {"SLCMEM.DBF", "SLCOM.DBF", "SLCOMT.DBF", "SLM.DBF", "SLREL.DBF"})
    expected.append(QString::fromLatin1(table));
  // The tax-invoice book.
  expected.append({QStringLiteral("SLTAX.DBF"), QStringLiteral("SLTAXB.DBF")});
  // The CMS members.
  expected.append({QStringLiteral("SLCMS.DBF"), QStringLiteral("SLCMSP.DBF"), QStringLiteral("SLCMSH.DBF"),
                   QStringLiteral("SLTRANS.DBF")});
  // The CMS billing's batches and bank codes.
  expected.append({QStringLiteral("SLCMSB.DBF"), QStringLiteral("SLCMSBK.DBF")});
  // The front desk's consultation log.
  expected.append(QStringLiteral("SLFRONT.DBF"));
  // The money books and their lists.
  for (const char* table : {"SLBANK.DBF", "SLG.DBF", "SLLENT.DBF", "SLCARD.DBF", "SLL.DBF", "SLD.DBF"})
    expected.append(QString::fromLatin1(table));
  // The cash-receipt book.
  expected.append(QStringLiteral("SLECASH.DBF"));
  // 4 and 11 are not in the list, so there are 17 of these tables. The number is padded to two
  // digits: 1 gives ILTABLE01.DBF and 10 gives ILTABLE10.DBF.
  for (const int n : {1, 2, 3, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19})
    expected.append(QStringLiteral("ILTABLE%1.DBF").arg(n, 2, 10, QLatin1Char('0')));
  // The names were added group by group, while tablesOf() returns them in name order.
  expected.sort();
  EXPECT_EQ(tablesOf(home()).join(u' ').toStdString(), expected.join(u' ').toStdString());
  // Each with its index built: opening it needs nothing exclusive.
  for (const NamedOpener& opener : jobAgencyOpeners()) {
    SCOPED_TRACE(opener.fileName.toStdString());
    // The index has the table's base name: ILM.DBF needs ILM.NSX beside it.
    EXPECT_TRUE(QFileInfo::exists(home() + QFileInfo(opener.fileName).completeBaseName() + QStringLiteral(".NSX")));
    // Stays open until the end of the loop body, as a second user of the table would hold it, so
    // the opener below has to manage with shared access.
    dbf::Table other;
    other.setTableName(home() + opener.fileName);
    other.open();
    dbf::Table dataset;
    EXPECT_NO_THROW(opener.open(openerDataFolder(), dataset, true, false));
  }

  ScriptedMessageBoxes boxes(true);
  prepareDataFolderAtStart();
  EXPECT_TRUE(boxes.shown().isEmpty());  // a data folder in use: no question
}

// The first start with a program folder that is not there yet makes it and
// offers it as the data folder, named as given.
TEST_F(DataFolderStartTest, AProgramFolderNotThereYetIsMadeAndOffered) {
  // Neither "office" nor "home" exists yet, so both levels have to be made.
  const QString given = root() + QStringLiteral("/office/home");
  qputenv("PLACEON_HOME", QFile::encodeName(given));
  ScriptedMessageBoxes boxes(true);
  prepareDataFolderAtStart();
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].kind, MessageBoxKind::YesNo);
  EXPECT_EQ(boxes.shown()[0].message, newDataFolderQuestion(given));
  EXPECT_TRUE(QFileInfo::exists(given + QStringLiteral("/ILM.DBF")));
  // The path is used in the letter case it was given, not turned to upper case. The check needs a
  // file system that tells the two spellings apart.
  EXPECT_FALSE(QFileInfo::exists(root() + QStringLiteral("/OFFICE")));
}

TEST_F(DataFolderStartTest, AnUnreachableDataFolderIsShownAndNothingIsMade) {
  const QString server = root() + QStringLiteral("/SERVER/SHARE");
  // ServerName moves the data folder away from the program folder, here to a path that does not
  // exist.
  writeFile(home() + QStringLiteral("LOG/SLUSER.INI"), QStringLiteral("[SERVER]\r\nServerName=%1\r\n").arg(server));
  ScriptedMessageBoxes boxes(true);
  prepareDataFolderAtStart();
  ASSERT_EQ(boxes.shown().size(), 1);
  // A notice with only OK: the scripted Yes has no question to agree to.
  EXPECT_EQ(boxes.shown()[0].kind, MessageBoxKind::Ok);
  EXPECT_TRUE(boxes.shown()[0].message.contains(server)) << boxes.shown()[0].message.toStdString();
  EXPECT_FALSE(QFileInfo::exists(server));
  // The program folder does not take over as data folder when the configured one is missing.
  EXPECT_TRUE(tablesOf(home()).isEmpty());
}

}  // namespace
