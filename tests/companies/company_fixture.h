#pragma once

#include "companies/ledger/company_search_keys.h"
#include "companies/ledger/company_table_layouts.h"
#include "tests/placement/ledger/ledger_fixture.h"

// A program folder that is also the data folder, with the company table
// SLC.DBF in its layout (besides the job ledgers' tables), and companies
// written as the company screen writes them: the number right-aligned in
// 10 characters and the three search keys built from the other fields.
class CompanyFolderTest : public LedgerFolderTest {
 protected:
  void SetUp() override {
    LedgerFolderTest::SetUp();
    registerCompanyTables();
    dbf::Table::create(dataPath("SLC.DBF"), findTableLayout(u"SLC.DBF")->fields);
  }

  static QString number(int n) { return QStringLiteral("%1").arg(n, 10); }

  // Appends company n with fields (field -> text as typed) and its keys;
  // deleted when asked. Returns its record number.
  static qint64 addCompany(int n, const RecordFields& fields, bool deleted = false) {
    const CompanySearchKeys keys = companySearchKeys(fields);
    QList<std::pair<const char*, QString>> values{
        {"SLM05", number(n)}, {"SLM64", keys.slm64}, {"SLM65", keys.slm65}, {"SLM66", keys.slm66}};
    QList<QByteArray> names;  // keeps the field names alive for addRow
    for (auto it = fields.begin(); it != fields.end(); ++it) names.append(it.key().toLatin1());
    qsizetype i = 0;
    for (auto it = fields.begin(); it != fields.end(); ++it) values.append({names[i++].constData(), it.value()});
    return addRow("SLC.DBF", values, deleted);
  }
};
