#pragma once

// A data folder with the job-seeker and job-offer tables and SLMS.DBF in
// their layouts, rows added by field, and rows read back through
// python3-dbf.
#include "tests/placement/ledger/ledger_fixture.h"
#include "organiser/organiser_tables.h"
#include "foundation/tables/table_openers.h"
#include "tests/support/table_peer.h"

#include <QMap>

class AnniversaryFolderTest : public LedgerFolderTest {
 protected:
  using Values = QList<std::pair<const char*, QString>>;

  void SetUp() override {
    LedgerFolderTest::SetUp();
    registerOrganiserTables();
    dbf::Table::create(dataPath("SLMS.DBF"), findTableLayout(u"SLMS.DBF")->fields);
  }

  // The two report templates the program ships, in the data folder.
  static void useShippedTemplates() {
    for (const char* name : {"SLPRT#04.txt", "SLPRT#05.txt"}) {
      ASSERT_TRUE(QDir().mkpath(dataFolder() + QStringLiteral("/sys")));
      ASSERT_TRUE(QFile::copy(QStringLiteral(SHIPPED_TEMPLATES_DIR "/") + QLatin1String(name),
                              dataFolder() + QStringLiteral("/sys/") + QLatin1String(name)));
    }
  }

  static QString code(int number) { return QStringLiteral("%1").arg(number, 10); }

  // A job seeker (or job offer) with a label's worth of data.
  static void addSeeker(int number, const QString& name, const QString& mailing = QStringLiteral("2")) {
    addRow("ILM.DBF", {{"ILM01", code(number)}, {"ILM03", name}, {"ILM05", QStringLiteral("여")},
                       {"ILM09", QStringLiteral("135-080")}, {"ILM10", QStringLiteral("서울시 강남구")},
                       {"ILM11", QStringLiteral("%1번지").arg(number)}, {"ILM12", QStringLiteral("02-555-0001")},
                       {"ILM14", QStringLiteral("010-1234-%1").arg(number, 4, 10, QLatin1Char('0'))},
                       {"SLM39", mailing}, {"SLM49", QStringLiteral("1")}});
  }
  static void addOffer(int number, const QString& name) {
    addRow("ILY.DBF", {{"ILY01", code(number)}, {"ILY03", name}, {"ILY04", QStringLiteral("남")},
                       {"ILY15", QStringLiteral("010-9876-%1").arg(number, 4, 10, QLatin1Char('0'))},
                       {"SLM39", QStringLiteral("1")}, {"SLM49", QStringLiteral("1")}});
  }

  // An anniversary of owner key kind + code(number).
  static qint64 addAnniversary(const char* kind, int number, const QString& date, const QString& calendar,
                               const QString& repeat, const Values& more = {}) {
    Values values = {{"SLMS01", QString::fromLatin1(kind) + code(number)},
                     {"SLMS02", date},
                     {"SLMS03", calendar},
                     {"SLMS04", QStringLiteral("생일")},
                     {"SLMS05", repeat}};
    return addRow("SLMS.DBF", values + more);
  }

  // Every row of SLMS.DBF as python3-dbf reads it: field -> trimmed text.
  static QList<QMap<QString, QString>> anniversariesAsPeerReads() {
    const QJsonDocument dump = tableAsPeerDumps(QStringLiteral(DBF_PEERS_DIR "/dbf_peer.py"), dataPath("SLMS.DBF"));
    const QJsonArray fields = dump["fields"].toArray();
    QList<QMap<QString, QString>> rows;
    for (const QJsonValue& row : dump["rows"].toArray()) {
      QMap<QString, QString> values;
      for (qsizetype i = 0; i < fields.size(); ++i)
        values.insert(fields[i][0].toString(), row[u"values"][i].toString().trimmed());
      rows.append(values);
    }
    return rows;
  }
};
