#pragma once

#include "cms/billing/billing_tables.h"
#include "foundation/tables/period_tables.h"
#include "tests/cms/members/link/bank_link_fixture.h"
#include "tests/cms/members/link/virtual_service_script.h"

// A CMS data folder with the billing's tables, the notice log, a bank that
// issues virtual accounts and three virtual-account members (customers 1
// to 3, unique ids U1 to U3), beside the scripted bank-network peer.
class DepositFolderTest : public BankLinkTest {
 protected:
  void SetUp() override {
    BankLinkTest::SetUp();
    registerCmsBillingTables();
    for (const char* file : {"SLCMSBK.DBF", "SLTRANS.DBF"})
      dbf::Table::create(dataPath(file), findTableLayout(QString::fromLatin1(file))->fields);
    addRow("SLCMSBK.DBF", {{"CMSBK01", "11"}, {"CMSBK02", "농협"}, {"CMSBK12", "1"}});
    const QList<std::tuple<const char*, const char*, const char*, const char*>> members{
        {"1", "U1", "홍길동", "01012345678"}, {"2", "U2", "김철수", "019123456"}, {"3", "U3", "이영희", "01087654321"}};
    for (const auto& [customer, id, name, mobile] : members)
      addMember(QString::fromLatin1(customer), {{"SLCMS02", QStringLiteral("P") + QString::fromLatin1(customer)},
                                                {"SLCMS03", QString::fromUtf8(name)},
                                                {"SLCMS06", QStringLiteral("25")},
                                                {"SLCMS51", QStringLiteral("2")},
                                                {"SLCMS52", QString::fromUtf8(name)},
                                                {"SLCMS53", QString::fromLatin1(mobile)},
                                                {"SLCMS91", QString::fromLatin1(id)}});
  }

  // A regular bill of customer in period ("yyyymm") in state with due.
  static void addBill(const QString& period, const char* customer, const char* state, int due) {
    dbf::Table bills;
    xOpenBillM(dataFolder(), bills, true, false, period);
    bills.append();
    bills.setText(u"BCMS01", xPadLeft(QString::fromLatin1(customer), 10));
    bills.setText(u"BCMS21", QString::fromLatin1(state));
    bills.setText(u"BCMS51", QStringLiteral("2"));
    bills.setNumber(u"BCMS96", due);
    bills.commit();
  }

  // A deposit line of the service for member id, dated date ("yyyymmdd").
  static QString deposit(const char* id, int amount, const char* sequence, const char* date,
                         const char* kind = "D") {
    return virtual_service::depositLine(QString::fromLatin1(id), QString::fromLatin1(kind), QString::fromLatin1(date),
                                        QStringLiteral("11"), QStringLiteral("79012345678901"), amount,
                                        xPadRight(QString::fromLatin1(sequence), 10),
                                        QStringLiteral("입금자"));
  }

  // One dialogue of the service listing lines.
  static QJsonArray listing(const QStringList& lines) {
    QJsonArray steps = virtual_service::accepted();
    for (const QString& line : lines) steps.append(virtual_service::send(line));
    steps.append(virtual_service::send(virtual_service::endLine()));
    return steps;
  }

  static QString thisPeriod(const char* format) { return QDate::currentDate().toString(QString::fromLatin1(format)); }
};
