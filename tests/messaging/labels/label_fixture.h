#pragma once

// A program folder with a small address table in it (LABELS.DBF: code,
// name, first and second address, the label choice and the mark), opened
// as a register's cursor, and the label request over it.

#include "tests/support/program_folder_fixture.h"

#include "office/callbacks/label_handover.h"
#include "platform/dbf/expression.h"
#include "platform/dbf/table.h"
#include "foundation/tables/table_layouts.h"

struct AddressRow {
  QString code;
  QString name;
  QString choice = QStringLiteral("1");
  QString mark;
};

class LabelTableTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    dbf::Table::create(home() + QStringLiteral("LABELS.DBF"),
                       fieldList({"CODE C10", "NAME C20", "ZIP C7", "ADDR1 C40", "ADDR2 C40", "HZIP C7",
                                  "HADDR1 C40", "HADDR2 C40", "SLM39 C1", "SLM99 C4"}));
    table.setFolder(home());
    table.setTableName(QStringLiteral("LABELS.DBF"));
    table.open();
  }
  void TearDown() override {
    table.close();
    ProgramFolderTest::TearDown();
  }

  // Rows named "성명01", "성명02" ... with codes "0001" ... unless given.
  void addRows(int count, const std::function<void(int n, AddressRow& row)>& shape = {}) {
    table.setFastMode(true);
    for (int n = 1; n <= count; ++n) {
      AddressRow row;
      row.code = QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
      row.name = QStringLiteral("성명%1").arg(n, 2, 10, QLatin1Char('0'));
      if (shape) shape(n, row);
      table.append();
      table.setText(u"CODE", row.code);
      table.setText(u"NAME", row.name);
      table.setText(u"ZIP", QStringLiteral("04524"));
      table.setText(u"ADDR1", QStringLiteral("서울시 중구 %1번지").arg(n));
      table.setText(u"ADDR2", QStringLiteral("근무처 %1층").arg(n));
      table.setText(u"HZIP", QStringLiteral("06236"));
      table.setText(u"HADDR1", QStringLiteral("서울시 강남구 %1번지").arg(n));
      table.setText(u"HADDR2", QStringLiteral("자택 %1호").arg(n));
      table.setText(u"SLM39", row.choice);
      table.setText(u"SLM99", row.mark);
      table.commit();
      table.unlockRecord();
    }
    table.setFastMode(false);
    table.goTop();
  }

  // The request of a register with one address; twoAddresses adds the
  // second. The mark filter is made as the registers make it.
  LabelRequest request(bool twoAddresses = false, const QString& mark = QStringLiteral("0412")) {
    LabelRequest r;
    r.DataSet = &table;
    r.MarkFilter = QStringLiteral("SLM99 = ") + dbf::quoteLiteral(mark);
    r.AddrChoice = QStringLiteral("SLM39");
    r.WorkZip = QStringLiteral("ZIP");
    r.WorkAddr1 = QStringLiteral("ADDR1");
    r.WorkAddr2 = QStringLiteral("ADDR2");
    r.NameField = QStringLiteral("NAME");
    r.KeyField = QStringLiteral("CODE");
    if (twoAddresses) {
      r.HomeZip = QStringLiteral("HZIP");
      r.HomeAddr1 = QStringLiteral("HADDR1");
      r.HomeAddr2 = QStringLiteral("HADDR2");
    }
    return r;
  }

  dbf::Table table;
};
