#pragma once

#include "office/agency/job_agency_openers.h"
#include "foundation/audit/audit_log.h"
#include "tests/placement/ledger/ledger_fixture.h"

#include <QDir>

// A data folder with the job-seeker and job-offer ledgers, the audit log,
// the tables that hang on a ledger record and an Image folder; seekers and
// offers with codes stored as the ledgers store them (right-aligned).
class BrowseFolderTest : public LedgerFolderTest {
 protected:
  void SetUp() override {
    LedgerFolderTest::SetUp();
    for (const char* file : {"SLDOC.DBF", "SLFAM.DBF", "SLMS.DBF", "ASDOC.DBF"}) createDependantTable(file, 11);
    dbf::Table::create(dataPath("SLEVENT.DBF"), auditLogLayout().fields);
    ASSERT_TRUE(QDir(dataFolder()).mkdir(QStringLiteral("Image")));
  }

  static QString code(int number) { return QStringLiteral("%1").arg(number, 10); }

  static void addSeeker(int number, const QString& name) {
    addRow("ILM.DBF", {{"ILM01", code(number)}, {"ILM03", name}});
  }
  static void addOffer(int number, const QString& name) {
    addRow("ILY.DBF", {{"ILY01", code(number)}, {"ILY03", name}});
  }

  // Rows hanging on the owner key (prefix + code) in every dependant table,
  // and a placement of the code.
  static void addDependants(const QString& prefix, int number) {
    const QString key = prefix + code(number);
    addRow("SLDOC.DBF", {{"SLDOC01", key}});
    addRow("SLFAM.DBF", {{"SLFAM01", key}, {"SLFAM02", QStringLiteral("1")}});
    addRow("SLMS.DBF", {{"SLMS01", key}, {"SLMS04", QStringLiteral("1")}});
    addRow("ILH.DBF", {{"ILH02", key}, {"ILH03", QStringLiteral("20240101")}});
    addRow("ASDOC.DBF", {{"ASDOC01", code(number)}});  // an offer's: blank ASDOC35
    addRow("ILS.DBF", {{"ILS01", QStringLiteral("%1").arg(number)}, {"ILS11", code(number)}});
  }

  static QString imagePath(const QString& name) { return dataFolder() + QStringLiteral("/Image/") + name; }
  static QStringList pictureNames(int number) {
    QStringList names;
    for (const char* extension : {".jpg", ".jpeg", ".bmp", ".ico", ".emf", ".wmf"})
      names << QString::number(number) + QLatin1String(extension);
    return names;
  }
  void addPictures(int number) {
    for (const QString& name : pictureNames(number)) writeFile(imagePath(name), QStringLiteral("x"));
  }
  static int picturesLeft(int number) {
    int left = 0;
    for (const QString& name : pictureNames(number)) left += QFile::exists(imagePath(name)) ? 1 : 0;
    return left;
  }

  // The audit rows as "kind/action/before/after", trimmed.
  static QStringList auditRows() {
    dbf::Table log;
    log.setTableName(dataPath("SLEVENT.DBF"));
    log.open();
    QStringList rows;
    for (log.goTop(); !log.eof(); log.skip()) {
      QStringList cells;
      for (const char* field : {"SLEVENT03", "SLEVENT04", "SLEVENT05", "SLEVENT06"})
        cells << log.text(QString::fromLatin1(field)).trimmed();
      rows << cells.join(u'/');
    }
    return rows;
  }
};
