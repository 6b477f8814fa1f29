#pragma once

#include "foundation/tables/table_openers.h"
#include "platform/dbf/table.h"
#include "tax/invoices/tax_amounts.h"
#include "tax/invoices/tax_invoice_tables.h"
#include "tests/placement/ledger/ledger_fixture.h"

// A program folder that is also the data folder, with the tax-invoice
// book's two tables (SLTAX.DBF, SLTAXB.DBF) in their layouts.
class TaxFolderTest : public LedgerFolderTest {
 protected:
  void SetUp() override {
    LedgerFolderTest::SetUp();
    registerTaxTables();
    for (const char* file : {"SLTAX.DBF", "SLTAXB.DBF"})
      dbf::Table::create(dataPath(file), findTableLayout(QString::fromLatin1(file))->fields);
  }

  // Appends a header row with number (and the deleted flag when asked).
  static qint64 addDocument(const QString& number, const QList<std::pair<const char*, QString>>& more = {},
                            bool deleted = false) {
    QList<std::pair<const char*, QString>> values{{"SLTAX01", number}};
    values.append(more);
    return addRow("SLTAX.DBF", values, deleted);
  }

  // Appends an item line of document number.
  struct Line {
    QString code;
    qint64 amount = 0;
    bool gross = false;
    qint64 vat = 0;
    qint64 quantity = 1;
    qint64 price = 0;
  };
  static void addLine(const QString& number, const Line& line) {
    dbf::Table table;
    table.setTableName(dataPath("SLTAXB.DBF"));
    table.open();
    table.append();
    table.setText(u"SLTAXB01", number);
    table.setText(u"SLTAXB02", line.code);
    table.setText(u"SLTAXB04", QStringLiteral("품목") + line.code);
    table.setNumber(u"SLTAXB06", double(line.price));
    table.setNumber(u"SLTAXB07", double(line.quantity));
    table.setNumber(u"SLTAXB08", double(line.amount));
    table.setText(u"SLTAXB09", line.gross ? u"Y" : u"N");
    table.setNumber(u"SLTAXB10", double(line.vat));
    table.commit();
  }
};
