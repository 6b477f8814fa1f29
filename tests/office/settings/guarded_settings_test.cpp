// The list of guarded settings against the settings readers of both
// programs: every reader runs with every settings folder in place, and each
// key it reads whose name speaks of a host, a port, an address, a device, a
// certificate or a password must be on the list (or be named below as none
// of those); each key of the list must be read by some reader.
#include "office/settings/guarded_settings.h"

#include "callmark/popup/big_window_settings.h"
#include "callmark/settings/caller_settings.h"
#include "callmark/settings/carrier_accounts.h"
#include "cms/billing/settings/cms_link_settings.h"
#include "cms/billing/settings/collection_settings.h"
#include "cms/members/link/bank_link_settings.h"
#include "cms/members/register/import_layout_settings.h"
#include "cms/members/register/virtual_account_jobs.h"
#include "cms/members/reports/cms_report_settings.h"
#include "companies/ledger/company_screen_settings.h"
#include "companies/releases/release_settings.h"
#include "companies/transactions/transaction_settings.h"
#include "foundation/print/print_settings.h"
#include "foundation/settings/device_ports.h"
#include "foundation/settings/session_rights.h"
#include "foundation/settings/settings.h"
#include "messaging/mail/mail_account.h"
#include "messaging/sms/settings/sms_settings.h"
#include "messaging/sms/settings/sms_settings_form.h"
#include "office/admin/server_settings.h"
#include "office/backup/backup_settings.h"
#include "office/public_ip/public_ip_settings.h"
#include "organiser/anniversaries/anniversary_settings.h"
#include "organiser/front/front_settings.h"
#include "organiser/money_books/bank_settings.h"
#include "placement/offers/offer_screen_settings.h"
#include "placement/seekers/seeker_settings.h"
#include "platform/ini/ini_file.h"
#include "shell/start/startup_settings.h"
#include "tax/cash_receipts/cash_receipt_approval.h"
#include "tax/cash_receipts/cash_receipt_settings.h"
#include "tax/cash_receipts/receipt_printer_bytes.h"
#include "tax/etax/etax_settings.h"
#include "tax/invoices/tax_settings.h"
#include "tests/support/program_folder_fixture.h"
#include "tests/support/qstring_printing.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <functional>

namespace {

// A key read: "FILE.INI [SECTION] KEY", upper-cased.
QString keyName(const QString& file, const QString& section, const QString& key) {
  return (QFileInfo(file).fileName() + QStringLiteral(" [") + section.trimmed() + QStringLiteral("] ") + key.trimmed())
      .toUpper();
}

// Every settings reader of both programs that runs without a window.
const QList<std::function<void()>>& settingsReaders() {
  static const QList<std::function<void()>> readers = {
      // The foundation and the office.
      [] { xDataPath(); xAutoSaveMode(); xPassNoUse(); },
      [] {
        for (int port = 1; port <= kLastSerialPort; ++port) devicePortPath(QStringLiteral("COM%1").arg(port));
        devicePortPath(QStringLiteral("LPT1"));
      },
      [] { loadPrintSettings(QStringLiteral("SLPrt21")); },
      [] { LoadSettings(QStringLiteral("구인구직관리")); xServerInformation(); xSiteCode(); },
      [] { loadPublicIpSettings(); },
      [] { backupDirectory(); webBackupAccount(); },
      [] { readStartupSettings(); },
      // The ledgers.
      [] { readSeekerSettings(); readOfferScreenSettings(OfferSettingsDefaults::Screen); },
      [] { readCompanyScreenSettings(SettingsDefaults::Screen); readReleaseFieldSettings(); },
      [] { readLedgerSwitches(); readStatementSettings(); },
      [] {
        const SmsSettings sms;
        sms.providerNo(QString());
        sms.sendingOptions();
        sms.rechargeAllowed();
        for (int provider = 1; provider <= SmsSettings::kProviders; ++provider) sms.account(provider);
        for (SmsSite site : {SmsSite::Notice, SmsSite::Surem, SmsSite::SuremHome, SmsSite::Namoonet, SmsSite::MSoft,
                             SmsSite::Munjane})
          sms.site(site);
        sms.pictureFtpAccount();
        loadSmsSettingsForm();
      },
      [] { readMailAccount(); },
      [] { LoadTaxSettings(); readTaxSettingsPage(); readECashSettings(); loadReceiptPrintSettings(); },
      [] { readEtaxSettings(xDataPath(), perPcSettingsFolder()); },
      [] { CashReceiptApprovalLink link(xDataPath()); },
      [] {
        for (BankService service : {BankService::Cash, BankService::Virtual, BankService::Card})
          bankLinkEndpoint(service);
        bankLinkLogin();
        readVirtualIssueSettings();
        readImportLayoutSettings();
        readCollectionReportSettings();
        readResultReportSettings();
      },
      [] {
        loadCmsLinkSettings();
        cmsMemberPage(QString());
        cmsJoinPage(QString());
        cmsCollectionMode();
        cmsArrearsMode();
        readCashBillSettings(QStringLiteral("2024.05"));
      },
      [] { readAnniversaryReportOptions(QString()); readAnniversaryRange(); },
      [] { readFrontScreenSettings(); readFrontReportSettings(); readBankSettings(); },
      // Callmark.
      [] { readCarrierAccounts(); loadCallerSettings(); readBigWindowSettings(xDataPath()); },
  };
  return readers;
}

// Keys whose names speak of such a place but that name none: what they are.
const QMap<QString, QString>& noPlaces() {
  static const QMap<QString, QString> keys = {
      {QStringLiteral("SLUSER.INI [SERVER] SITECODE"), QStringLiteral("the installation's code, sent as data")},
      {QStringLiteral("SLUSER.INI [SERVER] HOMEPAGEMODE"), QStringLiteral("a switch of the main window")},
      {QStringLiteral("SLUSER.INI [MAIL] ADDR"), QStringLiteral("the sender's address written into mails")},
      {QStringLiteral("SLETAX.INI [ETAX] ADDR1"), QStringLiteral("the member's postal address")},
      {QStringLiteral("SLETAX.INI [ETAX] ADDR2"), QStringLiteral("the member's postal address")},
      {QStringLiteral("SLCASHBILL.INI [SET] ADDR1"), QStringLiteral("the office's postal address on cash bills")},
      {QStringLiteral("SLCASHBILL.INI [SET] ADDR2"), QStringLiteral("the office's postal address on cash bills")},
      {QStringLiteral("SLCASHBILL.INI [SET] ADDR3"), QStringLiteral("the office's postal address on cash bills")},
      {QStringLiteral("SLTYPE.INI [ECASH] FRADDR1"), QStringLiteral("the office's postal address on receipts")},
      {QStringLiteral("SLTYPE.INI [ECASH] FRADDR2"), QStringLiteral("the office's postal address on receipts")},
      {QStringLiteral("SLTYPE.INI [SGS] SGS_FRADDR1"), QStringLiteral("the office's postal address on statements")},
      {QStringLiteral("SLTYPE.INI [SGS] SGS_FRADDR2"), QStringLiteral("the office's postal address on statements")},
      {QStringLiteral("SLPRINT.INI [SLPRT21] DUPEPAGE"), QStringLiteral("the number of copies printed")},
  };
  return keys;
}

// Names of hosts, ports, sites, pages, addresses, devices, certificates,
// trusted files and secrets.
bool speaksOfAPlace(const QString& key) {
  static const QRegularExpression kPlace(
      QStringLiteral("HOST|PORT|SITE|HOME|SERVER|SERVICE|URL|PAGE|BRIDGE|CERT|TRUST|ADDR|DEVICE|^COM\\d+$|^LPT\\d+$|"
                     "PASS|^PW|PW$|JUMIN|SECRET"));
  return kPlace.match(key.section(u' ', 2)).hasMatch();
}

class GuardedSettingsTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    // Both settings folders exist, so that every reader reads its files.
    ASSERT_TRUE(QDir().mkpath(home() + QStringLiteral("LOG")));
  }

  // Every key the readers read.
  QSet<QString> keysRead() {
    QSet<QString> read;
    const ini::ReadWatcher before = ini::watchReads([&](const QString& file, const QString& section, const QString& key) {
      read.insert(keyName(file, section, key));
    });
    for (const std::function<void()>& reader : settingsReaders()) reader();
    ini::watchReads(before);
    return read;
  }
};

TEST_F(GuardedSettingsTest, EveryKeyThatNamesAPlaceIsGuardedAndEveryGuardedKeyIsRead) {
  QSet<QString> guarded;
  for (const GuardedSetting& setting : guardedSettings())
    guarded.insert(keyName(setting.file, setting.section, setting.key));
  const QSet<QString> read = keysRead();
  ASSERT_GT(read.size(), 300);

  QStringList unguarded;
  for (const QString& key : read)
    if (speaksOfAPlace(key) && !guarded.contains(key) && !noPlaces().contains(key)) unguarded.append(key);
  unguarded.sort();
  EXPECT_EQ(unguarded, QStringList()) << "keys that name a place the restore would take from an archive";

  QStringList neverRead;
  for (const QString& key : guarded)
    if (!read.contains(key)) neverRead.append(key);
  neverRead.sort();
  EXPECT_EQ(neverRead, QStringList()) << "guarded keys no reader reads";
  for (auto it = noPlaces().cbegin(); it != noPlaces().cend(); ++it)
    EXPECT_TRUE(read.contains(it.key())) << it.key().toStdString() << " is read no more";
}

}  // namespace
