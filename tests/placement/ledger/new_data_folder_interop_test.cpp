// The tables of a new data folder, and the period tables made on first use,
// read in python3-dbf with exactly the fields, types and widths of their
// layouts.
#include "office/agency/shell_table_layouts.h"
#include "tests/support/catalogue_fixture.h"
#include "placement/ledger/placement_table_layouts.h"
#include "foundation/tables/data_folder_setup.h"
#include "foundation/tables/period_tables.h"
#include "tests/support/table_peer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

const QString kPeer = QStringLiteral(DBF_PEERS_DIR "/dbf_peer.py");

class NewDataFolderInteropTest : public CatalogueTest {
 protected:
  // The table as python3-dbf reads it: {"fields": [[name, type, width,
  // decimals], ...], "rows": [...]}. The peer reads memo fields from a
  // dBASE III .dbt file, so a table with memo fields is read from a copy
  // beside an empty one (the tables are empty; only the header matters).
  QJsonObject dump(const QString& tablePath) {
    const QString copy = root() + QStringLiteral("/peer/") + QFileInfo(tablePath).fileName();
    QDir().mkpath(QFileInfo(copy).path());
    QFile::remove(copy);
    EXPECT_TRUE(QFile::copy(tablePath, copy)) << tablePath.toStdString();
    for (const char* extension : {".dbt", ".DBT"}) {  // python3-dbf spells it as the table's extension
      QFile memo(QFileInfo(copy).path() + u'/' + QFileInfo(copy).completeBaseName() + QLatin1String(extension));
      EXPECT_TRUE(memo.open(QIODevice::WriteOnly | QIODevice::Truncate));
      memo.write(QByteArray("\x01\x00\x00\x00", 4) + QByteArray(508, '\0'));
    }
    return tableAsPeerDumps(kPeer, copy).object();
  }

  static QJsonArray expectedFields(const QList<dbf::FieldDef>& fields) {
    QJsonArray array;
    for (const dbf::FieldDef& f : fields)
      array.append(QJsonArray{f.name.toUpper(), QString(QLatin1Char(f.type)), f.width, f.decimals});
    return array;
  }
};

TEST_F(NewDataFolderInteropTest, EveryTableOpensInPython3DbfWithItsLayout) {
  registerShellTables();
  registerPlacementTables();
  const QStringList created = createDataFolderTables(dataFolder());
  EXPECT_EQ(created.size(), 28);  // 17 lookup tables, 7 more of the shell and ledgers, 4 of the foundation

  // The period tables, each through its opener, for these periods.
  const QHash<QString, QString> periods = {{QStringLiteral("<yyyymm>"), QStringLiteral("202403")},
                                           {QStringLiteral("<yyyy>"), QStringLiteral("2024")},
                                           {QStringLiteral("<yyyymmdd>"), QStringLiteral("20240305")},
                                           {QStringLiteral("<period>"), QStringLiteral("2403")}};
  dbf::Table dataset;
  xOpenCoinDB(dataFolder(), dataset, false, false, QStringLiteral("202403"));
  xOpenTimeSL(dataFolder(), dataset, false, false, 2024);
  xOpenBillM(dataFolder(), dataset, false, false, QStringLiteral("202403"));
  xOpenDocPay(dataFolder(), dataset, false, false, QStringLiteral("20240305"));
  xOpenDocMem(dataFolder(), dataset, false, false, QStringLiteral("20240305"));
  xOpenDocAut(dataFolder(), dataset, false, false, QStringLiteral("2403"));
  dataset.close();

  QHash<QString, QJsonArray> read;  // file in the data folder -> python3-dbf's fields
  for (const TableLayout& layout : tableLayouts()) {
    QString file = layout.name;
    const QRegularExpressionMatch pattern = QRegularExpression(QStringLiteral("<[a-z]+>")).match(file);
    if (pattern.hasMatch()) file.replace(pattern.captured(), periods.value(pattern.captured()));
    SCOPED_TRACE(file.toStdString());
    const QJsonObject table = dump(dataPath(file));
    EXPECT_EQ(table.value(u"fields").toArray(), expectedFields(layout.fields));
    EXPECT_TRUE(table.value(u"rows").toArray().isEmpty());
    read.insert(file, table.value(u"fields").toArray());
  }
  EXPECT_EQ(read.size(), 34);

  // The planner's 65 fields and the cash book's ten, as the layouts give them.
  QJsonArray planner = {QJsonArray{"DATE", "C", 10, 0}, QJsonArray{"LUNAR", "C", 10, 0},
                        QJsonArray{"SLM99", "C", 4, 0}, QJsonArray{"STR1", "C", 46, 0},
                        QJsonArray{"MEMO1", "M", 10, 0}};
  for (const char* prefix : {"H", "T"})
    for (int n = 1; n <= 30; ++n)
      planner.append(QJsonArray{QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(n, 2, 10, QLatin1Char('0')),
                                "C", *prefix == 'H' ? 5 : 40, 0});
  EXPECT_EQ(read.value(QStringLiteral("TIME/SL2024.DBF")), planner);
  EXPECT_EQ(read.value(QStringLiteral("COIN/DB202403.DBF")),
            (QJsonArray{QJsonArray{"SLB01", "C", 2, 0}, QJsonArray{"SLB02", "C", 12, 0}, QJsonArray{"SLB03", "C", 26, 0},
                        QJsonArray{"SLB04", "C", 26, 0}, QJsonArray{"SLB05", "C", 3, 0}, QJsonArray{"SLB09", "M", 10, 0},
                        QJsonArray{"SLB11", "N", 9, 0}, QJsonArray{"SLB12", "N", 9, 0}, QJsonArray{"SLB13", "N", 12, 0},
                        QJsonArray{"SLB14", "N", 8, 0}}));
  const QJsonArray bills = read.value(QStringLiteral("BILL/M202403.DBF"));
  ASSERT_EQ(bills.size(), 24);
  EXPECT_EQ(bills[20].toArray()[0], "BCMS52");
  EXPECT_EQ(bills[23].toArray()[0], "BCMS55");
  EXPECT_EQ(read.value(QStringLiteral("ILM.DBF")).size(), 45);
  EXPECT_EQ(read.value(QStringLiteral("ILS.DBF")).size(), 50);
  EXPECT_EQ(read.value(QStringLiteral("ILTABLE16.DBF")),
            (QJsonArray{QJsonArray{"SEQ", "C", 3, 0}, QJsonArray{"DATA", "C", 18, 0}, QJsonArray{"COLOR", "N", 11, 0},
                        QJsonArray{"FCOLOR", "N", 11, 0}}));
}

}  // namespace
