// A restore of an archive made before the bank took members' requests. The
// request journal stays the office's own, so the next send books each
// member put back from it instead of registering the member again, and the
// restore names the members the bank holds that the archive lacks; a
// restore killed at any step of its swap leaves the same.
#include "cms/members/approval/approval_cancel.h"
#include "cms/members/approval/approval_results.h"
#include "cms/members/approval/approval_send.h"
#include "cms/members/approval/approval_tables.h"
#include "cms/members/approval/restored_bank_members.h"
#include "foundation/tables/table_openers.h"
#include "office/backup/backup_restore.h"
#include "office/backup/file_swap.h"
#include "office/backup/restore_messages.h"
#include "office/backup/restore_recovery.h"
#include "tests/cms/members/approval/approval_fixture.h"
#include "tests/support/run_program.h"

#include <QMap>
#include <QProcess>

#include <sys/wait.h>
#include <unistd.h>

using namespace cms_service;
using namespace Qt::StringLiterals;

namespace {

const QString kPassword = QStringLiteral("pw-4711");
const QString kNextDate = QStringLiteral("2024.03.06");
const QString kPayer4 = QStringLiteral("20240305004");

}  // namespace

class RestoredMembersTest : public ApprovalTest {
 protected:
  void SetUp() override {
    ApprovalTest::SetUp();
    // As the program's start registers it (with the other services' steps).
    registerRestoredDocumentsStep(QStringLiteral("CMS계좌"), restoredBankMembers);
  }

  int runSend(const QString& date) {
    TSLCashBankSend send(hooks());
    send.date = date;
    return send.Run();
  }

  int runResults() {
    TSLCashBankRQuery results(hooks());
    results.date = kDate;
    return results.Run();
  }

  // The member tables as they stand now, in an archive as a backup keeps
  // them.
  QString archiveOfMembers() {
    const QString folder = root() + QStringLiteral("/archived");
    EXPECT_TRUE(QDir().mkpath(folder));
    const QStringList names{QStringLiteral("SLCMS.DBF"), QStringLiteral("SLCMSP.DBF"), QStringLiteral("SLCMSH.DBF")};
    for (const QString& name : names) EXPECT_TRUE(QFile::copy(dataFolder() + u'/' + name, folder + u'/' + name));
    const QString archive = root() + QStringLiteral("/older.zip");
    QProcess zip;
    zip.setWorkingDirectory(folder);
    zip.start(QStringLiteral("zip"), QStringList{QStringLiteral("-q"), QStringLiteral("-P"), kPassword, archive} + names);
    EXPECT_TRUE(finishedProgram(zip));
    EXPECT_EQ(zip.exitCode(), 0) << zip.readAllStandardError().toStdString();
    return archive;
  }

  // How many D records carried each payer over the connections the bank
  // took, as "<payer>:<count>".
  QStringList requestsPerPayer(int connections) {
    QMap<QString, int> counted;
    for (int conn = 1; conn <= connections; ++conn)
      for (const Frame& frame : frames(conn))
        if (frame.payload.startsWith('D')) ++counted[QString::fromLatin1(frame.payload.mid(10, 11))];
    QStringList counts;
    for (auto it = counted.cbegin(); it != counted.cend(); ++it) counts.append(it.key() + u':' + QString::number(it.value()));
    return counts;
  }

  static void setMember(const QString& customer, const char16_t* field, const QString& value) {
    dbf::Table members;
    xOpenSLCMS(dataFolder(), members, true, false);
    ASSERT_TRUE(approval::seekMember(members, QStringLiteral("SLCMS01"), customer));
    approval::writeRow(members, [&] { members.setText(QStringView(field), value); });
  }

  static QStringList states(const QStringList& customers) {
    QStringList rows;
    for (const QString& customer : customers) rows.append(memberAsPeerReads(customer, {"SLCMS21", "SLCMS22"}));
    return rows;
  }
};

// Members 1 (new) and 2 (a change) and 4 are in the archive; 3 was added
// after it. The bank took 1, 2 and 3 and approved them; it refused 4 in its
// reply. The restore brings 1 and 2 back approved, as the bank holds them,
// and names 3; 4 goes again (the bank holds nothing of it). Entered again
// under its numbers, 3 is booked by the next send, never sent.
TEST_F(RestoredMembersTest, MembersPutBackAreBookedFromTheJournalAndThoseTheArchiveLacksAreNamed) {
  addPlanned(QStringLiteral("1"), kPayer1, QStringLiteral("N1"));
  addPlanned(QStringLiteral("2"), kPayer2, QStringLiteral("U1"));
  addPlanned(QStringLiteral("4"), kPayer4, QStringLiteral("N1"));
  const QString archive = archiveOfMembers();
  addPlanned(QStringLiteral("3"), kPayer3, QStringLiteral("N1"));
  const QString refusal = dataReply(QStringLiteral("N"), kPayer4, 'N', QStringLiteral("계좌번호오류"));
  startService({dialogue(6, {reply('H', 'Y'), refusal, reply('T', 'Y')}), resultsDialogue(),
                dialogue(3, {reply('H', 'Y'), reply('T', 'Y')})});
  ASSERT_EQ(runSend(kDate), 0);
  ASSERT_EQ(runResults(), 0);
  ASSERT_EQ(states({"1", "2", "3", "4"}),
            (QStringList{"11|2024.03.05", "11|2024.03.05", "11|2024.03.05", "N1|2024.03.05"}));

  const RestoreResult restored = restoreBackup(archive, dataFolder(), kPassword);
  const QString told = restoreResultText(restored, archive, dataFolder());
  ASSERT_EQ(restored.outcome, RestoreOutcome::Restored) << told.toStdString();
  ASSERT_EQ(restored.documents.size(), 1) << told.toStdString();
  EXPECT_EQ(restored.documents[0].findings.value(0).names,
            (QStringList{QStringLiteral("1 회원1 (승인완료)"), QStringLiteral("2 회원2 (승인완료)")}));
  EXPECT_EQ(restored.documents[0].findings.value(1).names, QStringList{kPayer3 + QStringLiteral(" 회원3")});
  EXPECT_TRUE(told.contains(QStringLiteral("다음 1건은 복구한 자료에 없습니다")) &&
              told.contains(QStringLiteral("  ") + kPayer3 + QStringLiteral(" 회원3")))
      << told.toStdString();
  EXPECT_EQ(states({"1", "2", "3", "4"}), (QStringList{"11|2024.03.05", "11|2024.03.05", "", "N1|"}));

  messages.clear();
  EXPECT_EQ(runSend(kNextDate), 0);
  EXPECT_EQ(requestsPerPayer(3), (QStringList{kPayer1 + ":1", kPayer2 + ":1", kPayer3 + ":1", kPayer4 + ":2"}));
  EXPECT_EQ(states({"1", "2", "4"}), (QStringList{"11|2024.03.05", "11|2024.03.05", "N2|2024.03.06"}));

  addPlanned(QStringLiteral("3"), kPayer3, QStringLiteral("N1"));
  messages.clear();
  EXPECT_EQ(runSend(kNextDate), -12);
  EXPECT_EQ(states({"3"}), QStringList{"11|2024.03.05"});
  const QString said = messages.join(u'\n');
  EXPECT_TRUE(said.contains(QStringLiteral("3 회원3: 이전 신청(2024.03.05)이 은행에 있어 다시 보내지 않고 반영")))
      << said.toStdString();
  EXPECT_EQ(bankMembersLacked(dataFolder()), QStringList());
}

// The bank's answers the member's row shows go with the next file as ever:
// a member the results refused, set to go again, and an approved member
// whose account change is planned under the same payer number.
TEST_F(RestoredMembersTest, AMemberPlannedAgainAfterTheBanksAnswerGoesWithTheNextFile) {
  addPlanned(QStringLiteral("1"), kPayer1, QStringLiteral("N1"));
  addPlanned(QStringLiteral("2"), kPayer2, QStringLiteral("N1"));
  const QString refusal = dataReply(QStringLiteral("N"), kPayer2, 'N', QStringLiteral("예금주불일치"));
  startService({dialogue(4, {reply('H', 'Y'), reply('T', 'Y')}), resultsDialogue({refusal}),
                dialogue(4, {reply('H', 'Y'), reply('T', 'Y')})});
  ASSERT_EQ(runSend(kDate), 0);
  ASSERT_EQ(runResults(), 0);
  ASSERT_EQ(memberAsPeerReads(QStringLiteral("2"), {"SLCMS21", "SLCMS20"}), QStringLiteral("N1|0"));
  for (const auto& [customer, field, value] :
       {std::tuple{"1", u"SLCMS21", u"U1"}, std::tuple{"2", u"SLCMS20", u"1"}}) {
    dbf::Table members;
    xOpenSLCMS(dataFolder(), members, true, false);
    ASSERT_TRUE(approval::seekMember(members, QStringLiteral("SLCMS01"), QString::fromLatin1(customer)));
    approval::writeRow(members, [&] { members.setText(field, QString::fromUtf16(value)); });
  }
  EXPECT_EQ(runSend(kNextDate), 0);
  EXPECT_EQ(requestsPerPayer(3), (QStringList{kPayer1 + ":2", kPayer2 + ":2"}));
  EXPECT_EQ(states({"1", "2"}), (QStringList{"U2|2024.03.06", "N2|2024.03.06"}));
}

// A folder that never sent holds nothing the bank could: the restore's
// check reads no journal into being.
TEST_F(RestoredMembersTest, ARestoreIntoAFolderThatNeverSentMakesNoJournal) {
  addPlanned(QStringLiteral("1"), kPayer1, QStringLiteral("N1"));
  const QString archive = archiveOfMembers();
  const RestoreResult restored = restoreBackup(archive, dataFolder(), kPassword);
  ASSERT_EQ(restored.outcome, RestoreOutcome::Restored);
  EXPECT_TRUE(restored.documents.isEmpty()) << restoreResultText(restored, archive, dataFolder()).toStdString();
  EXPECT_FALSE(QFileInfo::exists(dataFolder() + QStringLiteral("/SLREQ.DBF")));
}

// The date cancelled at the bank after its file went in: the bank holds
// nothing of its members. Put back from an archive, they go again, and the
// restore names none of them.
TEST_F(RestoredMembersTest, MembersOfADateTheBankCancelledAreSentAgainAndNeverNamed) {
  addPlanned(QStringLiteral("1"), kPayer1, QStringLiteral("N1"));
  addPlanned(QStringLiteral("2"), kPayer2, QStringLiteral("U1"));
  const QString archive = archiveOfMembers();
  addPlanned(QStringLiteral("3"), kPayer3, QStringLiteral("N1"));
  // The cancel's empty file, then the receipt check listing nothing.
  const QJsonArray emptyFile{recv(), send(reply('S', 'Y')), recv(2), send(reply('H', 'Y')), send(reply('T', 'Y')),
                             send(reply('E'))};
  startService({dialogue(5, {reply('H', 'Y'), reply('T', 'Y')}), emptyFile, resultsDialogue(),
                dialogue(4, {reply('H', 'Y'), reply('T', 'Y')})});
  ASSERT_EQ(runSend(kDate), 0);
  TSLCashBankCancel cancel(hooks());
  cancel.date = kDate;
  ASSERT_EQ(cancel.Run(), 0);
  ASSERT_EQ(states({"1", "2", "3"}), (QStringList{"N1|2024.03.05", "U1|2024.03.05", "N1|2024.03.05"}));

  const RestoreResult restored = restoreBackup(archive, dataFolder(), kPassword);
  ASSERT_EQ(restored.outcome, RestoreOutcome::Restored);
  EXPECT_TRUE(restored.documents.isEmpty()) << restoreResultText(restored, archive, dataFolder()).toStdString();
  EXPECT_EQ(runSend(kNextDate), 0);
  EXPECT_EQ(requestsPerPayer(4), (QStringList{kPayer1 + ":2", kPayer2 + ":2", kPayer3 + ":1"}));
  EXPECT_EQ(states({"1", "2"}), (QStringList{"N2|2024.03.06", "U2|2024.03.06"}));
}

// The restore killed after each step of its swap, then settled at the next
// start: rolled back, the members stay approved; finished, they are put
// back approved as the bank holds them, and the start names the member the
// archive lacks. Either way the next send registers no one again (it has
// nothing to send and never connects).
TEST_F(RestoredMembersTest, ARestoreKilledAtAnyStepOfItsSwapLeavesNoMemberToSendAgain) {
  addPlanned(QStringLiteral("1"), kPayer1, QStringLiteral("N1"));
  addPlanned(QStringLiteral("2"), kPayer2, QStringLiteral("U1"));
  const QString archive = archiveOfMembers();
  addPlanned(QStringLiteral("3"), kPayer3, QStringLiteral("N1"));
  startService({dialogue(5, {reply('H', 'Y'), reply('T', 'Y')}), resultsDialogue()});
  ASSERT_EQ(runSend(kDate), 0);
  ASSERT_EQ(runResults(), 0);
  const QString sent = root() + QStringLiteral("/sent");
  ASSERT_EQ(runProgram(QStringLiteral("cp"), {QStringLiteral("-a"), dataFolder(), sent}).first, 0);

  int finished = 0;
  int rolledBack = 0;
  for (int step = 0;; ++step) {
    SCOPED_TRACE(step);
    ASSERT_TRUE(QDir(dataFolder()).removeRecursively());
    ASSERT_EQ(runProgram(QStringLiteral("cp"), {QStringLiteral("-a"), sent, dataFolder()}).first, 0);
    const pid_t child = ::fork();
    if (child == 0) {
      FileSwap::setStepHook([step](int reached) {
        if (reached == step) ::_exit(0);
      });
      restoreBackup(archive, dataFolder(), kPassword);
      ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 1) break;  // the restore ran to its end before this step
    const QString told = settleCutShortRestore(dataFolder());
    const bool putBack = told.contains(QStringLiteral("남은 작업폴더를 정리하였습니다"));
    (putBack ? finished : rolledBack) += 1;
    EXPECT_EQ(told.contains(kPayer3 + QStringLiteral(" 회원3")), putBack) << told.toStdString();
    messages.clear();
    EXPECT_EQ(runSend(kNextDate), -12) << messages.join(u'\n').toStdString();
    EXPECT_EQ(states({"1", "2"}), (QStringList{"11|2024.03.05", "11|2024.03.05"}));
  }
  EXPECT_GT(rolledBack, 2);
  EXPECT_EQ(finished, 1) << "cut after the journal says done";
  EXPECT_EQ(requestsPerPayer(2), (QStringList{kPayer1 + ":1", kPayer2 + ":1", kPayer3 + ":1"}));
  EXPECT_TRUE(framesSoFar(3).isEmpty()) << "a send after the restore connected";
}

// Member 1's payer number corrected after the archive, before the send: the
// bank holds it under the corrected number only. Put back under the number
// the bank never took, it is named with both numbers and booked neither by
// the restore nor by the send: the next file carries it under its own
// number.
TEST_F(RestoredMembersTest, AMemberPutBackUnderANumberTheBankNeverTookIsNamedAndSentUnderIt) {
  const QString corrected = QStringLiteral("20240305091");
  addPlanned(QStringLiteral("1"), kPayer1, QStringLiteral("N1"));
  addPlanned(QStringLiteral("2"), kPayer2, QStringLiteral("N1"));
  const QString archive = archiveOfMembers();
  setMember(QStringLiteral("1"), u"SLCMS02", corrected);
  startService({dialogue(4, {reply('H', 'Y'), reply('T', 'Y')}), resultsDialogue(),
                dialogue(3, {reply('H', 'Y'), reply('T', 'Y')})});
  ASSERT_EQ(runSend(kDate), 0);
  ASSERT_EQ(runResults(), 0);

  const RestoreResult restored = restoreBackup(archive, dataFolder(), kPassword);
  const QString told = restoreResultText(restored, archive, dataFolder());
  EXPECT_TRUE(told.contains(QStringLiteral("1 회원1: ") + kPayer1 + QStringLiteral(" \u2192 ") + corrected))
      << told.toStdString();
  EXPECT_EQ(states({"1", "2"}), (QStringList{"N1|", "11|2024.03.05"}));
  EXPECT_EQ(runSend(kNextDate), 0);
  EXPECT_EQ(requestsPerPayer(3), (QStringList{kPayer1 + ":1", kPayer2 + ":1", corrected + ":1"}));
  EXPECT_EQ(states({"1"}), QStringList{"N2|2024.03.06"});
}

// Rows a seal marks as not vouched for tell nothing of what went out: the
// members put back are neither booked from them nor named, and go again.
TEST_F(RestoredMembersTest, AMemberIsNeverBookedFromARegistrationTheSealDoesNotVouchFor) {
  addPlanned(QStringLiteral("1"), kPayer1, QStringLiteral("N1"));
  const QString archive = archiveOfMembers();
  addPlanned(QStringLiteral("2"), kPayer2, QStringLiteral("N1"));
  startService({dialogue(4, {reply('H', 'Y'), reply('T', 'Y')}), resultsDialogue(),
                dialogue(3, {reply('H', 'Y'), reply('T', 'Y')})});
  ASSERT_EQ(runSend(kDate), 0);
  ASSERT_EQ(runResults(), 0);
  // The seal as an earlier version left it after sealing the journal anew:
  // its rows so far not trusted.
  QFile seal(dataFolder() + QStringLiteral("/SLREQ.CHK"));
  ASSERT_TRUE(seal.open(QIODevice::ReadOnly));
  const QStringList parts = QString::fromLatin1(seal.readAll()).trimmed().split(u' ');
  seal.close();
  ASSERT_GE(parts.size(), 3);
  writeFile(seal.fileName(), parts.mid(0, 3).join(u' ') + u' ' + QString::number(parts[1].toLongLong() + 1) +
                                 QStringLiteral("\r\n"));

  const RestoreResult restored = restoreBackup(archive, dataFolder(), kPassword);
  ASSERT_EQ(restored.outcome, RestoreOutcome::Restored);
  EXPECT_TRUE(restored.documents.isEmpty()) << restoreResultText(restored, archive, dataFolder()).toStdString();
  EXPECT_EQ(states({"1"}), QStringList{"N1|"});
  EXPECT_EQ(runSend(kNextDate), 0);
  EXPECT_EQ(requestsPerPayer(3), (QStringList{kPayer1 + ":2", kPayer2 + ":1"}));
}

// A member still waiting for the results of a date whose rows were approved
// before (put back from an archive made between the send and its results)
// is approved by the date's results, whatever its day row says.
TEST_F(RestoredMembersTest, ResultsApproveAMemberStillWaitingWhateverItsDayRowSays) {
  addPlanned(QStringLiteral("1"), kPayer1, QStringLiteral("N1"));
  addPlanned(QStringLiteral("2"), kPayer2, QStringLiteral("N1"));
  startService({dialogue(4, {reply('H', 'Y'), reply('T', 'Y')}), resultsDialogue(), resultsDialogue()});
  ASSERT_EQ(runSend(kDate), 0);
  ASSERT_EQ(runResults(), 0);
  setMember(QStringLiteral("1"), u"SLCMS21", QStringLiteral("N2"));
  ASSERT_EQ(runResults(), 0);
  EXPECT_EQ(states({"1", "2"}), (QStringList{"11|2024.03.05", "11|2024.03.05"}));
  EXPECT_EQ(rowsRead("SLCMSP.DBF", {QStringLiteral("SLCMSP02"), QStringLiteral("SLCMSP04")}),
            (QStringList{u"+"_s + kPayer1 + u"|21"_s, u"+"_s + kPayer2 + u"|21"_s}));
}

// The account a member's request carried is kept with the bank's answer:
// where the day's rows are gone, the member put back from an archive made
// before its account changed is booked with the account the bank took,
// and named with it.
TEST_F(RestoredMembersTest, AMemberPutBackTakesTheAccountItsRequestCarriedWhereTheDaysRowsAreGone) {
  addPlanned(QStringLiteral("1"), kPayer1, QStringLiteral("N1"));
  const QString archive = archiveOfMembers();
  setMember(QStringLiteral("1"), u"SLCMS43", QStringLiteral("999-01"));
  startService({dialogue(3, {reply('H', 'Y'), reply('T', 'Y')})});
  ASSERT_EQ(runSend(kDate), 0);
  ASSERT_TRUE(QFile::remove(dataFolder() + QStringLiteral("/DOCMEM/m20240305.DBF")));

  const RestoreResult restored = restoreBackup(archive, dataFolder(), kPassword);
  const QString told = restoreResultText(restored, archive, dataFolder());
  EXPECT_TRUE(told.contains(QStringLiteral("1 회원1 (신규접수 계좌 03 기업은행 999-01)"))) << told.toStdString();
  EXPECT_EQ(memberAsPeerReads(QStringLiteral("1"), {"SLCMS21", "SLCMS22", "SLCMS43"}), u"N2|2024.03.05|999-01"_s);
}
