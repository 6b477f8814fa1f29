#pragma once

#include "tests/companies/company_fixture.h"
#include "companies/releases/release_records.h"

// A company data folder with the release table SLMODEL.DBF in its layout,
// and releases written as the ledger writes them.
class ReleaseFolderTest : public CompanyFolderTest {
 protected:
  void SetUp() override {
    CompanyFolderTest::SetUp();
    dbf::Table::create(dataPath("SLMODEL.DBF"), findTableLayout(u"SLMODEL.DBF")->fields);
  }

  // Appends release through writeRelease; deleted when asked. Returns its
  // record number.
  static qint64 addRelease(const ReleaseRecord& release, bool deleted = false) {
    dbf::Table table;
    table.setTableName(dataPath("SLMODEL.DBF"));
    table.open();
    table.append();
    writeRelease(table, release);
    if (deleted) table.deleteRecord();
    return table.recNo();
  }

  // A release of serial from serial + "-9" dated date, of model to the
  // dealer company n.
  static ReleaseRecord release(const QString& serial, const QString& date, const QString& model, int n,
                               const QString& dealer = {}) {
    return {.serialFrom = serial,
            .serialTo = serial + QStringLiteral("-9"),
            .date = date,
            .model = model,
            .productSpecs = QStringLiteral("표준형"),
            .importer = QStringLiteral("한빛수입"),
            .dealerCode = number(n),
            .dealerName = dealer,
            .mapSerial = QStringLiteral("M") + serial};
  }
};
