/*
 * Creates the invoice tables in a new data folder and checks their layout through a separate
 * reader, python3-dbf, so the widths are not confirmed only by the code that wrote them. The dump
 * becomes a map from field name to type and width, which the test compares with literals. The
 * header table is then opened through the program's own opener to store and read back an extreme
 * amount.
 */
#include "tax/invoices/tax_invoice_tables.h"

#include "foundation/tables/data_folder_setup.h"
#include "foundation/tables/table_openers.h"
#include "tests/placement/ledger/ledger_fixture.h"

#include <QJsonArray>
#include <QMap>

namespace {

using TaxTablesTest = LedgerFolderTest;

// name -> "C10" / "N11" as python3-dbf reads the new table.
QMap<QString, QString> peerLayout(const QJsonDocument& dump) {
  QMap<QString, QString> layout;
  // Each entry is name, type, width and decimals. Zero decimals add no suffix, so N, 8, 2 would
  // become "N8.2" and N, 11, 0 becomes "N11".
  for (const QJsonValue& field : dump[u"fields"].toArray())
    layout[field[0].toString()] = field[1].toString() + QString::number(field[2].toInt()) +
                                  (field[3].toInt() ? QStringLiteral(".%1").arg(field[3].toInt()) : QString());
  return layout;
}

TEST_F(TaxTablesTest, ANewDataFolderGetsBothTablesWithTheirWidths) {
  registerTaxTables();
  const QStringList created = createDataFolderTables(dataFolder());
  EXPECT_TRUE(created.contains(QStringLiteral("SLTAX.DBF")));
  EXPECT_TRUE(created.contains(QStringLiteral("SLTAXB.DBF")));

  const QMap<QString, QString> header = peerLayout(peerDump("SLTAX.DBF"));
  EXPECT_EQ(header.size(), 30);
  // A missing field yields an empty string from value() and so fails here too.
  for (const char* amount : {"SLTAX13", "SLTAX14", "SLTAX15", "SLTAX16", "SLTAX17", "SLTAX18"})
    EXPECT_EQ(header.value(QString::fromLatin1(amount)), u"N11") << amount;
  EXPECT_EQ(header.value(QStringLiteral("SLTAX01")), u"C10");
  EXPECT_EQ(header.value(QStringLiteral("SLTAX65")), u"C48");
  EXPECT_EQ(header.value(QStringLiteral("SLTAX99")), u"C4");

  const QMap<QString, QString> lines = peerLayout(peerDump("SLTAXB.DBF"));
  const QMap<QString, QString> expected = {
      {"SLTAXB01", "C10"}, {"SLTAXB02", "C1"}, {"SLTAXB03", "C10"}, {"SLTAXB04", "C20"},
      {"SLTAXB05", "C12"}, {"SLTAXB06", "N11"}, {"SLTAXB07", "N8"}, {"SLTAXB08", "N11"},
      {"SLTAXB09", "C1"},  {"SLTAXB10", "N10"}, {"SLTAXB11", "C6"}};
  EXPECT_EQ(lines, expected);

  // The widest amounts fit: ten digits and a sign in the header, the line limits in the lines.
  dbf::Table table;
  xOpenSLTAX(dataFolder(), table, false, false);
  table.append();
  // This value takes eleven characters, filling N11 exactly.
  table.setNumber(u"SLTAX15", -9'999'999'999.0);
  table.commit();
  // The amount is beyond 32 bits, hence qint64.
  EXPECT_EQ(qint64(table.number(u"SLTAX15")), -9'999'999'999LL);
  EXPECT_EQ(table.tags().size(), 6);
}

}  // namespace
