// The register's jobs over many members: the bulk virtual-account issue and
// cancel and the verification against the stand-in of the bank network,
// the paid-total recomputation, the duplicate check and the customer-data
// refresh; tables read back through python3-dbf.
#include "cms/members/link/virtual_account_client.h"
#include "cms/members/register/member_table_jobs.h"
#include "cms/members/register/virtual_account_jobs.h"
#include "platform/secret/secret_store.h"
#include "platform/text/cp949.h"
#include "tests/cms/members/link/bank_link_fixture.h"
#include "tests/cms/members/link/virtual_service_script.h"

using namespace virtual_service;
using namespace Qt::StringLiterals;

namespace {

// Handed to the jobs as the current day, so the dates they write can be compared with a fixed
// "2024.05.20".
const QDate kRegisterJobsToday(2024, 5, 20);

class RegisterJobsTest : public BankLinkTest {
 protected:
  void SetUp() override {
    BankLinkTest::SetUp();
    // Points the session bus at a socket that does not exist, so nothing in the test process talks
    // to the desktop it runs on. It is set before the store below is used.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    setNh({{"UserID", u"OFFICE7"_s}});
    SecretStore(home() + u"LOG"_s).setValue(u"CmsPassword"_s, u"pw123"_s);
    // The order matters: the first entry, "11 농협", is what chooseIssueBank falls back on.
    pool = {{u"11"_s, u"농협"_s}, {u"04"_s, u"국민은행"_s}};
  }

  // Gives a client that has been through Init(). Callers start the peer or change the port before
  // calling it.
  TVirtComm client() {
    TVirtComm comm(notifier());
    comm.Init();
    return comm;
  }

  // The peer's side of one successful issue: the accepted opening, one account line and the end
  // line. The bank goes out as a bare code, and the job adds the name if it knows it.
  static QJsonArray issued(const QString& bank, const QString& holder, const QString& account) {
    QJsonArray steps = accepted();
    steps.append(send(accountLine(bank, holder, account)));
    steps.append(send(endLine()));
    return steps;
  }

  // In these tests SLCMS61 is "1" after an issue and "2" after a cancel. SLCMS62 takes the day,
  // SLCMS63 to SLCMS65 the bank, account and holder, and SLCMS79 the note, which also receives a
  // refusal.
  static QStringList virtualFields() {
    return rowsAsPeerReads("SLCMS.DBF", QStringList{"SLCMS01", "SLCMS61", "SLCMS62", "SLCMS63", "SLCMS64", "SLCMS65",
                                                     "SLCMS79"});
  }
  // SLCMSP04 tells the events apart: "21" is written for an issue and "22" for a cancel.
  static QStringList events() {
    return rowsAsPeerReads("SLCMSP.DBF", QStringList{"SLCMSP01", "SLCMSP04", "SLCMSP11", "SLCMSP12", "SLCMSP13"});
  }

  QList<VirtualBank> pool;
};

TEST_F(RegisterJobsTest, TheIssueBankFollowsTheSettingsAndThePool) {
  // The two ways an own bank can fail differ. A blank one gives way to the default bank, but one
  // outside the pool goes straight to the pool's first, even though the default 04 is in the pool.
  const struct {
    bool own, base;
    QString baseBank, memberBank, chosen;
  } cases[] = {
      {false, false, u"04 국민은행"_s, u"04 국민은행"_s, u"11 농협"_s},  // neither option
      {false, true, u"04 국민은행"_s, u"20 우리은행"_s, u"04 국민은행"_s},
      {false, true, u"20 우리은행"_s, u""_s, u"11 농협"_s},            // the default is no pool bank
      {true, false, u""_s, u"04 국민은행"_s, u"04 국민은행"_s},
      {true, true, u"04 국민은행"_s, u""_s, u"04 국민은행"_s},          // no own bank: the default
      {true, true, u"04 국민은행"_s, u"20 우리은행"_s, u"11 농협"_s},   // own bank outside the pool
  };
  for (const auto& c : cases) {
    VirtualIssueSettings settings;
    settings.ownBank = c.own;
    settings.baseBank = c.base;
    settings.base = c.baseBank;
    EXPECT_EQ(chooseIssueBank(settings, c.memberBank, pool), c.chosen) << c.memberBank.toStdString();
  }
  // An empty pool still gives a bank, not an empty text.
  EXPECT_EQ(chooseIssueBank({}, u"11 농협"_s, {}), u"11 농협");
}

TEST_F(RegisterJobsTest, SettingsAreReadWithTheBillingSidesSpelling) {
  // Read before anything is set, so these two checks cover the defaults.
  EXPECT_FALSE(readVirtualIssueSettings().ownBank);
  EXPECT_EQ(readVirtualIssueSettings().base, u"11 농협");
  // The default bank is switched on but its name is a blank, which refusal() has to answer with a
  // message.
  setNh({{"VirtBankOK", u"Y"_s}, {"VirtBaseOK", u"Y"_s}, {"VirtBase", u" "_s}});
  const VirtualIssueSettings settings = readVirtualIssueSettings();
  EXPECT_TRUE(settings.ownBank);
  EXPECT_TRUE(settings.baseBank);
  EXPECT_EQ(settings.refusal(), u"가상계좌 지정은행이 잘못되었습니다. 환경설정을 확인후 다시 시도하세요");
}

TEST_F(RegisterJobsTest, BulkIssueServesApprovedMembersWithoutAnAccount) {
  // The two values a member needs to be served: SLCMS51 "1" and SLCMS21 "11". Each member below
  // adds its own fields to them.
  const QList<std::pair<const char*, QString>> approved{{"SLCMS51", u"1"_s}, {"SLCMS21", u"11"_s}};
  addMember(u"1"_s, approved + QList<std::pair<const char*, QString>>{{"SLCMS91", u"U1"_s}, {"SLCMS79", u"old"_s}});
  addMember(u"2"_s, approved + QList<std::pair<const char*, QString>>{{"SLCMS61", u"1"_s}});  // has one
  addMember(u"3"_s, {{"SLCMS51", u"1"_s}, {"SLCMS21", u"N1"_s}});                            // not approved
  addMember(u"4"_s, {{"SLCMS51", u"2"_s}, {"SLCMS21", u"11"_s}});                            // not auto-transfer
  addMember(u"5"_s, approved + QList<std::pair<const char*, QString>>{{"SLCMS91", u"U5"_s}});
  addMember(u"6"_s, approved + QList<std::pair<const char*, QString>>{{"SLCMS91", u"U6"_s}});
  addMember(u"7"_s, approved + QList<std::pair<const char*, QString>>{{"SLCMS03", u"무번호"_s}});  // no unique id
  // One dialogue for each member expected to connect, in customer order: 1, 5 and 6. The others
  // must not reach the peer, or the dialogues would go to the wrong members.
  startPeer(script({issued(u"11"_s, u"상호"_s, u"79012345678901"_s),
                    {recv(), send(startAccepted()), recv(), send(requestRefused(u"MD01"_s, u"없는 회원"_s))},
                    issued(u"27"_s, u"상호"_s, u"1234567"_s)}));
  TVirtComm comm = client();
  qint64 lastVisited = 0;
  const BulkJobResult result =
      bulkIssueVirtualAccounts(dataFolder(), comm, {}, pool, kRegisterJobsToday, [&](qint64 visited, qint64 total) {
        EXPECT_EQ(total, 7);
        lastVisited = visited;
        return true;
      });
  // Members 1 and 6. The refusal of member 5 is not counted as done, and it does not end the job
  // either.
  EXPECT_EQ(result.done, 2);
  EXPECT_FALSE(result.stopped);
  EXPECT_EQ(lastVisited, 7);
  // The member without an id is named and nothing goes out for it.
  EXPECT_EQ(result.blankIds, QStringList{u"7 무번호"_s});
  // Accounts are split after the third and sixth digit: 79012345678901 becomes 790-123-45678901
  // and 1234567 becomes 123-456-7. Success clears the note "old", while a refusal writes its code
  // and text there. Bank 27 is not in the pool, so it is stored without a name.
  EXPECT_EQ(virtualFields(), QStringList({"+1|1|2024.05.20|11 농협|790-123-45678901|상호|", "+2|1|||||",
                                          "+3||||||", "+4||||||", "+5||||||MD01없는 회원",
                                          "+6|1|2024.05.20|27|123-456-7|상호|", "+7||||||"}));
  // Just the issued accounts leave an event; the refused member 5 has none.
  EXPECT_EQ(events(), QStringList({"+1|21|11 농협|790-123-45678901|상호", "+6|21|27|123-456-7|상호"}));
}

TEST_F(RegisterJobsTest, AStoppedIssueKeepsWhatItDidAndAnUnreachableServiceEndsIt) {
  const QList<std::pair<const char*, QString>> approved{{"SLCMS51", u"1"_s}, {"SLCMS21", u"11"_s}};
  for (const QString& customer : {u"1"_s, u"2"_s, u"3"_s})
    addMember(customer, approved + QList<std::pair<const char*, QString>>{{"SLCMS91", u"U"_s + customer}});
  // One dialogue is enough, because the stop must come before member 2 connects.
  startPeer(script({issued(u"11"_s, u"상호"_s, u"79012345678901"_s)}));
  {
    TVirtComm comm = client();
    // The callback agrees at the first member and refuses at the second, so member 1 keeps its
    // account and the others stay empty.
    const BulkJobResult result = bulkIssueVirtualAccounts(dataFolder(), comm, {}, pool, kRegisterJobsToday,
                                                          [](qint64 visited, qint64) { return visited < 2; });
    EXPECT_EQ(result.done, 1);
    EXPECT_TRUE(result.stopped);
  }
  // No peer any more: the first member fails to connect and the job ends.
  setNh({{"VirtPort", u"1"_s}});
  TVirtComm comm = client();
  // An empty callback is allowed and the job then runs without progress.
  const BulkJobResult result = bulkIssueVirtualAccounts(dataFolder(), comm, {}, pool, kRegisterJobsToday, {});
  EXPECT_EQ(result.done, 0);
  EXPECT_TRUE(result.stopped);
  // One message although members 2 and 3 both still wait: the job gives up at the first failed
  // connection and does not try the next member.
  EXPECT_EQ(messages.size(), 1);
  EXPECT_EQ(virtualFields(), QStringList({"+1|1|2024.05.20|11 농협|790-123-45678901|상호|", "+2||||||", "+3||||||"}));
}

// A bulk issue holds each member it served until it ends (so that another
// PC skips them), in files that do not grow with the members: an office's
// thousands of members fit in a desktop's 1,024 open files.
TEST_F(RegisterJobsTest, ABulkIssueHoldsItsMembersWithoutAFileEach) {
  constexpr int kMembers = 12;
  const QList<std::pair<const char*, QString>> approved{{"SLCMS51", u"1"_s}, {"SLCMS21", u"11"_s}};
  QList<QJsonArray> dialogues;
  for (int n = 1; n <= kMembers; ++n) {
    const QString customer = QString::number(n);
    addMember(customer, approved + QList<std::pair<const char*, QString>>{{"SLCMS91", u"U"_s + customer}});
    // Gives every member its own fourteen digits, from 79012345678901 to 79012345678912.
    dialogues.append(issued(u"11"_s, u"상호"_s, u"790123456789"_s + customer.rightJustified(2, u'0')));
  }
  startPeer(script(dialogues));
  TVirtComm comm = client();
  QList<qsizetype> held;  // the files open after each member
  const BulkJobResult result =
      bulkIssueVirtualAccounts(dataFolder(), comm, {}, pool, kRegisterJobsToday, [&held](qint64, qint64) {
        // On Linux this folder has one link for each open descriptor. QDir::System is needed to
        // list links whose target is no ordinary file, such as sockets. The listing's own
        // descriptor is in every sample and cancels out in the difference.
        held.append(QDir(u"/proc/self/fd"_s).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot).size());
        return true;
      });
  EXPECT_EQ(result.done, kMembers);
  // Needed before first() and last(), which must not be called on an empty list.
  ASSERT_EQ(held.size(), kMembers);
  // Twelve samples span eleven more members, so a file held for each would raise the count by 11.
  // The 2 leaves room for files opened once along the way.
  EXPECT_LE(held.last() - held.first(), 2) << "first " << held.first() << ", last " << held.last();
}

TEST_F(RegisterJobsTest, BulkCancelTouchesOnlyAutoTransferMembersHoldingAnAccount) {
  // A member with an issued account. Whether a cancel may touch it depends on the SLCMS51 and
  // SLCMS91 added below.
  const QList<std::pair<const char*, QString>> holding{{"SLCMS61", u"1"_s}, {"SLCMS63", u"11 농협"_s},
                                                       {"SLCMS64", u"790-123-45678901"_s}, {"SLCMS65", u"상호"_s}};
  addMember(u"1"_s, holding + QList<std::pair<const char*, QString>>{{"SLCMS51", u"1"_s}, {"SLCMS91", u"U1"_s}});
  addMember(u"2"_s, holding + QList<std::pair<const char*, QString>>{{"SLCMS51", u"2"_s}, {"SLCMS91", u"U2"_s}});
  addMember(u"3"_s, holding + QList<std::pair<const char*, QString>>{{"SLCMS51", u"1"_s}, {"SLCMS91", u"U3"_s}});
  addMember(u"4"_s, {{"SLCMS51", u"1"_s}, {"SLCMS61", u"2"_s}});
  addMember(u"5"_s, holding + QList<std::pair<const char*, QString>>{{"SLCMS51", u"1"_s}});  // no unique id
  // Cancelled at the service already (an earlier cancel's answer lost):
  // booked as cancelled, not left to be refused on every run.
  addMember(u"6"_s, holding + QList<std::pair<const char*, QString>>{{"SLCMS51", u"1"_s}, {"SLCMS91", u"U6"_s}});
  // Dialogues for members 1, 3 and 6, in that order. Member 2 is not auto-transfer, 4 is cancelled
  // already and 5 has no id to send.
  startPeer(script({{recv(), send(startAccepted()), recv(), send(requestAccepted())},
                    {recv(), send(startAccepted()), recv(), send(requestRefused(u"MD02"_s, u"거절"_s))},
                    {recv(), send(startAccepted()), recv(), send(requestRefused(u"MD08"_s, u"이미 해지"_s))}}));
  TVirtComm comm = client();
  const BulkJobResult result = bulkCancelVirtualAccounts(dataFolder(), comm, kRegisterJobsToday, {});
  // Members 1 and 6: the refusal MD08 counts as a cancel, MD02 does not.
  EXPECT_EQ(result.done, 2);
  // Here the entry is the bare number, since member 5 has no name to follow it.
  EXPECT_EQ(result.blankIds, QStringList{u"5"_s});
  // A cancel changes the state and the day but keeps bank, account and holder. The refused member
  // 3 stays at "1" with the refusal in its note.
  EXPECT_EQ(virtualFields(), QStringList({"+1|2|2024.05.20|11 농협|790-123-45678901|상호|",
                                          "+2|1||11 농협|790-123-45678901|상호|",
                                          "+3|1||11 농협|790-123-45678901|상호|MD02거절", "+4|2|||||",
                                          "+5|1||11 농협|790-123-45678901|상호|",
                                          "+6|2|2024.05.20|11 농협|790-123-45678901|상호|"}));
  // Member 6 gets the same event as member 1, although the service refused its cancel with MD08.
  EXPECT_EQ(events(), QStringList({"+1|22|11 농협|790-123-45678901|상호", "+6|22|11 농협|790-123-45678901|상호"}));
}

TEST_F(RegisterJobsTest, VerificationShowsWhereTheServiceDiffers) {
  QJsonArray steps = issued(u"11"_s, u"다른상호"_s, u"79012345678901"_s);
  startPeer(script({steps}));
  TVirtComm comm = client();
  // One difference, here the holder, brings up all three pairs, the service's value first and ours
  // second. Our side is brought to the service's form: "11 농협" is shown as 11 and the account
  // without its dashes.
  EXPECT_EQ(verifyVirtualAccount(comm, u"U1"_s, u"11 농협"_s, u"상호"_s, u"790-123-45678901"_s),
            u"계좌정보가 다릅니다. 계좌해지후 새로등록받으세요\r\r은행코드: <11>   <11>\r"
            u"예 금 주: <다른상호>   <상호>\r계좌번호: <79012345678901>   <79012345678901>");
}

// --- Without the service -------------------------------------------------------

class MemberTableJobsTest : public CmsMemberFolderTest {
 protected:
  // Pads the customer number to ten characters, the width the member table uses for the same
  // number.
  static void addEvent(const char* customer, const char* code, int amount) {
    addRow("SLCMSP.DBF", {{"SLCMSP01", xPadLeft(QString::fromLatin1(customer), 10)},
                          {"SLCMSP04", QString::fromLatin1(code)},
                          {"SLCMSP05", QString::number(amount)}});
  }
  static QStringList totals() { return rowsWithNumbers("SLCMS.DBF", QStringList{"SLCMS01", "SLCMS16"}); }
};

TEST_F(MemberTableJobsTest, PaidTotalsAreSummedInOnePassAndAStopWritesNothing) {
  addMember(u"1"_s, {{"SLCMS16", u"999"_s}});
  addMember(u"2"_s, {{"SLCMS16", u"70"_s}});
  addMember(u"3"_s, {{"SLCMS16", u"5"_s}});
  // Codes "11" and "12" both count towards the total, and a negative amount lowers it: member 1
  // comes to 100 - 30 = 70.
  addEvent("1", "11", 100);
  addEvent("2", "12", 70);
  addEvent("1", "15", 1000);  // failed: not paid
  addEvent("1", "12", -30);
  addEvent("9", "11", 500);  // no such member
  const QStringList before = totals();
  // Asks for a stop once more than half is done. By then some amounts have been read, so an
  // unchanged table shows that writing waits for the whole pass.
  const PaidTotalsResult stopped =
      recomputePaidTotals(dataFolder(), [](qint64 done, qint64 total) { return done <= total / 2; });
  EXPECT_TRUE(stopped.stopped);
  EXPECT_EQ(stopped.changed, 0);
  EXPECT_EQ(totals(), before);

  qint64 steps = 0;
  // Counts the calls and keeps the job going, as the value is above zero from the first call on.
  const PaidTotalsResult done = recomputePaidTotals(dataFolder(), [&](qint64, qint64) { return ++steps > 0; });
  EXPECT_FALSE(done.stopped);
  // One step for each event, including the failed one and the one without a member.
  EXPECT_EQ(steps, 5);
  // Member 1 goes from 999 to 70, and member 3, which has no events, from 5 to 0.
  EXPECT_EQ(done.changed, 2);  // member 2 already holds its total
  EXPECT_EQ(totals(), QStringList({"+1|70", "+2|70", "+3|0"}));
}

TEST_F(MemberTableJobsTest, DuplicatesAreListedOncePerExtraRow) {
  addMember(u"1"_s, {{"SLCMS02", u"00000000001"_s}, {"SLCMS03", u"가"_s}});
  // A table without duplicates gives one line saying so, not an empty list.
  EXPECT_EQ(duplicateMemberLines(dataFolder()), QStringList({u"정상입니다"_s}));
  addMember(u"1"_s, {{"SLCMS02", u"00000000002"_s}, {"SLCMS03", u"나"_s}});
  addMember(u"1"_s, {{"SLCMS02", u"00000000002"_s}, {"SLCMS03", u"다"_s}});
  addMember(u"2"_s, {{"SLCMS02", u"2"_s}, {"SLCMS03", u"라"_s}});  // payer "2" after customer "2": no duplicate
  const QString path = writeDuplicateList(dataFolder());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Customer number 1 stands in three rows, so the second and third are listed. Payer number
  // 00000000002 is shared by 나 and 다, so 다 is listed once more under 납부. The file is CP949 with CR
  // LF line ends.
  EXPECT_EQ(cp949::decode(file.readAll()), u"관리          1 - 00000000002 - 나\r\n"
                                           u"관리          1 - 00000000002 - 다\r\n"
                                           u"납부          1 - 00000000002 - 다\r\n");
  EXPECT_EQ(path, home() + u"DOC/PNMISS.TXT"_s);
}

TEST_F(MemberTableJobsTest, RefreshNeedsTheCustomerFieldsAndKeepsAUniqueId) {
  // Names the six fields the refresh copies from. SLM05 is not among them, because the key field
  // is passed to refreshMembersFromHost by name.
  EXPECT_EQ(missingRefreshFields(dataFolder(), u"iLM.DBF"_s),
            QStringList({"WWM11", "SLM24", "SLM02", "SAM23", "SLM04", "SLM00"}));
  dbf::Table::create(dataPath("CUST.DBF"), {{u"SLM05"_s, 'C', 10, 0}, {u"WWM11"_s, 'C', 10, 0},
                                            {u"SLM24"_s, 'C', 20, 0}, {u"SLM02"_s, 'C', 20, 0},
                                            {u"SAM23"_s, 'C', 20, 0}, {u"SLM04"_s, 'C', 10, 0},
                                            {u"SLM00"_s, 'C', 20, 0}});
  {
    // The tag on SLM05 is made under an exclusive open, and the block ends that before rows are
    // added and the refresh runs.
    dbf::Table host;
    host.setFolder(dataFolder());
    host.setTableName(u"CUST.DBF"_s);
    host.setExclusive(true);
    host.open();
    dbf::TagDef byKey;
    byKey.name = byKey.key = u"SLM05"_s;
    host.createTag(byKey);
  }
  // The key is right-aligned in ten characters to match the customer number in the member table.
  addRow("CUST.DBF", {{"SLM05", u"         1"_s}, {"WWM11", u"C"_s}, {"SLM24", u"회사"_s}, {"SLM04", u"VIP"_s},
                      {"SLM00", u"ID1"_s}});
  addRow("CUST.DBF", {{"SLM05", u"         2"_s}, {"SLM02", u"개인"_s}, {"SAM23", u"담당"_s}});
  addMember(u"1"_s, {{"SLCMS91", u"OLD1"_s}});
  addMember(u"2"_s, {{"SLCMS91", u"OLD2"_s}});
  addMember(u"3"_s, {{"SLCMS91", u"OLD3"_s}, {"SLCMS04", u"그대로"_s}});
  EXPECT_TRUE(missingRefreshFields(dataFolder(), u"CUST.DBF"_s).isEmpty());
  // Members 1 and 2; member 3 has no customer row and keeps its values.
  EXPECT_EQ(refreshMembersFromHost(dataFolder(), u"CUST.DBF"_s, u"SLM05"_s, {}), 2);
  // SLCMS04 comes from SLM24 for member 1 and from SLM02 for member 2, whose SLM24 is blank.
  // SLCMS14 likewise takes WWM11 or SAM23. A blank SLM00 must not wipe the id, so OLD2 stays.
  EXPECT_EQ(rowsAsPeerReads("SLCMS.DBF", QStringList{"SLCMS01", "SLCMS04", "SLCMS14", "SLCMS17", "SLCMS91"}),
            QStringList({"+1|회사|C|VIP|ID1", "+2|개인|담당||OLD2", "+3|그대로|||OLD3"}));
}

}  // namespace
