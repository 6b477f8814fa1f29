/*
 * Checks the layouts of the member, history and request tables in two ways. The tables are created
 * in a new data folder and their fields compared as an outside reader sees them; then values that
 * fill or nearly fill the fields are written through dbf::Table and read back, so a field made
 * narrower shows up as cut text or a lost digit.
 */
#include "cms/members/records/cms_member_tables.h"

#include "foundation/tables/data_folder_setup.h"
#include "foundation/tables/table_openers.h"
#include "tests/placement/ledger/ledger_fixture.h"

#include <QMap>

namespace {

using CmsMemberTablesTest = LedgerFolderTest;

// name -> "C10" / "N12" as python3-dbf reads the new table.
QMap<QString, QString> peerLayout(const QJsonDocument& dump) {
  QMap<QString, QString> layout;
  // Each field comes as name, type letter, length and decimals. Decimals are added only when they
  // are not zero: N, 12, 0 gives "N12", while N, 12, 2 would give "N12.2".
  for (const QJsonValue& field : dump[u"fields"].toArray())
    layout[field[0].toString()] = field[1].toString() + QString::number(field[2].toInt()) +
                                  (field[3].toInt() ? QStringLiteral(".%1").arg(field[3].toInt()) : QString());
  return layout;
}

TEST_F(CmsMemberTablesTest, ANewDataFolderGetsTheThreeTablesWithTheWidthsTheOthersRelyOn) {
  // Registration comes first, so that the creation below knows the three layouts.
  registerCmsMemberTables();
  const QStringList created = createDataFolderTables(dataFolder());
  for (const char* table : {"SLCMS.DBF", "SLCMSP.DBF", "SLCMSH.DBF"})
    EXPECT_TRUE(created.contains(QString::fromLatin1(table))) << table;
  EXPECT_FALSE(created.contains(QStringLiteral("SLCMSBK.DBF")));  // the billing side's own

  const QMap<QString, QString> members = peerLayout(peerDump("SLCMS.DBF"));
  // Of the 45 fields only the widths listed below are checked, whereas the other two tables are
  // compared whole: a field added there must be added here too.
  EXPECT_EQ(members.size(), 45);
  const QMap<QString, QString> memberWidths = {
      {"SLCMS01", "C10"}, {"SLCMS02", "C11"}, {"SLCMS03", "C30"}, {"SLCMS04", "C40"}, {"SLCMS06", "C2"},
      {"SLCMS07", "N10"}, {"SLCMS13", "N12"}, {"SLCMS15", "N12"}, {"SLCMS16", "N12"}, {"SLCMS21", "C2"},
      {"SLCMS31", "C7"},  {"SLCMS42", "C20"}, {"SLCMS54", "C36"}, {"SLCMS73", "C19"}, {"SLCMS76", "C35"},
      {"SLCMS79", "C40"}, {"SLCMS91", "C20"}};
  for (auto it = memberWidths.begin(); it != memberWidths.end(); ++it)
    EXPECT_EQ(members.value(it.key()), it.value()) << it.key().toStdString();

  const QMap<QString, QString> history = {
      {"SLCMSP01", "C10"}, {"SLCMSP02", "C11"}, {"SLCMSP03", "C10"}, {"SLCMSP04", "C2"}, {"SLCMSP05", "N10"},
      {"SLCMSP06", "C40"}, {"SLCMSP07", "C7"},  {"SLCMSP08", "C10"}, {"SLCMSP11", "C24"}, {"SLCMSP12", "C20"},
      {"SLCMSP13", "C20"}, {"SLCMSP51", "C1"},  {"SLCMSP91", "C20"}};
  EXPECT_EQ(peerLayout(peerDump("SLCMSP.DBF")), history);
  const QMap<QString, QString> requests = {{"SLCMSH01", "C10"}, {"SLCMSH03", "C4"},  {"SLCMSH04", "N8"},
                                           {"SLCMSH05", "N8"},  {"SLCMSH07", "N8"},  {"SLCMSH08", "C16"},
                                           {"SLCMSH09", "C16"}};
  EXPECT_EQ(peerLayout(peerDump("SLCMSH.DBF")), requests);

  // What the others write fits whole: an error code with its 30-byte text,
  // a 30-byte name, a ten-digit deposit sequence, a bank of the bank table
  // as "code name", the greatest amounts.
  dbf::Table table;
  xOpenSLCMS(dataFolder(), table, false, false);
  EXPECT_EQ(table.tags().size(), 5);
  table.append();
  // Sixteen syllables of two bytes, four letters and digits and four blanks make 40 bytes in
  // CP949, exactly the width of SLCMS79.
  const QString error = QStringLiteral("MD08 이미 해지된 가상계좌입니다 확인요망");
  table.setText(u"SLCMS79", error);
  table.setText(u"SLCMS03", QStringLiteral("가나다라마바사아자차카타파하거"));
  table.setNumber(u"SLCMS16", 99'999'999'999.0);
  // Nine digits and the minus sign fill the ten places of SLCMS07.
  table.setNumber(u"SLCMS07", -999'999'999.0);
  table.commit();
  EXPECT_EQ(table.text(u"SLCMS79").trimmed(), error);
  EXPECT_EQ(table.text(u"SLCMS03").trimmed(), QStringLiteral("가나다라마바사아자차카타파하거"));
  EXPECT_EQ(qint64(table.number(u"SLCMS16")), 99'999'999'999LL);
  EXPECT_EQ(qint64(table.number(u"SLCMS07")), -999'999'999LL);

  dbf::Table events;
  xOpenSLCMSP(dataFolder(), events, false, false);
  EXPECT_EQ(events.tags().size(), 6);
  events.append();
  events.setText(u"SLCMSP08", QStringLiteral("1234567890"));
  // Three bytes for "11 " and twenty for ten syllables make 23 of the 24 in SLCMSP11, hence the
  // trimming when it is read back.
  events.setText(u"SLCMSP11", QStringLiteral("11 가나다라마바사아자차"));
  events.commit();
  EXPECT_EQ(events.text(u"SLCMSP08"), u"1234567890");
  EXPECT_EQ(events.text(u"SLCMSP11").trimmed(), QStringLiteral("11 가나다라마바사아자차"));
}

}  // namespace
