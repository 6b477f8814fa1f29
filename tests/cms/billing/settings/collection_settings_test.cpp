/*
 * Checks how the billing and bank-link settings survive a round trip through two INI files and a
 * secret store. Each test seeds a file or starts with none, calls the load and save functions,
 * then looks at the returned struct and sometimes at the raw file. The mode getters are read after
 * a save to show that they follow the saved settings.
 */
#include "cms/billing/settings/cms_link_settings.h"
#include "cms/billing/settings/collection_settings.h"
#include "platform/ini/ini_file.h"
#include "tests/support/program_folder_fixture.h"

namespace {

class CollectionSettingsTest : public ProgramFolderTest {
 protected:
  // The secret store keeps to its file: no keyring answers.
  static void SetUpTestSuite() { qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus"); }

  // The link settings functions take no path, so a test seeds and inspects their file here, under
  // the fixture's home folder.
  QString userIni() const { return home() + QStringLiteral("LOG/SLUSER.INI"); }
  QString billIni() const { return home() + QStringLiteral("LOG/SLCashBill.INI"); }
};

TEST_F(CollectionSettingsTest, AFreshPcReadsTheDefaults) {
  // With nothing saved, PDATE falls back to the month passed in and NDATE to the day passed in,
  // here 2015.03 and 2015.03.09.
  const CashBillSettings bill = readCashBillSettings(QStringLiteral("2015.03"), QDate(2015, 3, 9));
  EXPECT_EQ(bill.CELL, "1");
  EXPECT_EQ(bill.RFORM, "1");
  EXPECT_EQ(bill.RTITLE, "수납관리");
  EXPECT_FALSE(bill.RTITLEOK);
  EXPECT_EQ(bill.MStat, "1");
  EXPECT_EQ(bill.GOOD, "정수기임차비");
  EXPECT_EQ(bill.MEMO[0], "★고지서재중★");
  EXPECT_EQ(bill.MEMO[4], "_");
  EXPECT_EQ(bill.GFORM, "0");
  EXPECT_EQ(bill.BANK[5], "_");
  EXPECT_EQ(bill.PDATE, "2015.03");
  EXPECT_EQ(bill.NDATE, "2015.03.09");
  EXPECT_EQ(cmsCollectionMode(), "1");
  EXPECT_EQ(cmsArrearsMode(), "1");

  const CmsLinkSettings link = loadCmsLinkSettings();
  EXPECT_EQ(link.CMS, "1");
  EXPECT_EQ(link.UserID, "pelnor");
  EXPECT_EQ(link.UserPW, "pelnor");
  EXPECT_EQ(link.VirtBase, "11 농협");
  EXPECT_EQ(link.CashMobile, "010-");
  EXPECT_FALSE(link.VirtMsgOk1);
  EXPECT_TRUE(cmsManagerCode().isEmpty());
}

TEST_F(CollectionSettingsTest, EachMonthKeepsItsSlipDatesAndTheGiroFormHasItsOwnKey) {
  // BFORM starts at 2 so that saving GFORM as 1 would show up if both went to the same key.
  writeFile(billIni(), QStringLiteral("[SET]\r\nBFORM=2\r\n[2015.02]\r\nPDATE=2015.01\r\nNDATE=2015.02.25\r\n"));
  CashBillSettings march = readCashBillSettings(QStringLiteral("2015.03"), QDate(2015, 3, 9));
  march.PDATE = QStringLiteral("2015.02");
  march.NDATE = QStringLiteral("2015.03.31");
  march.GFORM = QStringLiteral("1");
  march.MStat = QStringLiteral("2");
  march.RTITLEOK = true;
  saveCashBillSettings(march, QStringLiteral("2015.03"));

  const CashBillSettings february = readCashBillSettings(QStringLiteral("2015.02"), QDate(2015, 3, 9));
  EXPECT_EQ(february.PDATE, "2015.01");
  EXPECT_EQ(february.NDATE, "2015.02.25");
  // The later day matters: a fallback would give NDATE 2015.04.01, so 2015.03.31 can only come
  // from the saved month.
  const CashBillSettings again = readCashBillSettings(QStringLiteral("2015.03"), QDate(2015, 4, 1));
  EXPECT_EQ(again.PDATE, "2015.02");
  EXPECT_EQ(again.NDATE, "2015.03.31");
  EXPECT_EQ(again.GFORM, "1");
  EXPECT_TRUE(again.RTITLEOK);
  // The result report's form is not the giro slip's.
  EXPECT_EQ(ini::readValue(billIni(), QStringLiteral("SET"), QStringLiteral("BFORM"), QString()), "2");
  // The arrears mode is the MStat saved above, no longer its default of 1.
  EXPECT_EQ(cmsArrearsMode(), "2");
}

TEST_F(CollectionSettingsTest, ThePasswordLivesInTheStoreNeverInTheIniFile) {
  // An earlier version left it in clear: it moves out at the first read.
  writeFile(userIni(), QStringLiteral("[NH]\r\nUserID=office1\r\nUserPW=Old#Pw9\r\n"));
  CmsLinkSettings settings = loadCmsLinkSettings();
  EXPECT_EQ(settings.UserID, "office1");
  EXPECT_EQ(settings.UserPW, "Old#Pw9");
  // Loading alone must rewrite the file, as nothing has been saved yet.
  EXPECT_FALSE(bytesOf(userIni()).contains("Old#Pw9"));

  settings.UserPW = QStringLiteral("Zq7#pw");
  settings.CMS = QStringLiteral("3");
  settings.VirtMsgOk2 = true;
  saveCmsLinkSettings(settings);
  const QByteArray file = bytesOf(userIni());
  EXPECT_FALSE(file.contains("Zq7#pw"));
  // Upper-casing catches the key in any spelling; the key itself must be gone, not just its value.
  EXPECT_FALSE(file.toUpper().contains("USERPW"));
  const CmsLinkSettings read = loadCmsLinkSettings();
  EXPECT_EQ(read.UserPW, "Zq7#pw");
  EXPECT_EQ(read.CMS, "3");
  EXPECT_TRUE(read.VirtMsgOk2);
  EXPECT_EQ(cmsCollectionMode(), "3");
}

TEST_F(CollectionSettingsTest, CopiesAndOldKeysReadOverOnlyWhatTheyHold) {
  const QString shared = root() + QStringLiteral("/shared.ini");
  // The section and one key are in lower case on purpose, since lookups ignore case.
  writeFile(shared, QStringLiteral("[nh]\r\nVirtBase=20 우리\r\nvirtbaseok=Y\r\nVirtMsgOk1=y\r\nUserPW=leak\r\n"));
  CmsLinkSettings settings;
  settings.CashMobile = QStringLiteral("010-1234-5678");
  // Starts ticked, so the lower-case y must actively clear it; a key that is absent, like
  // CashMobile, leaves its field alone.
  settings.VirtMsgOk1 = true;
  readCmsLinkSettings(shared, settings);
  EXPECT_EQ(settings.VirtBase, "20 우리");
  EXPECT_TRUE(settings.VirtBaseOK);
  EXPECT_FALSE(settings.VirtMsgOk1);  // only "Y" ticks
  EXPECT_EQ(settings.CashMobile, "010-1234-5678");
  // A password in a copied file is not taken over; the field keeps its default.
  EXPECT_EQ(settings.UserPW, "pelnor");

  writeFile(billIni(), QStringLiteral("[SET]\r\nWMessageOK=Y\r\nWMessage=출금 예정\r\nMobile=02-000\r\n"));
  // The old keys land in fields of other names: WMessageOK in CashMsgOk1, WMessage in CashMsg1,
  // Mobile in CashMobile.
  importOldCashSettings(settings);
  EXPECT_TRUE(settings.CashMsgOk1);
  EXPECT_EQ(settings.CashMsg1, "출금 예정");
  EXPECT_EQ(settings.CashMobile, "02-000");
  EXPECT_EQ(settings.CashMsg2, CmsLinkSettings{}.CashMsg2);
}

}  // namespace
