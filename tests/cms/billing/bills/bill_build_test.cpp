#include "cms/billing/bills/bill_build.h"
#include "tests/cms/billing/billing_fixture.h"
#include "tests/support/run_program.h"
#include "tests/support/program_start.h"

#include <QDir>
#include <QProcess>

namespace {

using Values = QList<std::pair<const char*, QString>>;

// One member of the build's table and what its regular bill of 2014.03 must
// read: "BCMS21|BCMS20|BCMS13|BCMS96|BCMS79|BCMS51", or "" for no bill.
struct BuildCase {
  const char* what;
  QString customer;
  Values member;  // over the defaults; empty: no member at all
  Values previous;  // the 2014.02 bill; empty: none
  Values current;   // the 2014.03 bill before the build; empty: none
  QString expected;
};

const QDate kToday(2014, 3, 15);
const QString kMonth = QStringLiteral("2014.03");

QList<BuildCase> buildCases() {
  const Values paid50k30k{{"BCMS21", "11"}, {"BCMS96", "50000"}, {"BCMS98", "30000"}};
  return {
      {"N1 is not admitted", "1", {{"SLCMS51", "1"}, {"SLCMS21", "N1"}}, {}, {}, ""},
      {"U1 is billed and held", "2", {{"SLCMS51", "1"}, {"SLCMS21", "U1"}}, {}, {}, "17|0|0|10000|계좌상태U1|1"},
      {"arrears carried with the adjustment", "3", {{"SLCMS51", "1"}, {"SLCMS21", "11"}}, paid50k30k,
       {{"BCMS21", "10"}, {"BCMS20", "1"}, {"BCMS51", "1"}, {"BCMS07", "10000"}, {"BCMS97", "5000"}}, "10|1|20000|35000||1"},
      {"no arrears into a stopped bill", "4", {{"SLCMS51", "2"}, {"SLCMS61", "2"}}, paid50k30k,
       {{"BCMS21", "16"}, {"BCMS20", "0"}, {"BCMS51", "2"}, {"BCMS07", "10000"}}, "16|0|0|0|등록회원아님(2)|2"},
      {"a stopped bill taken back gets its arrears", "14", {{"SLCMS51", "1"}, {"SLCMS21", "11"}}, paid50k30k,
       {{"BCMS21", "16"}, {"BCMS20", "0"}, {"BCMS51", "1"}, {"BCMS07", "10000"}}, "10|1|20000|30000||1"},
      {"first month: no arrears, included", "5", {{"SLCMS51", "1"}, {"SLCMS21", "11"}, {"SLCMS31", "2014.03"}},
       paid50k30k, {{"BCMS21", "15"}, {"BCMS20", "0"}, {"BCMS51", "1"}, {"BCMS07", "10000"}}, "10|1|0|10000||1"},
      {"previous bill submitted: 19", "6", {{"SLCMS51", "1"}, {"SLCMS21", "11"}},
       {{"BCMS21", "13"}, {"BCMS96", "10000"}}, {}, "19|1|10000|20000||1"},
      {"previous bill no longer submitted: back to 10", "7", {{"SLCMS51", "1"}, {"SLCMS21", "11"}},
       {{"BCMS21", "12"}, {"BCMS96", "10000"}, {"BCMS98", "10000"}},
       {{"BCMS21", "19"}, {"BCMS20", "1"}, {"BCMS51", "1"}, {"BCMS07", "10000"}}, "10|1|0|10000||1"},
      {"method 2 to 3: stopped, then taken over", "8", {{"SLCMS51", "3"}, {"SLCMS71", "1"}}, {},
       {{"BCMS21", "10"}, {"BCMS20", "1"}, {"BCMS51", "2"}, {"BCMS07", "10000"}}, "10|1|0|10000|수납방식3|3"},
      {"method 3 to 2: moved without a stop", "9", {{"SLCMS51", "2"}, {"SLCMS61", "1"}}, {},
       {{"BCMS21", "10"}, {"BCMS20", "1"}, {"BCMS51", "3"}, {"BCMS07", "10000"}}, "10|1|0|10000||2"},
      {"blank last month", "10", {{"SLCMS51", "4"}, {"SLCMS81", "1"}, {"SLCMS32", ""}}, {}, {},
       "10|0|0|10000|출금만기|4"},
      {"over the cap", "11",
       {{"SLCMS51", "3"}, {"SLCMS71", "1"}, {"SLCMS07", "20000"}, {"SLCMS15", "100000"}, {"SLCMS16", "90000"}}, {},
       {}, "10|0|0|20000|출금만기|3"},
      {"virtual account not registered", "12", {{"SLCMS51", "2"}, {"SLCMS61", "2"}}, {}, {},
       "16|0|0|0|등록회원아님(2)|2"},
      {"a deleted extra withdrawal stays deleted in the first month", "15",
       {{"SLCMS51", "1"}, {"SLCMS21", "11"}, {"SLCMS31", "2014.03"}}, {},
       {{"BCMS21", "99"}, {"BCMS20", "1"}, {"BCMS51", "1"}, {"BCMS07", "10000"}}, "99|1|0|10000||1"},
      {"a bill without a member", "13", {}, {}, {{"BCMS21", "10"}, {"BCMS20", "1"}, {"BCMS51", "4"}},
       "16|0|0|0|수납방식9|4"},
  };
}

class BillBuildTest : public BillingFolderTest {
 protected:
  // A member with the defaults of the cases, overridden by values.
  static void addCaseMember(const QString& customer, const Values& values) {
    Values all{{"SLCMS02", "P" + customer}, {"SLCMS06", "10"},          {"SLCMS07", "10000"},
               {"SLCMS31", "2013.01"},      {"SLCMS32", "2099.12"},     {"SLCMS91", "U" + customer},
               {"SLCMS23", "0"}};
    all.append(values);
    addMember(customer, all);
  }

  static void addCase(const BuildCase& c) {
    if (!c.member.isEmpty()) addCaseMember(c.customer, c.member);
    const QString key = xPadLeft(c.customer, 10);
    if (!c.previous.isEmpty()) addBill(QStringLiteral("201402"), Values{{"BCMS01", key}} + c.previous);
    if (!c.current.isEmpty())
      addBill(QStringLiteral("201403"), Values{{"BCMS01", key}, {"BCMS31", "2013.01"}} + c.current);
  }

  static void buildMonth(const BillBuildContext& context) {
    for (const char* method : {"1", "2", "3", "4"}) BuildTab(context, QString::fromLatin1(method), kMonth);
  }

  // The regular bills of 2014.03 by customer, as the peer reads them.
  static QMap<QString, QStringList> regularBills() {
    QMap<QString, QStringList> bills;
    for (const QString& row : liveRowsAsPeerReads(
             billFile(QStringLiteral("201403")),
             {"BCMS01", "BCMS32", "BCMS21", "BCMS20", "BCMS13", "BCMS96", "BCMS79", "BCMS51"}))
      if (row.section(u'|', 1, 1).isEmpty()) bills[row.section(u'|', 0, 0)].append(row.section(u'|', 2));
    return bills;
  }

  static QStringList filesOfTheBuild() {
    QStringList files{dataPath("SLCMS.DBF")};
    for (const QFileInfo& file : QDir(dataFolder() + QStringLiteral("/BILL")).entryInfoList(QDir::Files))
      files.append(file.filePath());
    return files;
  }

  // Every file of the data folder and its bill folder, tables and indexes.
  static QMap<QString, QByteArray> folderBytes() {
    QMap<QString, QByteArray> bytes;
    for (const QString& folder : {dataFolder(), dataFolder() + QStringLiteral("/BILL")})
      for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) bytes[file.filePath()] = bytesOf(file.filePath());
    return bytes;
  }
  static void putBack(const QMap<QString, QByteArray>& bytes) {
    for (const QString& folder : {dataFolder(), dataFolder() + QStringLiteral("/BILL")})
      for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) QFile::remove(file.filePath());
    for (auto it = bytes.cbegin(); it != bytes.cend(); ++it) {
      QFile file(it.key());
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      ASSERT_EQ(file.write(it.value()), it.value().size());
    }
  }

  // Every row of the month as the peer reads it (the build's start time
  // aside), and the members' arrears.
  static QStringList monthAndArrears() {
    return liveRowsAsPeerReads(billFile(QStringLiteral("201403")),
                               {"BCMS01", "BCMS02", "BCMS06", "BCMS07", "BCMS13", "BCMS20", "BCMS21", "BCMS31",
                                "BCMS32", "BCMS51", "BCMS52", "BCMS79", "BCMS91", "BCMS96", "BCMS97", "BCMS98"}) +
           liveRowsAsPeerReads(QStringLiteral("SLCMS.DBF"), {"SLCMS01", "SLCMS13"});
  }

  // Builds the month in another process that ends at point as if killed;
  // its exit code.
  int buildKilledAt(const char* point) {
    const QString go = root() + QStringLiteral("/go");
    QFile::remove(go);
    QProcess worker;
    worker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PLACEON_STOP_AT"), QString::fromLatin1(point));
    worker.setProcessEnvironment(environment);
    worker.start(QStringLiteral(BILL_BUILD_WORKER_PATH), {dataFolder(), kMonth, go});
    EXPECT_EQ(readyLineOf(worker, "the bill build worker"), "ready");
    writeFile(go, QString());
    EXPECT_TRUE(finishedProgram(worker));
    return worker.exitCode();
  }
};

TEST_F(BillBuildTest, EachRuleOfTheBuildAsTheBillShowsIt) {
  for (const BuildCase& c : buildCases()) addCase(c);
  buildMonth(context(kToday));

  const QMap<QString, QStringList> bills = regularBills();
  for (const BuildCase& c : buildCases()) {
    const QStringList found = bills.value(c.customer);
    if (c.expected.isEmpty())
      EXPECT_TRUE(found.isEmpty()) << c.what << ": " << found.join(u',').toStdString();
    else
      EXPECT_EQ(found.join(u',').toStdString(), c.expected.toStdString()) << c.what;
  }
  // The current month writes the member's arrears (MStat "1": the arrears),
  // none for a stopped bill.
  const QStringList arrears = liveRowsAsPeerReads(QStringLiteral("SLCMS.DBF"), {"SLCMS01", "SLCMS13"});
  EXPECT_TRUE(arrears.contains("3|20000"));
  EXPECT_TRUE(arrears.contains("4|0"));
  EXPECT_TRUE(arrears.contains("14|20000"));
}

TEST_F(BillBuildTest, BuildingAgainChangesNoByte) {
  for (const BuildCase& c : buildCases()) addCase(c);
  buildMonth(context(kToday));
  QMap<QString, QByteArray> before;
  for (const QString& file : filesOfTheBuild()) before[file] = bytesOf(file);

  buildMonth(context(kToday));
  for (const QString& file : filesOfTheBuild()) EXPECT_EQ(bytesOf(file), before.value(file)) << file.toStdString();
}

// A build stopped between appending a bill and writing it left a blank row:
// the next build drops it and bills every member once.
TEST_F(BillBuildTest, ABlankRowAStoppedBuildLeftIsDroppedAndEveryMemberBilledOnce) {
  for (const BuildCase& c : buildCases()) addCase(c);
  addBill(QStringLiteral("201403"), {});
  buildMonth(context(kToday));
  const QStringList customers = liveRowsAsPeerReads(billFile(QStringLiteral("201403")), {"BCMS01"});
  EXPECT_FALSE(customers.contains(QString())) << customers.join(u',').toStdString();
  for (const QStringList& bills : regularBills()) EXPECT_EQ(bills.size(), 1);
}

// A build killed part-way (between a bill's append and its first write,
// after it appended a bill, after it wrote the first of its rows) and then
// built again leaves the month and the members as a
// build never interrupted does: no partial row, no blank one, no bill twice.
TEST_F(BillBuildTest, ABuildKilledPartWayIsCompletedByTheNextAsIfItNeverBegan) {
  for (const BuildCase& c : buildCases()) addCase(c);
  const QMap<QString, QByteArray> before = folderBytes();
  buildMonth(context(kToday));
  const QStringList uninterrupted = monthAndArrears();
  for (const char* point : {"BILL.build.blank", "BILL.build.appended", "BILL.build.written"}) {
    SCOPED_TRACE(point);
    putBack(before);
    EXPECT_EQ(buildKilledAt(point), 9);
    buildMonth(context(kToday));
    EXPECT_EQ(monthAndArrears(), uninterrupted);
  }
}

TEST_F(BillBuildTest, OutsideOnLineModeOnlyApprovedAccountsAreBilled) {
  for (const auto& [customer, state] : {std::pair{"21", "N1"}, std::pair{"22", "U1"}, std::pair{"23", "11"}})
    addCaseMember(QString::fromLatin1(customer), {{"SLCMS51", "1"}, {"SLCMS21", QString::fromLatin1(state)}});
  buildMonth(context(kToday, QStringLiteral("2")));
  EXPECT_EQ(regularBills().keys(), QStringList{"23"});
}

TEST_F(BillBuildTest, PastMonthsKeepTheirAmountAndMemberArrearsFollowTheMode) {
  addCaseMember(QStringLiteral("31"), {{"SLCMS51", "4"}, {"SLCMS81", "1"}, {"SLCMS07", "15000"}});
  addBill(QStringLiteral("201403"), {{"BCMS01", xPadLeft(u"31", 10)}, {"BCMS21", "10"}, {"BCMS20", "1"}, {"BCMS51", "4"},
                                     {"BCMS07", "10000"}, {"BCMS31", "2013.01"}});
  // Shown month 2014.03 in April: a past month.
  buildMonth(context(QDate(2014, 4, 2), QStringLiteral("1"), QStringLiteral("2")));
  EXPECT_EQ(regularBills().value("31"), QStringList{"10|1|0|10000||4"});
  EXPECT_TRUE(liveRowsAsPeerReads(QStringLiteral("SLCMS.DBF"), {"SLCMS01", "SLCMS13"}).contains("31|"));

  // In its own month the amount follows the member, and MStat "2" counts
  // the due into the member's arrears.
  buildMonth(context(kToday, QStringLiteral("1"), QStringLiteral("2")));
  EXPECT_EQ(regularBills().value("31"), QStringList{"10|1|0|15000||4"});
  EXPECT_TRUE(liveRowsAsPeerReads(QStringLiteral("SLCMS.DBF"), {"SLCMS01", "SLCMS13"}).contains("31|15000"));
}

}  // namespace
