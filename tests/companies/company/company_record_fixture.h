#pragma once

#include "tests/companies/company_fixture.h"
#include "foundation/audit/audit_log.h"
#include "foundation/tables/table_openers.h"

// The company folder with what the company screen writes besides SLC.DBF:
// the audit log, the recent call log and the documents table.
class CompanyRecordTest : public CompanyFolderTest {
 protected:
  void SetUp() override {
    CompanyFolderTest::SetUp();
    // The call log without its memo field, which python3-dbf will not read
    // without a memo file.
    for (const char* file : {"SLEVENT.DBF", "SLCIDT.DBF", "SLDOC.DBF"}) {
      QList<dbf::FieldDef> fields = findTableLayout(QString::fromLatin1(file))->fields;
      fields.removeIf([](const dbf::FieldDef& field) { return field.type == 'M'; });
      dbf::Table::create(dataPath(file), fields);
    }
  }

  // A call of the recent log, keyed callNo, not yet linked to a record.
  static void addCall(const char* callNo, const char* phone) {
    addRow("SLCIDT.DBF", {{"CIDDATE", QStringLiteral("2024.05.02")},
                          {"CIDTELE", QString::fromLatin1(phone)},
                          {"CIDSNUM", QString::fromLatin1(callNo)}});
  }
};
