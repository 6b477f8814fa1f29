#include "cms/members/records/payer_numbers.h"

#include "cms/members/records/bank_registrations.h"
#include "foundation/journal/document_marks.h"
#include "foundation/journal/request_journal.h"
#include "foundation/tables/table_openers.h"
#include "platform/dbf/table.h"
#include "tests/cms/members/cms_member_fixture.h"
#include "tests/support/run_program.h"

#include <QProcess>

namespace {

using namespace Qt::StringLiterals;

class PayerNumbersTest : public CmsMemberFolderTest {
 protected:
  // Takes a number by rule for a new member "NEW"; returns it, or
  // "refused: " and the refusal.
  static QString take(const PayerNumberRule& rule) {
    dbf::Table members;
    xOpenSLCMS(dataFolder(), members, true, false);
    const PayerNumberResult taken = takePayerNumber(members, rule, [](dbf::Table& table, const QString& number) {
      table.append();
      table.setText(u"SLCMS01", QStringLiteral("       NEW"));
      table.setText(u"SLCMS02", number);
      table.commit();
    });
    EXPECT_FALSE(members.isRecordLocked());
    EXPECT_EQ(members.orderTagName(), u"SLCMS01");  // the opener's order is back
    return taken.ok() ? taken.number : QStringLiteral("refused: ") + taken.refusal;
  }

  static void emptyMembers() {
    QFile::remove(dataPath("SLCMS.DBF"));
    QFile::remove(dataPath("SLCMS.NSX"));
    dbf::Table::create(dataPath("SLCMS.DBF"), findTableLayout(u"SLCMS.DBF")->fields);
  }
};

// The bank knows a member by its number after the member is gone from the
// table (the member table replaced by an import, packed): the number is
// never handed out again, by either rule, while other kinds go on as they
// were.
TEST_F(PayerNumbersTest, ANumberHandedOutIsNotHandedOutAgainOnceItsMemberIsGone) {
  const QString t = today("yyMMdd");
  for (const bool daily : {true, false}) {
    SCOPED_TRACE(daily ? "daily" : "member screen");
    const PayerNumberRule rule = daily ? dailyPayerNumberRule(QDate::currentDate()) : sequentialPayerNumberRule();
    emptyMembers();
    const QString first = take(rule);
    emptyMembers();
    const QString second = take(rule);
    EXPECT_EQ(first, daily ? t + u"-0001"_s : u"00000000001"_s);
    EXPECT_EQ(second, daily ? t + u"-0002"_s : u"00000000002"_s);
  }
  emptyMembers();
  EXPECT_EQ(take(dailyPayerNumberRule(QDate::currentDate().addDays(1))),
            QDate::currentDate().addDays(1).toString(u"yyMMdd"_s) + u"-0001"_s);
}

// A number typed for a member moves no mark: a typed number high in its
// kind's range leaves every number below it free to be typed for another
// member, and once the members are replaced the rules hand out numbers in
// order from where they stood, never from above the typed one.
TEST_F(PayerNumbersTest, ATypedNumberMovesNoMarkAndTheNumbersBelowItStayFree) {
  const QString t = today("yyMMdd");
  const struct {
    const char* what;
    QString typed, lowerTyped;
    bool daily;
    QStringList handedOut;  // "T" stands for today's "YYMMDD"
  } cases[] = {
      {"digits alone", u"98888888888"_s, u"00000000005"_s, false, {u"00000000001"_s, u"00000000002"_s}},
      {"daily form", u"T-9990"_s, u"T-5000"_s, true, {u"T-0001"_s, u"T-0002"_s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    emptyMembers();
    QFile::remove(dataPath("LOG/SLNUMBER.INI"));
    const QString typed = QString(c.typed).replace(u'T', t), lower = QString(c.lowerTyped).replace(u'T', t);
    for (const auto& [number, customer] : {std::pair{typed, u"     TYPED"_s}, std::pair{lower, u"     LOWER"_s}}) {
      // As an import holds a typed number before it keeps it.
      HandedOutPayerNumbers handedOut(dataFolder());
      EXPECT_EQ(handedOut.reaching(number), QString());
      EXPECT_EQ(handedOut.registeredFor(number), QStringList());
      dbf::Table members;
      xOpenSLCMS(dataFolder(), members, true, false);
      const PayerNumberResult kept =
          keepPayerNumber(members, number, customer, [&customer](dbf::Table& table, const QString& given) {
            table.append();
            table.setText(u"SLCMS01", customer);
            table.setText(u"SLCMS02", given);
            table.commit();
          });
      ASSERT_TRUE(kept.ok()) << kept.refusal.toStdString();
    }
    emptyMembers();  // the members replaced by an import that leaves both out
    const PayerNumberRule rule = c.daily ? dailyPayerNumberRule(QDate::currentDate()) : sequentialPayerNumberRule();
    for (const QString& expected : c.handedOut) EXPECT_EQ(take(rule), QString(expected).replace(u'T', t));
  }
}

// A number a bank registration went out under (the request journal keeps
// it) is never handed out again once every member row that held it is gone,
// by either rule, and names the member it was registered for; a registered
// number high in its range moves nothing else.
TEST_F(PayerNumbersTest, ANumberRegisteredAtTheBankIsNeverHandedOutAgainOnceItsMemberIsGone) {
  const QString t = today("yyMMdd");
  const struct {
    const char* what;
    QStringList registered;  // "T" stands for today's "YYMMDD"
    bool daily;
    QString given;
  } cases[] = {
      {"member screen", {u"00000000001"_s, u"00000000002"_s}, false, u"00000000003"_s},
      {"daily", {u"T-0001"_s, u"T-0003"_s}, true, u"T-0002"_s},
      {"a registered number high in its range", {u"98888888888"_s}, false, u"00000000001"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    emptyMembers();
    QFile::remove(dataPath("LOG/SLNUMBER.INI"));
    for (const char* file : {"SLREQ.DBF", "SLREQ.NSX", "SLREQ.CHK"}) QFile::remove(dataPath(file));
    {
      RequestJournal journal(dataFolder(), RequestJournal::Check::None);
      int n = 0;
      for (const QString& number : c.registered) {
        const QString payer = QString(number).replace(u'T', t);
        const QString customer = QString::number(++n);
        journal.open({QString::fromUtf16(kBankService), memberDocument(customer), QString::fromUtf16(kBankRegisterKind),
                      BankRequestKey{u"2026.01.05"_s, payer, u"N"_s, n}.text(), 0});
      }
    }
    EXPECT_EQ(take(c.daily ? dailyPayerNumberRule(QDate::currentDate()) : sequentialPayerNumberRule()),
              QString(c.given).replace(u'T', t));
    EXPECT_EQ(HandedOutPayerNumbers(dataFolder()).registeredFor(QString(c.registered.first()).replace(u'T', t)),
              QStringList{u"1"_s});
  }
}

struct PayerCase {
  const char* what;
  QStringList stored;  // payer numbers of the members; "-" before one marks its row deleted
  bool daily;          // the state dialog's rule, else the member screen's
  QString given;       // "T" stands for today's "YYMMDD"
};

TEST_F(PayerNumbersTest, EachRuleGivesTheFirstFreeNumberAndRefusesWhenNoneFits) {
  const QString t = today("yyMMdd");
  const QList<PayerCase> cases = {
      {"empty table, daily", {}, true, "T-0001"},
      {"0001 and 0002 taken", {"T-0001", "T-0002"}, true, "T-0003"},
      {"a deleted member's number stays used", {"-T-0001"}, true, "T-0002"},
      {"a gap is filled", {"T-0002"}, true, "T-0001"},
      {"yesterday's numbers do not count", {"000101-0001"}, true, "T-0001"},
      {"empty table, member screen", {}, false, "00000000001"},
      {"eleven zeros read as none", {"00000000000"}, false, "00000000001"},
      {"counted on from the greatest", {"00000000007", "00000000003"}, false, "00000000008"},
      {"blank numbers are none", {"", ""}, false, "00000000001"},
      {"no successor fits", {"99999999999"}, false, "refused"},
  };
  for (const PayerCase& c : cases) {
    SCOPED_TRACE(c.what);
    emptyMembers();
    QFile::remove(dataPath("LOG/SLNUMBER.INI"));
    int n = 0;
    for (QString number : c.stored) {
      const bool deleted = number.startsWith(u'-');
      number = number.mid(deleted ? 1 : 0).replace(u'T', t);
      addMember(QString::number(++n), {{"SLCMS02", number}}, deleted);
    }
    const QString given = take(c.daily ? dailyPayerNumberRule(QDate::currentDate()) : sequentialPayerNumberRule());
    const QString expected = QString(c.given).replace(u'T', t);
    if (expected == u"refused") {
      EXPECT_TRUE(given.startsWith(u"refused: 납부자번호가 11자리를 넘어")) << given.toStdString();
      EXPECT_EQ(memberAsPeerReads(QStringLiteral("NEW"), {QStringLiteral("SLCMS02")}), QString());
    } else {
      EXPECT_EQ(given, expected);
      EXPECT_EQ(memberAsPeerReads(QStringLiteral("NEW"), {QStringLiteral("SLCMS02")}), expected);
    }
  }
}

TEST_F(PayerNumbersTest, AFullDayIsRefusedAndNothingIsWritten) {
  const QString t = today("yyMMdd");
  {
    dbf::Table members;
    xOpenSLCMS(dataFolder(), members, true, false);
    members.setFastMode(true);
    for (int n = 1; n <= 9999; ++n) {
      members.append();
      members.setText(u"SLCMS01", xPadLeft(QString::number(n), 10));
      members.setText(u"SLCMS02", t + u'-' + xIntToStrPad(n, 4, u'0'));
      members.commit();
      members.unlockRecord();
    }
    members.setFastMode(false);
  }
  const QString given = take(dailyPayerNumberRule(QDate::currentDate()));
  EXPECT_TRUE(given.startsWith(u"refused: 오늘 만들 수 있는 납부자번호 9999개를 모두 사용했습니다.")) << given.toStdString();
  dbf::Table members;
  xOpenSLCMS(dataFolder(), members, false, false);
  EXPECT_EQ(members.recordCount(), 9999);
}

TEST_F(PayerNumbersTest, TwoProcessesTakingNumbersAtOnceNeverShareOne) {
  constexpr int kEach = 30;
  {
    dbf::Table members;
    xOpenSLCMS(dataFolder(), members, true, false);  // builds the index before the workers share it
  }
  QList<QProcess*> workers;
  for (const QString& name : {QStringLiteral("A"), QStringLiteral("B")}) {
    auto* worker = new QProcess;
    worker->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    worker->start(QStringLiteral(PAYER_NUMBER_WORKER_PATH), {dataFolder(), name, QString::number(kEach)});
    workers.append(worker);
  }
  QStringList answered;
  for (QProcess* worker : workers) {
    ASSERT_TRUE(finishedProgram(*worker));
    const QStringList lines = QString::fromUtf8(worker->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), kEach + 1) << lines.join(u' ').toStdString();
    EXPECT_EQ(lines.last(), u"done");
    answered += lines.mid(0, kEach);
    delete worker;
  }
  QStringList expected;
  for (int n = 1; n <= 2 * kEach; ++n) expected.append(today("yyMMdd") + u'-' + xIntToStrPad(n, 4, u'0'));
  answered.sort();
  EXPECT_EQ(answered, expected);

  // Every member holds the number it was answered, as another reader sees it.
  QStringList stored = rowsAsPeerReads("SLCMS.DBF", "SLCMS02");
  stored.sort();
  QStringList live;
  for (const QString& number : expected) live.append(u'+' + number);
  EXPECT_EQ(stored, live);
}

}  // namespace
