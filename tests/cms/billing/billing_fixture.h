#pragma once

#include "cms/billing/billing_tables.h"
#include "cms/billing/bills/bill_build.h"
#include "foundation/tables/period_tables.h"
#include "tests/cms/members/cms_member_fixture.h"

// A program folder that is also the data folder, with the CMS member tables
// and the billing's own tables in their layouts; on top of another CMS
// member fixture (the bank link's) when one is given.
template <class Base = CmsMemberFolderTest>
class BillingFolderTestOn : public Base {
 protected:
  using Base::dataFolder;
  using Base::peerDump;

  void SetUp() override {
    Base::SetUp();
    registerCmsBillingTables();
    for (const char* file : {"SLCMSB.DBF", "SLCMSBK.DBF"})
      dbf::Table::create(Base::dataPath(file), findTableLayout(QString::fromLatin1(file))->fields);
  }

  // Appends a row to the bill file of period ("201403"), creating it.
  static void addBill(const QString& period, const QList<std::pair<const char*, QString>>& values) {
    dbf::Table bills;
    xOpenBillM(dataFolder(), bills, true, false, period);
    bills.append();
    for (const auto& [field, value] : values) bills.setText(QString::fromLatin1(field), value);
    bills.commit();
  }

  static QString billFile(const QString& period) { return QStringLiteral("BILL/M%1.DBF").arg(period); }

  // The live rows of file as python3-dbf reads them: the trimmed texts of
  // fields (numbers as whole numbers), joined by "|".
  static QStringList liveRowsAsPeerReads(const QString& file, const QStringList& fields) {
    const QJsonDocument dump = peerDump(file.toLatin1().constData());
    QList<qsizetype> columns;
    for (const QString& field : fields) {
      qsizetype column = 0;
      while (column < dump["fields"].toArray().size() && dump["fields"][column][0] != field) ++column;
      columns.append(column);
    }
    QStringList rows;
    for (const QJsonValue& row : dump["rows"].toArray()) {
      if (row[u"deleted"].toBool()) continue;
      QStringList values;
      for (const qsizetype column : columns) {
        const QJsonValue value = row[u"values"][column];
        values.append(value.isDouble() ? QString::number(value.toInteger()) : value.toString().trimmed());
      }
      rows.append(values.join(u'|'));
    }
    return rows;
  }

  // A build context for this folder with today and the modes given.
  static BillBuildContext context(QDate today, const QString& cmsMode = QStringLiteral("1"),
                                  const QString& arrearsMode = QStringLiteral("1")) {
    return {dataFolder(), today, cmsMode, arrearsMode};
  }
};

using BillingFolderTest = BillingFolderTestOn<>;
