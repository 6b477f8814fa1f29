// The bank code table on the data-screen frame, offscreen, with what it
// wrote read back through python3-dbf.
#include "cms/billing/bank_codes/bank_table_screen.h"
#include "tests/cms/billing/billing_fixture.h"

#include "cms/members/approval/approval_lists.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/tables/data_folder_setup.h"
#include "foundation/widgets/message_boxes.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

// Drives the bank code screen through its commands and compares the stored rows after each step,
// so a change that shows on screen but never reaches the table fails. One test carries a single
// screen through adding, changing, deleting and a refused entry, each step building on the rows
// and current record left by the one before. The others check that a denied right blocks deletion
// and that a newly prepared folder already holds banks.
class BankTableTest : public BillingFolderTest {
 protected:
  // Rows come back as fields joined by "|", in the order they were added rather than in code
  // order, and deleted rows are left out.
  static QStringList banks() {
    return liveRowsAsPeerReads(QStringLiteral("SLCMSBK.DBF"), {"CMSBK01", "CMSBK02", "CMSBK11", "CMSBK12"});
  }

  // Does not check that the save succeeded: a refused entry leaves the screen in its new-entry
  // state, which the caller must then cancel.
  static void addBank(TFormSLCashBankTable& screen, const QString& code, const QString& name, bool autoTransfer,
                      bool virtualAccount) {
    screen.run(ScreenCommand::New);
    screen.codeEdit()->setText(code);
    screen.nameEdit()->setText(name);
    screen.autoTransferBox()->setChecked(autoTransfer);
    screen.virtualAccountBox()->setChecked(virtualAccount);
    screen.run(ScreenCommand::Save);
  }
};

TEST_F(BankTableTest, SavesChangesAndDeletesBanksAndTakesOneCodeTwice) {
  ScriptedMessageBoxes boxes;
  TFormSLCashBankTable screen;
  screen.show();
  EXPECT_EQ(screen.panel()->title(), "자료조회");
  screen.run(ScreenCommand::Delete);
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].message, "삭제할 자료가 없습니다.\r\r확인 후 다시 작업바랍니다.");

  addBank(screen, QStringLiteral("11"), QStringLiteral("농협"), true, true);
  addBank(screen, QStringLiteral("20"), QStringLiteral("우리은행"), false, true);
  addBank(screen, QStringLiteral("11"), QStringLiteral("농협중앙회"), true, false);
  EXPECT_EQ(banks(), QStringList({"11|농협|1|1", "20|우리은행|0|1", "11|농협중앙회|1|0"}));
  // By code the rows run 11, 11, 20, and the bank just saved is the second 11, hence 2 of 3. It
  // stays current, so the change and the deletion below act on it.
  EXPECT_EQ(screen.counter()->text(), "2 / 3") << "in code order";

  screen.run(ScreenCommand::Modify);
  EXPECT_EQ(screen.panel()->title(), "자료수정");
  screen.virtualAccountBox()->setChecked(true);
  screen.run(ScreenCommand::Save);
  EXPECT_EQ(banks()[2], "11|농협중앙회|1|1");

  // The answer must be queued before the command runs, because the deletion asks for confirmation
  // while it runs.
  boxes.queueAnswers({true});
  screen.run(ScreenCommand::Delete);
  EXPECT_EQ(boxes.shown().last().message, "농협중앙회\r\r확실히 삭제하겠습니까 ?");
  // Only the current row goes; the other bank with code 11 stays, so deletion cannot go by code
  // alone.
  EXPECT_EQ(banks(), QStringList({"11|농협|1|1", "20|우리은행|0|1"}));

  // A bank without a code is refused and the entry stays.
  addBank(screen, QString(), QStringLiteral("이름만"), false, false);
  EXPECT_EQ(boxes.shown().last().message, "은행코드를 입력하세요.\r\r확인 후 다시 작업바랍니다.");
  EXPECT_EQ(screen.panel()->title(), "신규입력");
  EXPECT_EQ(banks(), QStringList({"11|농협|1|1", "20|우리은행|0|1"}));
  screen.run(ScreenCommand::Cancel);
  screen.close();
}

TEST_F(BankTableTest, CommandsFollowTheSessionRights) {
  addRow("SLCMSBK.DBF", {{"CMSBK01", "11"}, {"CMSBK02", "농협"}, {"CMSBK11", "1"}, {"CMSBK12", "1"}});
  // Both settings files are written before the screen is constructed, so it starts with these
  // rights.
  writeFile(home() + QStringLiteral("LOG/SLUSER.INI"), QStringLiteral("[PASS]\r\nPassNoUse=N\r\n"));
  writeFile(home() + QStringLiteral("LOG/SLSTRING.INI"), QStringLiteral("[PASS]\r\nDEL=N\r\n"));
  ScriptedMessageBoxes boxes(true);
  TFormSLCashBankTable screen;
  screen.show();
  EXPECT_TRUE(screen.button(ScreenCommand::New)->isEnabled());
  EXPECT_FALSE(screen.button(ScreenCommand::Delete)->isEnabled());
  // Runs the command directly, past the disabled button: the right must hold here too, without
  // even a question.
  screen.run(ScreenCommand::Delete);
  EXPECT_TRUE(boxes.shown().isEmpty());
  EXPECT_EQ(banks().size(), 1);
  screen.close();
}

}  // namespace

namespace {

// A new office's bank table is not empty: both bank pickers of the member
// screen list the banks the member imports know, the virtual-account one
// the banks without the securities firms.
TEST_F(BankTableTest, ANewDataFolderStartsWithTheKnownBanks) {
  const QString fresh = dataFolder() + QStringLiteral("/NEW");
  ASSERT_TRUE(QDir().mkpath(fresh));
  ASSERT_TRUE(prepareDataFolder(fresh, [](const QString&) { return true; }));
  const QList<CmsBank> all = loadCmsBanks(fresh, false);
  const QList<CmsBank> virtualBanks = loadCmsBanks(fresh, true);
  ASSERT_EQ(all.size(), 21);
  EXPECT_EQ(all.first().code, u"03");
  EXPECT_EQ(all.first().name, u"기업은행");
  // Two fewer than the 21 of the full list.
  EXPECT_EQ(virtualBanks.size(), 19);
  for (const CmsBank& bank : virtualBanks) EXPECT_FALSE(bank.name.endsWith(u"증권")) << bank.name.toStdString();
}

}  // namespace
