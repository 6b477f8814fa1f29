// The SMS settings and their dialog, offscreen: the passwords in the secret
// store (an old SLUSER.INI migrates; the file never holds one), the provider
// shown, Esc and the close box, the usage notice against a loopback
// provider, and the sign-up pages.
#include "tests/messaging/sms/sms_fixture.h"

#include "messaging/sms/settings/sms_settings.h"
#include "messaging/sms/settings/sms_settings_dialog.h"

#include "foundation/edit/masked_edit.h"
#include "tests/support/loopback_form_host.h"
#include "platform/net/http_client.h"
#include "tests/support/next_dialog.h"
#include "platform/secret/secret_store.h"
#include "tests/support/url_catcher.h"
#include "foundation/widgets/message_boxes.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Exercises SmsSettings directly and through its dialog, then compares what was left in
// SLUSER.INI, in the secret store and at a loopback server. A test writes the file first, opens
// the dialog with runDialog, and works on its child widgets by object name from inside the
// dialog's event loop. Esc and the OK button save and end with Accepted, while the close box
// discards and ends with Rejected. Saving also posts a usage notice, so a test that saves has to
// point NoticeSite at a loopback address.
class SmsSettingsTest : public SmsFolderTest {
 protected:
  QString settingsPath() const { return home() + QStringLiteral("LOG/SLUSER.INI"); }
  QByteArray settingsBytes() const { return bytesOf(settingsPath()); }
  // Opens the store anew at each call, so it sees what was written and not what some object
  // remembers. The "(none)" fallback tells a key that is missing from one stored empty.
  QString stored(const QString& key) const {
    return SecretStore(home() + QStringLiteral("LOG")).value(key, QStringLiteral("(none)"));
  }

  // Section SMS as given, the usage notice going to a loopback port where
  // nothing listens (saving sends one).
  void writeSms(const QString& sms) { writeSettings(sms + QStringLiteral("NoticeSite=http://127.0.0.1:1\r\n")); }

  // A name that isn't found is recorded as a failure, but the null pointer is still returned,
  // because a function with a result can't use ASSERT.
  template <typename T>
  static T* child(QWidget& dialog, const char* name) {
    T* found = dialog.findChild<T*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }

  // Shows a dialog, lets answer work on it, and returns its result.
  static int runDialog(const std::function<void(TFormSLSmsHelp&)>& answer) {
    // The timer fires once exec() has started the event loop. Whatever answer does, it must end by
    // closing the dialog, or exec() doesn't return. Taking answer by reference is fine, as it
    // outlives exec().
    TFormSLSmsHelp dialog;
    QTimer::singleShot(0, &dialog, [&] { answer(dialog); });
    return dialog.exec();
  }

  static void pressEscape(QWidget& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }

  ScriptedMessageBoxes boxes{true};
};

// Reading is what migrates: the settings object is const, yet the first read of a password writes
// the store and rewrites the file.
TEST_F(SmsSettingsTest, PasswordsOfAnOldFileMoveIntoTheSecretStoreAndLeaveTheFile) {
  writeSettings(QStringLiteral("[SMS]\r\nSMS=4\r\nUser4ID=office4\r\nUser4PASS=Old.Pass4\r\n"
                               "user5pass=\"  secret 5 \"\r\nUserTele=02-555-0101\r\n"));
  const SmsSettings settings;
  // Each password moves at its first read, whatever the key's letter case.
  EXPECT_EQ(settings.account(4).password, u"Old.Pass4");
  // The quoted value keeps its outer blanks. password() returns it exactly as stored, while
  // account() returns it trimmed as "secret 5".
  EXPECT_EQ(settings.password(5), u"  secret 5 ");
  EXPECT_EQ(settings.account(5).password, u"secret 5");
  // The whole file is compared in its CP949 bytes, so both password lines must be gone and the
  // order and text of the other lines untouched.
  EXPECT_EQ(settingsBytes(),
            cp949::encode(QStringLiteral("[SERVER]\r\nServerName=%1\r\n[SMS]\r\nSMS=4\r\nUser4ID=office4\r\n"
                                         "UserTele=02-555-0101\r\n")
                              .arg(dataFolder())));
  EXPECT_EQ(stored(QStringLiteral("SmsUser4PASS")), u"Old.Pass4");
  // Read again, from the store; a provider never given one has the default.
  EXPECT_EQ(settings.password(4), u"Old.Pass4");
  EXPECT_EQ(settings.account(1).id, u"_");
  // "_" stands for a value never entered. Callers who need to know whether a password exists must
  // ask hasPassword(), since password() doesn't return an empty text here.
  EXPECT_EQ(settings.password(1), u"_");
  EXPECT_FALSE(settings.hasPassword(1));

  // The section names no FTP account, so these are built-in defaults.
  const SmsPictureFtpAccount ftp = settings.pictureFtpAccount();
  EXPECT_EQ(ftp.port, 21);
  EXPECT_EQ(ftp.user, u"ijujrqm");
  EXPECT_EQ(ftp.password, u"upl5867");
}

// The dialog is more lenient than the router: for SMS=9 it checks provider 5, and Esc then writes
// that 5 to the file.
TEST_F(SmsSettingsTest, TheDialogShowsTheProviderInUseAndEscSavesIt) {
  const struct {
    const char* sms;  // section SMS
    const char* shown;
  } cases[] = {
      {"[SMS]\r\nOKTele=N\r\n", "RadioButtonS5"},  // no key: the provider the requests use
      {"[SMS]\r\nSMS=4\r\n", "RadioButtonS4"},
      {"[SMS]\r\nSMS=2\r\n", "RadioButtonS2"},
      {"[SMS]\r\nSMS=9\r\n", "RadioButtonS5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sms);
    writeSms(QString::fromUtf8(c.sms));
    EXPECT_EQ(runDialog([&](TFormSLSmsHelp& dialog) {
                EXPECT_TRUE(child<QRadioButton>(dialog, c.shown)->isChecked());
                pressEscape(dialog);
              }),
              QDialog::Accepted);
    // The radio buttons end in their provider number, so "RadioButtonS4" gives "4".
    const QString saved = QString::fromLatin1(c.shown).right(1);
    EXPECT_EQ(SmsSettings().providerNo({}), saved);
  }
}

// Covers one full save: an untouched password, a newly typed one and one never entered, each with
// a different result in the store.
TEST_F(SmsSettingsTest, PasswordsTypedGoToTheStoreAsTypedAndTheFileHoldsNone) {
  writeSms(QStringLiteral("[SMS]\r\nSMS=5\r\nUser5ID=office5\r\nUser5PASS=FromOldFile\r\nUserCash=Y\r\n"));
  EXPECT_EQ(runDialog([&](TFormSLSmsHelp& dialog) {
              // The old password has moved; the edit starts empty and says so.
              auto* password5 = child<TxEdit>(dialog, "xEditSMS_5PW");
              EXPECT_EQ(password5->text(), QString());
              EXPECT_EQ(password5->placeholderText(), u"(설정됨)");
              EXPECT_EQ(child<TxEdit>(dialog, "xEditSMS_4PW")->placeholderText(), QString());
              EXPECT_EQ(child<TxEdit>(dialog, "xEditSMS_5ID")->text(), u"office5");
              child<QRadioButton>(dialog, "RadioButtonS4")->setChecked(true);
              child<TxEdit>(dialog, "xEditSMS_4ID")->setText(QStringLiteral("office4"));
              // Sent as key presses, so the edit's own handling of typed characters takes part.
              // The capitals of the password must survive, while the ID typed below as NamooID is
              // saved as namooid.
              QTest::keyClicks(child<TxEdit>(dialog, "xEditSMS_4PW"), QStringLiteral("MiXed&Case 4"));
              auto* namoonetId = child<TxEdit>(dialog, "xEditSMS_NID");
              EXPECT_EQ(namoonetId->text(), u"_");  // an ID never entered
              // Without this the typed ID would be added to the "_" already in the edit.
              namoonetId->clear();
              QTest::keyClicks(namoonetId, QStringLiteral("NamooID"));
              child<TxEdit>(dialog, "xEditUserTele")->setText(QStringLiteral("02-555-0101"));
              child<QCheckBox>(dialog, "CheckBoxOKTele")->setChecked(true);
              child<QCheckBox>(dialog, "CheckBoxAnsw")->setChecked(true);
              child<QCheckBox>(dialog, "CheckBoxDupe")->setChecked(false);
              QTest::mouseClick(child<QPushButton>(dialog, "BitBtnOk"), Qt::LeftButton);
            }),
            QDialog::Accepted);

  const QByteArray file = settingsBytes();
  SCOPED_TRACE(file.toStdString());
  // "PASS" and "Pass" look for the keys, the other two for the values; a password key left behind
  // with an empty value would fail as well.
  for (const char* secret : {"FromOldFile", "MiXed", "PASS", "Pass"}) EXPECT_FALSE(file.contains(secret)) << secret;
  for (const char* line : {"SMS=4\r\n", "User4ID=office4\r\n", "User5ID=office5\r\n", "UserNID=namooid\r\n",
                           "UserTele=02-555-0101\r\n", "OKTele=Y\r\n", "Answ=Y\r\n", "Dupe=N\r\n", "UserCash=Y\r\n"})
    EXPECT_TRUE(file.contains(line)) << line;
  EXPECT_EQ(stored(QStringLiteral("SmsUser4PASS")), u"MiXed&Case 4");
  EXPECT_EQ(stored(QStringLiteral("SmsUser5PASS")), u"FromOldFile");  // an empty edit kept it
  // The provider had no password in the file and its edit stayed empty, so saving must not create
  // an entry for it.
  EXPECT_EQ(stored(QStringLiteral("SmsUserSPASS")), u"(none)");

  // The close box leaves everything as it was.
  EXPECT_EQ(runDialog([&](TFormSLSmsHelp& dialog) {
              child<QRadioButton>(dialog, "RadioButtonS1")->setChecked(true);
              child<TxEdit>(dialog, "xEditSMS_4PW")->setText(QStringLiteral("other"));
              // close() gives Rejected where Esc gives Accepted, so the two ways out must not be
              // routed to the same handler.
              dialog.close();
            }),
            QDialog::Rejected);
  // Compared byte for byte, so even rewriting the file with the same values in another order would
  // show.
  EXPECT_EQ(settingsBytes(), file);
  EXPECT_EQ(stored(QStringLiteral("SmsUser4PASS")), u"MiXed&Case 4");
}

// Just a capital Y keeps the switch on. A small y and a missing key are both written back as N
// when the dialog saves.
TEST_F(SmsSettingsTest, RechargeSwitchIsKeptOnlyWhenOn) {
  const struct {
    const char* userCash;
    const char* saved;
  } cases[] = {{"UserCash=Y\r\n", "UserCash=Y"}, {"UserCash=y\r\n", "UserCash=N"}, {"", "UserCash=N"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.userCash);
    writeSms(QStringLiteral("[SMS]\r\n") + QString::fromUtf8(c.userCash));
    runDialog([](TFormSLSmsHelp& dialog) { pressEscape(dialog); });
    EXPECT_TRUE(settingsBytes().contains(c.saved));
  }
}

TEST_F(SmsSettingsTest, SavingSendsTheUsageNoticeOfTheChosenProviderAndIgnoresItsFailure) {
  LoopbackFormHost maker({{QStringLiteral("/call/csprogram/csMemCall.asp"), QStringLiteral("OK")}});
  // Written whole rather than through writeSettings, because the notice needs SiteCode in section
  // SERVER. NoticeSite ends in a slash, and the path expected below shows that it isn't doubled.
  writeFile(home() + QStringLiteral("LOG/SLUSER.INI"),
            QStringLiteral("[SERVER]\r\nServerName=%1\r\nSiteCode=강남 01\r\n[SMS]\r\nSMS=5\r\nNoticeSite=%2/\r\n")
                .arg(dataFolder(), maker.site()));
  runDialog([&](TFormSLSmsHelp& dialog) {
    child<TxEdit>(dialog, "xEditSMS_5ID")->setText(QStringLiteral("a&b=c"));
    pressEscape(dialog);
  });
  // A blank ID of the chosen provider sends nothing.
  runDialog([&](TFormSLSmsHelp& dialog) {
    // The choice of provider decides which ID is looked at: provider 5 still has one in the file,
    // yet nothing is sent for it.
    child<QRadioButton>(dialog, "RadioButtonS4")->setChecked(true);
    child<TxEdit>(dialog, "xEditSMS_4ID")->setText(QStringLiteral("   "));
    pressEscape(dialog);
  });
  const QList<LoopbackFormHost::Request> requests = maker.requests();
  ASSERT_EQ(requests.size(), 1);
  EXPECT_EQ(requests[0].path, u"/call/csprogram/csMemCall.asp");
  EXPECT_EQ(requests[0].headers.value(QStringLiteral("content-type")), u"application/x-www-form-urlencoded");
  EXPECT_EQ(requests[0].headers.value(QStringLiteral("user-agent")), QLatin1String(net::kFormUserAgent));
  // The values are CP949 bytes, percent-encoded with small hex digits and with blanks as plus
  // signs: the site code's Hangul becomes %b0%ad%b3%b2, and & and = inside the ID become %26 and
  // %3d, so they can't split the pairs.
  EXPECT_EQ(requests[0].body, QByteArray("MODE=GUEST&SERI=%b0%ad%b3%b2+01&MSMSIS=5&MSMSID=a%26b%3dc"));

  // A dead server: the settings are saved and the dialog closes quietly.
  maker.stop();
  EXPECT_EQ(runDialog([&](TFormSLSmsHelp& dialog) {
              // The previous dialog saved provider 4 with a blank ID, which sends nothing. Going
              // back to 5, whose ID is still stored, makes the save really try the dead server.
              child<QRadioButton>(dialog, "RadioButtonS5")->setChecked(true);
              pressEscape(dialog);
            }),
            QDialog::Accepted);
  EXPECT_EQ(SmsSettings().providerNo({}), u"5");
  EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(SmsSettingsTest, SignUpOpensTheProvidersPageOrSaysItsAddressIsMissing) {
  UrlCatcher catcher;
  // The blanks around the address and its closing slash must not reach the page opened. SuremSite
  // is left out so that the second button has no address to open.
  writeSettings(QStringLiteral("[SMS]\r\nMSoftSite= https://partner.example.co.kr/ \r\n"));
  runDialog([&](TFormSLSmsHelp& dialog) {
    QTest::mouseClick(child<QPushButton>(dialog, "SpeedButton4Join"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(dialog, "SpeedButtonSJoin1"), Qt::LeftButton);
    auto* second = child<QPushButton>(dialog, "SpeedButtonSJoin2");
    EXPECT_FALSE(second->isEnabled());
    // The window is made active first, because Qt shortcuts fire only in an active window.
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QTest::keyClick(&dialog, Qt::Key_F3);
    EXPECT_TRUE(second->isEnabled());
    dialog.close();
  });
  // One entry only: the button without an address opened nothing, and its box names the missing
  // key.
  EXPECT_EQ(catcher.opened, QStringList{QStringLiteral("https://partner.example.co.kr/member/join.asp")});
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_TRUE(boxes.shown()[0].message.startsWith(QStringLiteral("슈어엠의 인터넷 주소가 설정되어 있지 않아")));
  EXPECT_TRUE(boxes.shown()[0].message.contains(QStringLiteral("SuremSite")));
}

}  // namespace
