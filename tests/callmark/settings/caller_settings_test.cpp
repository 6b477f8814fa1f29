/*
 * Checks how the settings of one PC pass between the INI files under LOG and the code that uses
 * them. SLCALLER.INI holds the call settings, and both of its readers must give the same defaults
 * for it. SLUSER.INI holds the carrier accounts, with ids raised by one per byte, while passwords
 * go to a separate store. The tests either write a file and load it, or save and look at its
 * bytes, and a refused save must leave the file as it was.
 */
#include "platform/failure.h"
#include "tests/support/program_folder_fixture.h"
#include "callmark/settings/caller_set_section.h"
#include "callmark/settings/caller_settings.h"
#include "callmark/settings/carrier_accounts.h"
#include "callmark/settings/raised_text.h"

namespace {

class CallerSettingsTest : public ProgramFolderTest {
 protected:
  QString perPc(const char* file) const { return home() + QStringLiteral("LOG/") + QLatin1String(file); }
};

// What the settings window shows and what the call window uses are the
// same defaults: no device, COM1, the call window on top.
TEST_F(CallerSettingsTest, APcWithoutSettingsGivesTheDefaultsTheCallWindowUses) {
  const CallerSetValues values = readCallerSet(settingsWindowKeys());
  const QList<std::pair<const char*, const char*>> cases{
      {"CIDIS", "3"}, {"CIDP1", "Y"}, {"CIDP2", "N"}, {"TopOn", "Y"}, {"SpmOn", "N"},
      {"SCRON", "Y"}, {"COLON", "Y"}, {"LINIS", "11"}, {"MYCALL", "010-"}};
  for (const auto& [key, value] : cases) EXPECT_EQ(values.value(QLatin1String(key)), QLatin1String(value)) << key;
  EXPECT_EQ(values.value(QStringLiteral("CIDN23")), QStringLiteral("회선2x3"));

  const CallerSettings settings = loadCallerSettings();
  EXPECT_EQ(settings.deviceCode, QStringLiteral("3"));
  // The array counts from zero and the keys from one: CIDP1=Y and CIDP2=N above give true, then
  // false.
  EXPECT_EQ(settings.portsUsed, (std::array<bool, 5>{true, false, false, false, false}));
  EXPECT_FALSE(settings.markSpam);
  EXPECT_EQ(settings.callKeeperKey, QStringLiteral("0000000000"));
  EXPECT_EQ(settings.lineNames.value(QStringLiteral("CIDx07")), QStringLiteral("회선07"));
  // Loading must only read, so a PC that has saved nothing gets no folder.
  EXPECT_FALSE(QFileInfo::exists(home() + QStringLiteral("LOG")));
}

TEST_F(CallerSettingsTest, TheCallWindowReadsKeysInAnyLetterCase) {
  // The section name is in another case too. CIDP1 is off and CIDP4 on, so only element 3 is true;
  // CIDP2 is absent and keeps its default N.
  writeFile(perPc("SLCALLER.INI"),
            QStringLiteral("[set]\r\ncidis=5\r\nCidP1=N\r\ncidp4=Y\r\nMOSON=Y\r\nSPMON=Y\r\nckkey=1A2B3C4D5E\r\n"
                           "CIDN12=카운터\r\n"));
  const CallerSettings settings = loadCallerSettings();
  EXPECT_EQ(settings.deviceCode, QStringLiteral("5"));
  EXPECT_EQ(settings.portsUsed, (std::array<bool, 5>{false, false, false, true, false}));
  EXPECT_TRUE(settings.deviceClock);
  EXPECT_TRUE(settings.markSpam);
  EXPECT_EQ(settings.callKeeperKey, QStringLiteral("1A2B3C4D5E"));
  EXPECT_EQ(settings.lineNames.value(QStringLiteral("CIDN12")), QStringLiteral("카운터"));
}

TEST_F(CallerSettingsTest, ASaveIsWrittenWholeOrNotAtAll) {
  const QByteArray before("[SET]\r\nCIDIS=4\r\nCIDN11=old\r\n");
  writeFile(perPc("SLCALLER.INI"), QString::fromLatin1(before));
  // The first two values are good and the third does not fit on one INI line, so a writer that met
  // the bad value midway would already have changed CIDIS.
  CallerSetValues values{{QStringLiteral("CIDIS"), QStringLiteral("8")},
                         {QStringLiteral("CIDN11"), QStringLiteral("new")},
                         {QStringLiteral("CIDN12"), QStringLiteral("two\nlines")}};
  EXPECT_THROW(writeCallerSet(settingsWindowKeys(), values), Failure);
  EXPECT_EQ(bytesOf(perPc("SLCALLER.INI")), before);

  values.remove(QStringLiteral("CIDN12"));
  writeCallerSet(settingsWindowKeys(), values);
  // Both keys are replaced in place, and keys absent from values are not added with their
  // defaults.
  EXPECT_EQ(bytesOf(perPc("SLCALLER.INI")), QByteArray("[SET]\r\nCIDIS=8\r\nCIDN11=new\r\n"));
}

TEST_F(CallerSettingsTest, IdsAreStoredWithEveryByteRaisedByOne) {
  // Raising works on CP949 bytes, not on characters: '-' is 0x2D and becomes '.', 0x2E, while 가
  // goes from 0xB0A1 to 0xB1A2.
  const QList<std::pair<QString, QString>> cases{{QStringLiteral("abc"), QStringLiteral("bcd")},
                                                 {QStringLiteral("070-1234"), QStringLiteral("181.2345")},
                                                 {QStringLiteral("가"), QStringLiteral("괍")},
                                                 {QString(), QString()}};
  for (const auto& [text, stored] : cases) {
    EXPECT_EQ(raisedText(text), stored) << text.toStdString();
    EXPECT_EQ(loweredText(stored), text) << text.toStdString();
  }
  // A tab would be stored as a line break; 0xC8FE raises into no character.
  for (const QString& text : {QStringLiteral("a\tb"), QStringLiteral("힝")})
    EXPECT_THROW(raisedText(text), Failure) << text.toStdString();
}

TEST_F(CallerSettingsTest, AccountsGoToTheFileAndPasswordsToTheStore) {
  CarrierAccounts accounts;
  accounts.kt = {true, QStringLiteral("abc")};
  accounts.lgUsed = true;
  accounts.lgOwnLine = 2;
  // Lines count from zero here and from one in the file and in lgPassword, so lg[1] is written
  // under the keys ending in 02.
  accounts.lg[1] = {true, QStringLiteral("07012345678"), QStringLiteral("010-9999-8888"), QStringLiteral("2024030109"),
                    3};
  CarrierPasswords typed;
  typed.kt = QStringLiteral("Kt-pass7");
  typed.lg[1] = QStringLiteral("lg-pass2");
  writeCarrierAccounts(accounts, typed);

  const QByteArray file = bytesOf(perPc("SLUSER.INI"));
  // The ids are raised, but the forwarding number FT02 is stored as given. US01=N shows that an
  // unused line is written too.
  for (const char* line : {"[KT]", "UserOK=Y", "UserID=bcd", "[LGCEN]", "LINE=2", "US02=Y", "ID02=18123456789",
                           "FT02=010-9999-8888", "FD02=2024030109", "FW02=3", "US01=N"})
    EXPECT_TRUE(file.contains(line)) << line;
  // Both passwords are looked for as typed and as raised, Kt-pass7 being Lu.qbtt8, and so are the
  // key names that would hold them.
  for (const char* secret : {"Kt-pass7", "Lu.qbtt8", "lg-pass2", "mh.qbtt3", "UserPW", "PW02"})
    EXPECT_FALSE(file.contains(secret)) << secret;
  EXPECT_EQ(ktPassword(), QStringLiteral("Kt-pass7"));
  EXPECT_EQ(lgPassword(2), QStringLiteral("lg-pass2"));
  EXPECT_EQ(lgPassword(1), QString());

  const CarrierAccounts read = readCarrierAccounts();
  EXPECT_TRUE(read.kt.used);
  EXPECT_EQ(read.kt.userId, QStringLiteral("abc"));
  EXPECT_EQ(read.lgOwnLine, 2);
  EXPECT_EQ(read.lg[1].number, QStringLiteral("07012345678"));
  EXPECT_EQ(read.lg[1].forwardKind, 3);
  EXPECT_FALSE(read.lg[0].used);

  // Without a typed password the stored one stays; an id with no stored
  // form changes nothing.
  accounts.kt.userId = QStringLiteral("힝");
  EXPECT_THROW(writeCarrierAccounts(accounts, {}), Failure);
  EXPECT_EQ(bytesOf(perPc("SLUSER.INI")), file);
  accounts.kt.userId = QStringLiteral("abd");
  writeCarrierAccounts(accounts, {});
  EXPECT_EQ(ktPassword(), QStringLiteral("Kt-pass7"));
}

TEST_F(CallerSettingsTest, PasswordsOfAnEarlierSetUpMoveIntoTheStoreAtTheFirstRead) {
  // A lone '_' must read as empty, not be lowered to '^'. The passwords are raised: qx2 lowers to
  // pw1, and y: to x9, as ':' follows '9'.
  writeFile(perPc("SLUSER.INI"),
            QStringLiteral("[SERVER]\r\nServerName=/data\r\n[KT]\r\nUserOK=Y\r\nUserID=_\r\nUserPW=qx2\r\n"
                           "[LGCEN]\r\nID02=181\r\nPW02=y:\r\nPW03=_\r\nFT02=_\r\n"));
  // This read is what moves the passwords, so it comes before the store is asked for them.
  const CarrierAccounts accounts = readCarrierAccounts();
  EXPECT_EQ(accounts.kt.userId, QString());  // never filled in
  EXPECT_EQ(accounts.lg[1].number, QStringLiteral("070"));
  EXPECT_EQ(accounts.lg[1].forwardTarget, QString());
  EXPECT_EQ(ktPassword(), QStringLiteral("pw1"));
  EXPECT_EQ(lgPassword(2), QStringLiteral("x9"));
  EXPECT_EQ(lgPassword(3), QString());
  // The PW lines are gone, the unfilled PW03 too, and the other lines keep their order and
  // content.
  EXPECT_EQ(bytesOf(perPc("SLUSER.INI")),
            QByteArray("[SERVER]\r\nServerName=/data\r\n[KT]\r\nUserOK=Y\r\nUserID=_\r\n"
                       "[LGCEN]\r\nID02=181\r\nFT02=_\r\n"));
}

}  // namespace
