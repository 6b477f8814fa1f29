#pragma once

// A data folder with the job-seeker and job-offer tables, SLMS.DBF and
// SLFAM.DBF; the planner's year files are made by their opener. Days of a
// year file are read back through python3-dbf (which reads no SMT memo
// file) and their memos through the engine.
#include "tests/organiser/anniversaries/anniversary_fixture.h"
#include "organiser/planner/year_file.h"
#include "tests/support/run_program.h"

#include <QDate>

class PlannerFolderTest : public AnniversaryFolderTest {
 protected:
  void SetUp() override {
    AnniversaryFolderTest::SetUp();
    dbf::Table::create(dataPath("SLFAM.DBF"), findTableLayout(u"SLFAM.DBF")->fields);
  }

  static int thisYear() { return QDate::currentDate().year(); }
  static QString yearFile(int year) { return QStringLiteral("TIME/SL%1.DBF").arg(year); }

  // The live days of a year file as "DATE|STR1"; empty when the file is
  // missing.
  static QStringList daysOf(int year) {
    const QString path = dataFolder() + u'/' + yearFile(year);
    if (!QFile::exists(path)) return {};
    QProcess peer;
    const QString script = QStringLiteral(
        "import sys; sys.path.insert(0, sys.argv[1]); import dbf, dbf_peer; table = dbf.Table; "
        "dbf_peer.dbf.Table = lambda *a, **k: table(*a, ignore_memos=True, **k); dbf_peer.dump(sys.argv[2])");
    peer.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, QStringLiteral(DBF_PEERS_DIR), path});
    EXPECT_TRUE(finishedProgram(peer));
    EXPECT_EQ(peer.exitCode(), 0) << peer.readAllStandardError().toStdString();
    const QJsonDocument dump = QJsonDocument::fromJson(peer.readAllStandardOutput());
    const QJsonArray fields = dump["fields"].toArray();
    qsizetype date = 0, summary = 0;
    for (qsizetype i = 0; i < fields.size(); ++i) {
      if (fields[i][0].toString() == u"DATE") date = i;
      if (fields[i][0].toString() == u"STR1") summary = i;
    }
    QStringList days;
    for (const QJsonValue& row : dump["rows"].toArray())
      if (!row[u"deleted"].toBool())
        days.append(row[u"values"][date].toString().trimmed() + u'|' + row[u"values"][summary].toString().trimmed());
    days.sort();
    return days;
  }

  // The memo of the live day date, through the engine; "-" without one.
  static QString memoOn(const QString& date) {
    dbf::Table table;
    openYearFile(dataFolder(), table, date.left(4).toInt());
    return seekPlannerDay(table, date) ? table.text(u"MEMO1") : QStringLiteral("-");
  }
};
