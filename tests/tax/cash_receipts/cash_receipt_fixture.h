#pragma once

#include "foundation/audit/audit_log.h"
#include "foundation/tables/table_openers.h"
#include "platform/dbf/table.h"
#include "tax/cash_receipts/cash_receipt_approval.h"
#include "tax/cash_receipts/cash_receipt_send_run.h"
#include "tax/cash_receipts/cash_receipt_tables.h"
#include "tests/support/sent_codes.h"
#include "tests/placement/ledger/ledger_fixture.h"

// A program folder that is also the data folder, with the cash-receipt book
// SLECASH.DBF in its layout and an empty audit log.
class CashReceiptFolderTest : public LedgerFolderTest {
 protected:
  void SetUp() override {
    LedgerFolderTest::SetUp();
    registerCashReceiptTables();
    dbf::Table::create(dataPath("SLECASH.DBF"), findTableLayout(u"SLECASH.DBF")->fields);
    dbf::Table::create(dataPath("SLEVENT.DBF"), auditLogLayout().fields);
  }

  // Appends a row with receipt number and the further values (amounts as
  // their digits); deleted when asked. Returns its record number.
  static qint64 addReceipt(const QString& number, const QList<std::pair<const char*, QString>>& more = {},
                           bool deleted = false) {
    dbf::Table table;
    table.setTableName(dataPath("SLECASH.DBF"));
    table.open();
    table.append();
    table.setText(u"SLEC18", number);
    for (const auto& [field, value] : more) {
      const QString name = QString::fromLatin1(field);
      if (QStringList{"SLEC06", "SLEC07", "SLEC08", "SLEC09"}.contains(name))
        table.setNumber(name, value.toDouble());
      else
        table.setText(name, value);
    }
    table.commit();
    if (deleted) table.deleteRecord();
    return table.recNo();
  }

  // The rows of SLECASH.DBF as python3-dbf reads them: "-" for a deleted
  // row, "+" for a live one, then the fields' values joined by "|" (texts
  // trimmed, amounts as whole numbers).
  static QStringList receiptsAsPeerReads(const QStringList& fields) {
    const QJsonDocument dump = peerDump("SLECASH.DBF");
    QList<qsizetype> columns;
    for (const QString& field : fields) {
      qsizetype column = 0;
      while (column < dump["fields"].toArray().size() && dump["fields"][column][0] != field) ++column;
      columns.append(column);
    }
    QStringList rows;
    for (const QJsonValue& row : dump["rows"].toArray()) {
      QStringList values;
      for (const qsizetype column : columns) {
        const QJsonValue value = row[u"values"][column];
        values.append(value.isDouble() ? QString::number(value.toInteger()) : value.toString().trimmed());
      }
      rows.append((row[u"deleted"].toBool() ? u'-' : u'+') + withoutSentCode(values.join(u'|')));
    }
    return rows;
  }

  static void openBook(dbf::Table& book) { xOpenSLECASH(dataFolder(), book, true, false); }

  // Sends every receipt waiting in the book, as the send screen does.
  static CashReceiptSendCounts sendAll() {
    dbf::Table list;
    openBook(list);
    list.setOrder(1);
    list.setFilter(cashReceiptSendFilter(QString(), 0));
    CashReceiptApprovalLink link(dataFolder());
    return runCashReceiptSend(list, link);
  }
};
