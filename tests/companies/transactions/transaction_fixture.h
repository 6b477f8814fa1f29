#pragma once

#include "tests/companies/company_fixture.h"
#include "foundation/tables/table_openers.h"
#include "companies/transactions/transaction_entry.h"

// The company folder with the transactions table SLLST.DBF in its layout,
// and rows written as the ledger writes them.
class TransactionFolderTest : public CompanyFolderTest {
 protected:
  void SetUp() override {
    CompanyFolderTest::SetUp();
    dbf::Table::create(dataPath("SLLST.DBF"), findTableLayout(u"SLLST.DBF")->fields);
  }

  // ledger opened as the screen opens it, in the order of tag SLLST01.
  static void openLedger(dbf::Table& ledger) {
    xOpenSLLST(dataFolder(), ledger, false, false);
    ledger.setOrder(ledger.orderOf(u"SLLST01"));
  }

  // A row of company n (owner kind kind) as stored, balance included.
  struct StoredRow {
    int company = 1;
    const char* date = "2024.03.01";
    qint64 amount = 0, deposit = 0, receivable = 0, balance = 0;
    qint64 price = 0, vat = 0, quantity = 0;
    QString item{};
    QString note{};
    const char* kind = "C";
  };
  static qint64 addTransaction(const StoredRow& row) {
    return addRow("SLLST.DBF", {{"SLLST01", number(row.company) + QString::fromLatin1(row.kind)},
                                {"SLLST02", QString::fromLatin1(row.date)},
                                {"SLLST03", row.item},
                                {"SLLST09", row.note},
                                {"SLLST04", QString::number(row.amount)},
                                {"SLLST06", QString::number(row.deposit)},
                                {"SLLST05", QString::number(row.receivable)},
                                {"SLLST07", QString::number(row.balance)},
                                {"SLLST10", QString::number(row.price)},
                                {"SLLST12", QString::number(row.vat)},
                                {"SLLST11", QString::number(row.quantity)},
                                {"SLLST08", QStringLiteral("99:99")},
                                {"SLLST13", QString::fromLatin1(row.kind)}});
  }

  // The stored balances of company n's rows in the ledger's order.
  static QList<qint64> balancesOf(int company) {
    dbf::Table ledger;
    openLedger(ledger);
    QList<qint64> balances;
    const QString key = number(company) + u'C';
    for (ledger.seek(key); !ledger.eof() && ledger.text(u"SLLST01") == key; ledger.skip())
      balances.append(transactionMoney(ledger, u"SLLST07"));
    return balances;
  }
};
