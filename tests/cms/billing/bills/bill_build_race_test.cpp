/*
 * Runs two bill_build_worker processes over one data folder at the same time and checks that 400
 * members end with one regular bill each. The parent fills the member table and creates the month
 * files first, starts both workers, waits for each "ready" and only then writes the go file they
 * poll for. The outcome is counted from the rows as the outside dbf reader sees them.
 */
#include "cms/billing/bills/bill_build.h"
#include "foundation/tables/table_openers.h"
#include "tests/cms/billing/billing_fixture.h"
#include "tests/support/run_program.h"
#include "tests/support/program_start.h"

#include <QProcess>

namespace {

using BillBuildRaceTest = BillingFolderTest;

TEST_F(BillBuildRaceTest, TwoPcsBuildingOneMonthLeaveOneRegularBillPerMember) {
  constexpr int kMembers = 400;
  {
    dbf::Table members;
    xOpenSLCMS(dataFolder(), members, true, false);
    members.setFastMode(true);
    for (int n = 1; n <= kMembers; ++n) {
      members.append();
      members.setText(u"SLCMS01", xPadLeft(QString::number(n), 10));
      // Odd numbers pay by method 4 and even ones by method 2, so two of the worker's four passes
      // have 200 members each to bill.
      members.setText(u"SLCMS51", n % 2 ? u"4" : u"2");
      members.setText(u"SLCMS81", u"1");
      members.setText(u"SLCMS61", u"1");
      members.setNumber(u"SLCMS07", 1000);
      members.setText(u"SLCMS32", u"2099.12");
    }
    members.setFastMode(false);
  }
  // The month's files exist before the two start, as after any first show.
  dbf::Table bills;
  xOpenBillM(dataFolder(), bills, true, false, QStringLiteral("201403"));
  xOpenBillM(dataFolder(), bills, true, false, QStringLiteral("201402"));
  bills.close();

  const QString go = root() + QStringLiteral("/go");
  QList<QProcess*> workers;
  for (int i = 0; i < 2; ++i) {
    auto* worker = new QProcess;
    worker->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    worker->start(QStringLiteral(BILL_BUILD_WORKER_PATH), {dataFolder(), QStringLiteral("2014.03"), go});
    workers.append(worker);
  }
  // Both start building at the same moment.
  for (QProcess* worker : workers) {
    ASSERT_EQ(readyLineOf(*worker, "a bill build worker"), "ready");
  }
  // The workers look only for the file's existence, so it can be empty.
  writeFile(go, QString());
  for (QProcess* worker : workers) {
    ASSERT_TRUE(finishedProgram(*worker));
    EXPECT_EQ(QString::fromUtf8(worker->readAllStandardOutput()).trimmed(), "done");
    delete worker;
  }

  // A row ending in the separator has a blank BCMS32 and counts as a regular bill. The size
  // catches members left out, the loop members billed twice.
  QMap<QString, int> regular;
  for (const QString& row : liveRowsAsPeerReads(billFile(QStringLiteral("201403")), {"BCMS01", "BCMS32"}))
    if (row.endsWith(u'|')) ++regular[row.section(u'|', 0, 0)];
  EXPECT_EQ(regular.size(), kMembers);
  for (auto it = regular.cbegin(); it != regular.cend(); ++it) EXPECT_EQ(it.value(), 1) << it.key().toStdString();
}

}  // namespace
