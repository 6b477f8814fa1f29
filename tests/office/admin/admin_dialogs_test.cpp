// The administration dialogs under the offscreen platform: the login, the
// settings dialog, the user registry and the colour table.
#include "office/admin/color_table.h"
#include "office/admin/server_settings_dialog.h"
#include "office/agency/shell_table_layouts.h"
#include "tests/support/catalogue_fixture.h"
#include "platform/ini/ini_file.h"
#include "foundation/settings/session_rights.h"
#include "foundation/settings/settings.h"
#include "foundation/tables/data_folder_setup.h"
#include "office/users/login.h"
#include "office/users/password_hash.h"
#include "office/users/user_registry.h"
#include "office/users/user_registry_dialog.h"
#include "foundation/widgets/message_boxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace {

// Runs the login, the settings dialog, the user registry dialog and the colour table as real
// widgets, without a person at the keyboard. SetUp lays down an empty registry table and an INI
// file pointing at the data folder, and tests that need users call registerUsers before they log
// in. Input goes in through named child widgets or direct calls such as tryLogIn and saveSettings.
// Results are then read from the widgets, the recorded message boxes, the files on disk and the
// session functions such as xUserID. The logged-in user outlives the dialog that set it, so
// TearDown releases it.
class AdminDialogsTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    // The layouts must be registered first, because the next line looks one up by file name and
    // dereferences the result at once.
    registerShellTables();
    dbf::Table::create(registryPath(), findTableLayout(u"SLPASS21.DBF")->fields);
    writeFile(userIni(), QStringLiteral("[SERVER]\r\nServerName=%1\r\n").arg(dataFolder()));
  }

  void TearDown() override {
    // Released before the base fixture is torn down; otherwise the user granted in one test would
    // still be logged in when the next one starts.
    releaseLoggedInUser();
    CatalogueTest::TearDown();
  }

  QString registryPath() const { return dataPath(QStringLiteral("SLPASS21.DBF")); }
  QString userIni() const { return home() + QStringLiteral("LOG/SLUSER.INI"); }

  // Slot 1 admin/root1 and slot 2 lee/ship12 without the delete right,
  // slot 3 gone/pass3 stopped; rights enforced.
  void registerUsers() {
    // The table was created empty, yet LoadUsers returns a list whose slots can be indexed
    // straight away. List index 0 is slot 1, so slot 2 is users[1]. Slot 1 keeps the name and
    // rights LoadUsers gave it, and just its ID and password are set.
    dbf::Table registry;
    openUserRegistry(dataFolder(), registry);
    QList<tUserRec> users = LoadUsers(registry);
    users[0].id = QStringLiteral("admin");
    users[0].password = hashPassword(QStringLiteral("root1"));
    users[1] = {QStringLiteral("이순신"), QStringLiteral("lee"), hashPassword(QStringLiteral("ship12")), {}, kSlotActive};
    users[1].rights.fill(kRightAllowed);
    // Index 2 is the delete right: after lee logs in, xCanDelete is false while xCanAdd is true.
    users[1].rights[2] = kRightRefused;
    users[2] = {QStringLiteral("정지"), QStringLiteral("gone"), hashPassword(QStringLiteral("pass3")), {}, kSlotStopped};
    users[2].rights.fill(kRightAllowed);
    SaveUsers(registry, users);
    writeRegistrySwitches(dataFolder(), {false, false});
  }

  template <typename T>
  static T* child(QWidget* parent, const char* name) {
    // EXPECT_NE is used because an ASSERT macro returns without a value and cannot stand in a
    // function that returns a pointer. The widget's name is printed, so a renamed control is easy
    // to find.
    T* found = parent->findChild<T*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
};

TEST_F(AdminDialogsTest, WithoutEnforcedRightsThereIsNoLogin) {
  EXPECT_TRUE(logIn(nullptr));  // no shared LOG folder: PassNoUse is "Y"
}

TEST_F(AdminDialogsTest, LoginRefusesWrongPasswordsAndStoppedSlotsAndWritesTheGrantedUser) {
  registerUsers();
  ScriptedMessageBoxes boxes;
  TFormLogin dialog;
  // Three refusals with one message each: a wrong password, an unknown ID, and the right password
  // for a stopped slot. The first two must read the same, so the text does not reveal whether an
  // ID exists. The third shows that the slot's state is checked as well as the password.
  EXPECT_FALSE(dialog.tryLogIn(QStringLiteral("lee"), QStringLiteral("wrong")));
  EXPECT_FALSE(dialog.tryLogIn(QStringLiteral("nobody"), QStringLiteral("ship12")));
  EXPECT_FALSE(dialog.tryLogIn(QStringLiteral("gone"), QStringLiteral("pass3")));
  ASSERT_EQ(boxes.shown().size(), 3);
  EXPECT_EQ(boxes.shown()[0].message, u"아이디 또는 패스워드가 맞지 않습니다");
  EXPECT_EQ(boxes.shown()[1].message, boxes.shown()[0].message);
  EXPECT_TRUE(boxes.shown()[2].message.startsWith(u"사용이 중지된 아이디입니다"));
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(child<QLineEdit>(&dialog, "xEditUserPass")->text().isEmpty());
  EXPECT_EQ(xUserID(), u"PELNOR");  // nothing written yet

  // The registry holds lee and the hash of ship12, so capitals getting in shows that case is
  // ignored for both the ID and the password.
  EXPECT_TRUE(dialog.tryLogIn(QStringLiteral("LEE"), QStringLiteral("SHIP12")));
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(xUserID(), u"LEE");
  EXPECT_EQ(xUserName(), u"이순신");
  EXPECT_FALSE(xCanDelete());
  EXPECT_TRUE(xCanAdd());

  // A registry that cannot be opened is told, and nobody gets in.
  QFile::remove(registryPath());
  // The message count is cumulative: three refusals, none for the successful login, and one more
  // here makes four.
  TFormLogin again;
  EXPECT_FALSE(again.tryLogIn(QStringLiteral("lee"), QStringLiteral("ship12")));
  EXPECT_EQ(boxes.shown().size(), 4);
}

TEST_F(AdminDialogsTest, SettingsDialogShowsOddValuesByTheirRulesAndSavesOnlyOnSave) {
  // Each odd value has its own fallback: a blank ServerName shows the home folder, ColorMode 7
  // selects the third radio button, and the unreadable ColorUser becomes 15461355, which is
  // 0xEBEBEB.
  writeFile(userIni(), QStringLiteral("[SERVER]\r\nServerName=   \r\nAppMode=1\r\nAppName=사무소\r\n"));
  writeFile(home() + QStringLiteral("LOG/SLCOLOR.INI"), QStringLiteral("[COLOR]\r\nColorMode=7\r\nColorUser=x\r\n"));
  ScriptedMessageBoxes boxes;
  {
    TFormSLServer dialog(QStringLiteral("구인구직관리"));
    EXPECT_EQ(dialog.findChild<QTabWidget*>()->currentIndex(), 1);
    EXPECT_EQ(child<QLineEdit>(&dialog, "xEditServerName")->text(), home());
    EXPECT_EQ(child<QLineEdit>(&dialog, "xEditAppName")->text(), u"사무소");
    EXPECT_TRUE(child<QCheckBox>(&dialog, "CheckBoxAppMode")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(&dialog, "CheckBoxHomePage")->isEnabled());
    EXPECT_TRUE(child<QRadioButton>(&dialog, "RadioButtonC3")->isChecked());
    EXPECT_EQ(dialog.settings().colorUser, 15461355u);
    child<QPushButton>(&dialog, "StaticTextC02")->click();  // a swatch: the colour, not the mode
    EXPECT_EQ(dialog.settings().colorUser, 0xFFEEEEu);
    // An edit followed by Close must leave the file alone. The value read back below is still the
    // blank one, not the share path typed here.
    child<QLineEdit>(&dialog, "xEditServerName")->setText(QStringLiteral("//pc/share/"));
    child<QPushButton>(&dialog, "BitBtnClose")->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
  }
  EXPECT_EQ(ini::readValue(userIni(), QStringLiteral("SERVER"), QStringLiteral("ServerName"), {}), u"");

  // A second dialog starts again from the files. Saving replaces the blank ServerName with the
  // home folder and mode 7 with 2, and the spaces around the site code are trimmed.
  TFormSLServer dialog(QStringLiteral("구인구직관리"));
  child<QRadioButton>(&dialog, "RadioButtonC2")->setChecked(true);
  child<QPushButton>(&dialog, "BitBtnAuto")->click();
  child<QLineEdit>(&dialog, "xEditSiteCode")->setText(QStringLiteral(" 강남01 "));
  child<QPushButton>(&dialog, "BitBtnOK")->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(ini::readValue(userIni(), QStringLiteral("SERVER"), QStringLiteral("ServerName"), {}), home());
  EXPECT_EQ(ini::readValue(home() + QStringLiteral("LOG/SLCOLOR.INI"), QStringLiteral("COLOR"),
                           QStringLiteral("ColorMode"), {}),
            u"2");
  EXPECT_EQ(xSiteCode(), u"강남01");  // the prefix of the web-backup archives
  EXPECT_TRUE(boxes.shown().isEmpty());
}

// Another data folder is saved only where the tables are, or are made on
// the user's word; otherwise the old one stays and the dialog stays open.
TEST_F(AdminDialogsTest, SettingsDialogTakesAnotherDataFolderOnlyWithItsTables) {
  // Reads the file afresh on every call, so it reports what is on disk rather than what the dialog
  // holds.
  const auto savedServerName = [this] {
    return ini::readValue(userIni(), QStringLiteral("SERVER"), QStringLiteral("ServerName"), {});
  };
  const QString missing = root() + QStringLiteral("/office/nowhere");
  const QString empty = root() + QStringLiteral("/office/new");
  ASSERT_TRUE(QDir().mkpath(empty));
  ScriptedMessageBoxes boxes;
  // One dialog serves all three attempts, so a refused save has to leave it usable for the next.
  TFormSLServer dialog(QStringLiteral("구인구직관리"));
  QLineEdit* serverName = child<QLineEdit>(&dialog, "xEditServerName");

  // A folder that does not exist gets a plain notice naming the path, not a question, and is not
  // created.
  serverName->setText(missing);
  EXPECT_FALSE(dialog.saveSettings());
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].kind, MessageBoxKind::Ok);
  EXPECT_TRUE(boxes.shown()[0].message.contains(missing)) << boxes.shown()[0].message.toStdString();
  EXPECT_FALSE(QFileInfo::exists(missing));

  serverName->setText(empty);
  // No answer has been queued, so the question counts as declined: the folder stays empty and the
  // old ServerName remains in the file.
  EXPECT_FALSE(dialog.saveSettings());  // asked, and No
  ASSERT_EQ(boxes.shown().size(), 2);
  EXPECT_EQ(boxes.shown()[1].message, newDataFolderQuestion(empty));
  EXPECT_TRUE(QDir(empty).isEmpty());
  EXPECT_EQ(savedServerName(), dataFolder());
  EXPECT_NE(dialog.result(), QDialog::Accepted);

  // The folder text is unchanged from the declined attempt; the queued yes alone makes the
  // difference. The tables are now made, the new path is saved and the dialog is accepted.
  boxes.queueAnswers({true});
  EXPECT_TRUE(dialog.saveSettings());
  EXPECT_EQ(boxes.shown().size(), 3);
  EXPECT_EQ(dataFolderState(empty), DataFolderState::InUse);
  EXPECT_EQ(savedServerName(), empty);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(AdminDialogsTest, RegistryNeverShowsPasswordsAndStoresOnlyHashes) {
  ScriptedMessageBoxes boxes;
  {
    TFormSLPass21 dialog;
    ASSERT_TRUE(child<QPushButton>(&dialog, "BitBtnOK")->isEnabled());
    EXPECT_EQ(child<QLineEdit>(&dialog, "xEditUserName01")->text(), u"전산관리자");
    // The keyboard starts in the administrator's ID (its name is fixed).
    dialog.show();
    // Qt reports a focus widget just for the active window, so the test waits for activation
    // before asking.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>(&dialog, "xEditUserID01"));
    dialog.hide();
    EXPECT_TRUE(child<QCheckBox>(&dialog, "CheckBoxNoUse")->isChecked());

    // Turning the login on without the administrator's password is refused.
    child<QCheckBox>(&dialog, "CheckBoxNoUse")->setChecked(false);
    child<QLineEdit>(&dialog, "xEditUserID01")->setText(QStringLiteral("admin"));
    EXPECT_FALSE(dialog.saveUsers());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].message.startsWith(u"전산관리자의 아이디와 패스워드를"));
    // The registry is opened separately to prove that the refused save wrote no records at all.
    dbf::Table table;
    table.setTableName(registryPath());
    table.open();
    EXPECT_EQ(table.recordCount(), 0);

    child<QLineEdit>(&dialog, "xEditUserPass01")->setText(QStringLiteral("QWERTY9"));
    child<QLineEdit>(&dialog, "xEditUserName02")->setText(QStringLiteral("직원"));
    child<QLineEdit>(&dialog, "xEditUserID02")->setText(QStringLiteral("clerk"));
    child<QLineEdit>(&dialog, "xEditUserPass02")->setText(QStringLiteral("ASDFGH8"));
    QPushButton* del = child<QPushButton>(&dialog, "StaticTextDel02");
    QPushButton* active = child<QPushButton>(&dialog, "StaticTextEna02");
    // The delete right of a new slot starts refused, and one click turns it to allowed. This is
    // the right the clerk is found to have after logging in below.
    EXPECT_EQ(del->text(), kRightRefused);
    del->click();
    active->click();
    EXPECT_EQ(del->text(), kRightAllowed);
    EXPECT_EQ(active->text(), kSlotActive);
    // The administrator's own SUP button is disabled, so that right cannot be switched off from
    // this dialog.
    EXPECT_FALSE(child<QPushButton>(&dialog, "StaticTextSup01")->isEnabled());
    EXPECT_TRUE(dialog.saveUsers());
  }
  // The raw file is searched instead of the table's fields, so a plain password would be found
  // wherever it was stored.
  const QByteArray bytes = bytesOf(registryPath());
  EXPECT_FALSE(bytes.contains("QWERTY9"));
  EXPECT_FALSE(bytes.contains("ASDFGH8"));
  EXPECT_FALSE(xPassNoUse());

  // Opened again: the passwords stay hidden, and the administrator may save.
  xIniWrite(QStringLiteral("PASS"), QStringLiteral("SUP"), QStringLiteral("Y"));
  TFormSLPass21 dialog;
  EXPECT_TRUE(child<QLineEdit>(&dialog, "xEditUserPass02")->text().isEmpty());
  // The field is empty even though a password exists; the placeholder is what tells the user that
  // one is set.
  EXPECT_EQ(child<QLineEdit>(&dialog, "xEditUserPass02")->placeholderText(), u"(설정됨)");
  EXPECT_EQ(child<QPushButton>(&dialog, "StaticTextDel02")->text(), kRightAllowed);
  EXPECT_TRUE(child<QPushButton>(&dialog, "BitBtnOK")->isEnabled());

  // Logged in without the administrator right, the clerk sees the register
  // but cannot save it, whatever the session keys in SLSTRING.INI say and
  // whether they are there at all.
  TFormLogin login;
  EXPECT_TRUE(login.tryLogIn(QStringLiteral("clerk"), QStringLiteral("asdfgh8")));
  // The pass that writes the key comes first, so the file is there for the second pass to remove.
  // The rights must come out the same both times, which shows that they follow the login and not
  // the file.
  for (const bool edited : {true, false}) {
    if (edited)
      xIniWrite(QStringLiteral("PASS"), QStringLiteral("SUP"), QStringLiteral("Y"));
    else
      ASSERT_TRUE(QFile::remove(home() + QStringLiteral("LOG/SLSTRING.INI")));
    EXPECT_FALSE(xCanSUP());
    EXPECT_TRUE(xCanDelete());
    EXPECT_EQ(xUserID(), u"CLERK");
    // Built anew in each pass, after the file has changed, so the button reflects that pass's
    // state.
    TFormSLPass21 readOnly;
    EXPECT_FALSE(child<QPushButton>(&readOnly, "BitBtnOK")->isEnabled()) << (edited ? "SUP=Y" : "no SLSTRING.INI");
  }
}

TEST_F(AdminDialogsTest, ColourTableCaptionsTheTwelveColours) {
  TFormColorTable table;
  QStringList captions;
  // Collects every label in the dialog, so twelve also means there are no labels besides the
  // captions. The checks use contains and do not depend on the order of the labels.
  for (const QLabel* label : table.findChildren<QLabel*>()) captions.append(label->text());
  EXPECT_EQ(captions.size(), 12);
  EXPECT_TRUE(captions.contains(u"00B8EBCA"));
  EXPECT_TRUE(captions.contains(u"00CFD3BE"));
}

}  // namespace
