#pragma once

// A data folder for the money books: cash-book months opened, entries
// added by field, and tables with memo fields read back through
// python3-dbf.
#include "tests/placement/ledger/ledger_fixture.h"
#include "organiser/cash_book/cash_book_month.h"
#include "tests/support/run_program.h"

#include <QDir>
#include <QFile>

class MoneyFolderTest : public LedgerFolderTest {
 protected:
  using Values = QList<std::pair<const char*, QString>>;

  // The month opened (and created) as the screen opens it.
  static void openMonth(dbf::Table& table, int year, int month) {
    openCoinMonth(dataFolder(), table, CoinMonth{year, month});
  }

  // Appends an entry through table and commits it.
  static qint64 addEntry(dbf::Table& table, const QString& day, const QString& item, qint64 income, qint64 expense,
                         const Values& more = {}) {
    table.append();
    table.setText(u"SLB01", day);
    table.setText(u"SLB02", item);
    table.setNumber(u"SLB11", static_cast<double>(income));
    table.setNumber(u"SLB12", static_cast<double>(expense));
    for (const auto& [field, value] : more) table.setText(QString::fromLatin1(field), value);
    table.commit();
    table.unlockRecord();
    return table.recNo();
  }

  // The live entries of a month as python3-dbf reads them (without the memo
  // file): the trimmed texts of fields joined by "|", in file order.
  static QStringList monthAsPeerReads(int year, int month, const QStringList& fields) {
    return peerReads(coinMonthFile(dataFolder(), CoinMonth{year, month}), fields);
  }

  // The same for the table at path.
  static QStringList peerReads(const QString& path, const QStringList& fields) {
    QProcess peer;
    const QString script = QStringLiteral(
        "import sys; sys.path.insert(0, sys.argv[1]); import dbf, dbf_peer; table = dbf.Table; "
        "dbf_peer.dbf.Table = lambda *a, **k: table(*a, ignore_memos=True, **k); dbf_peer.dump(sys.argv[2])");
    peer.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral("-c"), script, QStringLiteral(DBF_PEERS_DIR), path});
    EXPECT_TRUE(finishedProgram(peer));
    EXPECT_EQ(peer.exitCode(), 0) << peer.readAllStandardError().toStdString();
    const QJsonDocument dump = QJsonDocument::fromJson(peer.readAllStandardOutput());
    const QJsonArray names = dump["fields"].toArray();
    QStringList rows;
    for (const QJsonValue& row : dump["rows"].toArray()) {
      if (row[u"deleted"].toBool()) continue;
      QStringList values;
      for (const QString& field : fields)
        for (qsizetype i = 0; i < names.size(); ++i)
          if (names[i][0].toString() == field) values << peerText(row[u"values"][i]);
      rows << values.join(u'|');
    }
    return rows;
  }

  // A value of the peer's dump as text: numbers without decimals, texts
  // trimmed, blanks empty.
  static QString peerText(const QJsonValue& value) {
    return value.isDouble() ? QString::number(static_cast<qint64>(value.toDouble())) : value.toString().trimmed();
  }

  // The shipped print templates of the cash book and the events list, in
  // the data folder.
  static void useShippedTemplates() {
    ASSERT_TRUE(QDir().mkpath(dataFolder() + QStringLiteral("/sys")));
    for (const char* name : {"SLPRT#31.txt", "SLPRT#91.txt", "SLPRT#92.txt", "SLPRT#97.txt"})
      ASSERT_TRUE(QFile::copy(QStringLiteral(SHIPPED_TEMPLATES_DIR "/") + QLatin1String(name),
                              dataFolder() + QStringLiteral("/sys/") + QLatin1String(name)));
  }
};
