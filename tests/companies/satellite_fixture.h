#pragma once

// A data folder, named in the per-PC settings, with the company satellites'
// tables in their layouts (empty, without their index: the openers build
// it): the staff SLCMEM.DBF with the customer master SLM.DBF, the other
// details SLCOM.DBF with their pick lists SLCOMT.DBF, and the related
// persons SLREL.DBF; the lookup lists SLWITH.DBF for the title picker. The
// postcode books are written when a test asks (writeBooks).

#include "tests/companies/postcode/postcode_fixture.h"

#include "companies/ledger/company_table_layouts.h"
#include "foundation/lookup_lists/lookup_list_layout.h"
#include "foundation/tables/table_layouts.h"

class SatelliteTest : public PostcodeTest {
 protected:
  void SetUp() override {
    PostcodeTest::SetUp();
    registerCompanyTables();
    for (const char* file : {"SLCMEM.DBF", "SLM.DBF", "SLCOM.DBF", "SLCOMT.DBF", "SLREL.DBF"})
      dbf::Table::create(dataPath(QString::fromLatin1(file)), findTableLayout(QString::fromLatin1(file))->fields);
    dbf::Table::create(dataPath(QStringLiteral("SLWITH.DBF")), lookupListLayout().fields);
  }

  // Appends a row holding values (field -> text) to file; deleted when asked.
  void addRow(const char* file, std::initializer_list<std::pair<const char*, QString>> values,
              bool deleted = false) const {
    dbf::Table table;
    table.setTableName(dataPath(QString::fromLatin1(file)));
    table.open();
    table.append();
    for (const auto& [field, value] : values) table.setText(QString::fromLatin1(field), value);
    table.commit();
    if (deleted) table.deleteRecord();
  }

  QList<PeerRow> peerRecords(const char* file) const { return peerRows(dataPath(QString::fromLatin1(file))); }

  // The column of field as python3-dbf reads it, a row as "+" (live) or "-"
  // (deleted) and the field's text, trimmed.
  static QStringList peerColumn(const QList<PeerRow>& rows, const char* field) {
    QStringList column;
    for (const PeerRow& row : rows) column << (row.deleted ? u'-' : u'+') + row[field].trimmed();
    return column;
  }

  // A number as stored: right-aligned in 10 characters.
  static QString number(int n) { return QStringLiteral("%1").arg(n, 10); }
};
