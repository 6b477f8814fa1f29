// The two settings dialogs of the CMS billing, offscreen.
#include "cms/billing/settings/bill_settings_dialog.h"
#include "cms/billing/settings/cash_help_dialog.h"
#include "tests/support/program_folder_fixture.h"

#include "foundation/widgets/message_boxes.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

class SettingsDialogsTest : public ProgramFolderTest {
 protected:
  static void SetUpTestSuite() { qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus"); }

  QString userIni() const { return home() + QStringLiteral("LOG/SLUSER.INI"); }
  QString billIni() const { return home() + QStringLiteral("LOG/SLCashBill.INI"); }
};

TEST_F(SettingsDialogsTest, BillSettingsOfAFreshPcAreTheDefaultsAndSaveIntoTheMonth) {
  TFormSLCashBillSet dialog;
  dialog.CollectionMonth = QStringLiteral("2015.03");
  dialog.show();
  EXPECT_EQ(dialog.tabs()->currentIndex(), 0);
  EXPECT_EQ(dialog.cellButtons()->checkedId(), 1);
  EXPECT_EQ(dialog.reportButtons()->checkedId(), 1);
  EXPECT_EQ(dialog.arrearsButtons()->checkedId(), 1);
  EXPECT_EQ(dialog.giroForms()->currentIndex(), 0);
  const CashBillSettings shown = dialog.page();
  EXPECT_EQ(shown.PDATE, QDate::currentDate().toString(u"yyyy.MM"));
  EXPECT_EQ(shown.NDATE, QDate::currentDate().toString(u"yyyy.MM.dd"));
  EXPECT_EQ(shown.GOOD, "정수기임차비");
  EXPECT_EQ(shown.RTITLE, "수납관리");

  dialog.giroForms()->setCurrentIndex(1);
  QTest::keyClick(&dialog, Qt::Key_F12);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  const QByteArray file = bytesOf(billIni());
  EXPECT_TRUE(file.contains("[2015.03]"));
  EXPECT_TRUE(file.contains("GFORM=1"));
  EXPECT_FALSE(file.contains("BFORM"));
}

TEST_F(SettingsDialogsTest, ValuesOutsideTheChoicesSelectTheLastButtons) {
  writeFile(billIni(), QStringLiteral("[SET]\r\nCELL=9\r\nRFORM=7\r\nMSTAT=x\r\nGFORM=1\r\n"));
  TFormSLCashBillSet dialog;
  dialog.CollectionMonth = QStringLiteral("2015.03");
  dialog.show();
  EXPECT_EQ(dialog.cellButtons()->checkedId(), 5);
  EXPECT_EQ(dialog.reportButtons()->checkedId(), 4);
  EXPECT_EQ(dialog.arrearsButtons()->checkedId(), 2);
  EXPECT_EQ(dialog.giroForms()->currentIndex(), 1);
  dialog.reject();
}

TEST_F(SettingsDialogsTest, CmsPasswordIsTypedRevealedAndStoredButNeverShownOrWrittenToTheIni) {
  {
    TFormSLCashHelp dialog;
    dialog.show();
    EXPECT_EQ(dialog.tabs()->currentIndex(), 0);
    EXPECT_EQ(dialog.modeButtons()->checkedId(), 1);
    EXPECT_EQ(dialog.virtualBankEdit()->text(), "11 농협");
    EXPECT_TRUE(dialog.passwordEdit()->text().isEmpty()) << "the stored password is never put in the box";
    EXPECT_EQ(dialog.passwordEdit()->echoMode(), QLineEdit::Password);

    dialog.passwordEdit()->setText(QStringLiteral("Kx9!secret"));
    QTest::keyClick(&dialog, Qt::Key_F3);
    EXPECT_EQ(dialog.passwordEdit()->echoMode(), QLineEdit::Normal);
    QTest::keyClick(&dialog, Qt::Key_F4);
    EXPECT_EQ(dialog.passwordEdit()->echoMode(), QLineEdit::Password);
    dialog.modeButtons()->button(2)->setChecked(true);
    QTest::keyClick(&dialog, Qt::Key_F12);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
  const QByteArray file = bytesOf(userIni());
  EXPECT_TRUE(file.contains("CMS=2"));
  EXPECT_FALSE(file.contains("Kx9!secret"));
  EXPECT_EQ(loadCmsLinkSettings().UserPW, "Kx9!secret");

  // Saved again without typing, the password stays as it was.
  TFormSLCashHelp again;
  again.show();
  EXPECT_EQ(again.modeButtons()->checkedId(), 2);
  again.SaveSettings();
  EXPECT_EQ(loadCmsLinkSettings().UserPW, "Kx9!secret");
}

TEST_F(SettingsDialogsTest, TheChosenBankTheModeAndTheOfficesSharedCopyFillTheBoxes) {
  // The data folder is not the program folder, and has no settings yet.
  const QString data = root() + QStringLiteral("/data");
  writeFile(userIni(), QStringLiteral("[SERVER]\r\nCMS=7\r\nServerName=%1\r\n").arg(data));
  ScriptedMessageBoxes boxes(true);
  {
    TFormSLCashHelp dialog;
    dialog.show();
    EXPECT_EQ(dialog.modeButtons()->checkedId(), 3);
    EXPECT_FALSE(dialog.bankButton()->isEnabled()) << "no picker installed";
    dialog.close();
  }
  TFormSLCashHelp dialog;
  dialog.chooseVirtualBank = [] { return std::optional<QString>(QStringLiteral("20 우리")); };
  dialog.show();
  ASSERT_TRUE(dialog.bankButton()->isEnabled());
  dialog.bankButton()->click();
  dialog.fetchSharedSettings();
  ASSERT_EQ(boxes.shown().size(), 2);
  EXPECT_EQ(boxes.shown()[1].message, "정보를 가져올 수 없습니다");
  EXPECT_EQ(dialog.virtualBankEdit()->text(), "20 우리");
  dialog.SaveSettings();

  TFormSLCashHelp reopened;
  reopened.show();
  EXPECT_EQ(reopened.virtualBankEdit()->text(), "20 우리");
  // The office's copy fills the boxes it holds; only a save writes them.
  writeFile(data + QStringLiteral("/LOG/SLUSER.INI"), QStringLiteral("[SERVER]\r\nCMS=1\r\n[NH]\r\nVirtBase=11 농협\r\n"));
  reopened.fetchSharedSettings();
  EXPECT_EQ(reopened.virtualBankEdit()->text(), "11 농협");
  EXPECT_EQ(reopened.modeButtons()->checkedId(), 1);
  EXPECT_EQ(loadCmsLinkSettings().VirtBase, "20 우리");
  reopened.close();
}

TEST_F(SettingsDialogsTest, OnlyAnAdministratorIsOfferedTheManagerCode) {
  {
    TFormSLCashHelp dialog;
    dialog.show();
    ASSERT_TRUE(dialog.managerCodeEdit()->isVisibleTo(&dialog));
    dialog.managerCodeEdit()->setText(QStringLiteral("7788"));
    dialog.SaveSettings();
  }
  EXPECT_EQ(cmsManagerCode(), "7788");
  EXPECT_FALSE(bytesOf(userIni()).contains("7788"));

  writeFile(userIni(), QStringLiteral("[PASS]\r\nPassNoUse=N\r\n"));
  writeFile(home() + QStringLiteral("LOG/SLSTRING.INI"), QStringLiteral("[PASS]\r\nSUP=N\r\n"));
  TFormSLCashHelp dialog;
  dialog.show();
  EXPECT_FALSE(dialog.managerCodeEdit()->isVisibleTo(&dialog));
  dialog.close();
}

}  // namespace
