// The list of guarded settings against the settings readers of both
// programs: every reader runs with every settings folder and file in place
// (some read a file only when it exists), and each
// key it reads must be either on the list or named below as one a restore
// may take from an archive, by its section or by itself, with what it is.
// A key is judged by what it holds, never by its name: a new key that no
// one has judged fails the test. Each key of the list, and each entry
// below, must be read by some reader.
#include "office/settings/guarded_settings.h"

#include "callmark/popup/big_window_settings.h"
#include "callmark/settings/caller_settings.h"
#include "callmark/settings/carrier_accounts.h"
#include "cms/billing/collection/payment_history.h"
#include "cms/billing/settings/cms_link_settings.h"
#include "cms/billing/settings/collection_settings.h"
#include "cms/members/link/bank_link_settings.h"
#include "cms/members/notices/notice_sender.h"
#include "cms/members/register/import_layout_settings.h"
#include "cms/members/register/virtual_account_jobs.h"
#include "cms/members/reports/cms_report_settings.h"
#include "companies/details/other_details.h"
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
#include "office/backup/backup_contents.h"
#include "office/backup/backup_settings.h"
#include "office/public_ip/public_ip_settings.h"
#include "office/users/user_registry.h"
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
      [] { readRegistrySwitches(xDataPath()); },
      [] { loadPublicIpSettings(); },
      [] { backupDirectory(); webBackupAccount(); },
      [] { readStartupSettings(); },
      // The ledgers.
      [] { readSeekerSettings(); readOfferScreenSettings(OfferSettingsDefaults::Screen); },
      [] { readCompanyScreenSettings(SettingsDefaults::Screen); readReleaseFieldSettings(); readDetailNames(); },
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
        readPaymentHistoryRange(xDataPath(), QDate(2024, 5, 1));
        TTransComm(nullptr).LoadSettings();
      },
      [] { readAnniversaryReportOptions(QString()); readAnniversaryRange(); },
      [] { readFrontScreenSettings(); readFrontReportSettings(); readBankSettings(); },
      // Callmark.
      [] { readCarrierAccounts(); loadCallerSettings(); readBigWindowSettings(xDataPath()); },
  };
  return readers;
}

// What a restore may take from an archive: "FILE [SECTION]" for every key
// of a section, "FILE [SECTION] KEY" for one key, with what they hold. The
// files a backup never holds (backup_contents.h) need no entry.
const QMap<QString, QString>& restorable() {
  static const QMap<QString, QString> keys = [] {
    QMap<QString, QString> judged = {
        {QStringLiteral("SLBANK.INI [SET]"), QStringLiteral("switches of the bank book")},
        {QStringLiteral("SLCALLER.INI [BIG]"), QStringLiteral("the big caller window's layout")},
        {QStringLiteral("SLCALLER.INI [SET]"), QStringLiteral("the call window's options and the lines' names")},
        {QStringLiteral("SLUSER.INI [SET] USERNAME"), QStringLiteral("the name last logged in with")},
        {QStringLiteral("SLUSER.INI [KT] USEROK"), QStringLiteral("whether the KT line is used")},
        {QStringLiteral("SLUSER.INI [LGCEN] USEROK"), QStringLiteral("whether the LG lines are used")},
        {QStringLiteral("SLUSER.INI [LGCEN] LINE"), QStringLiteral("which LG line is the office's own")},
        {QStringLiteral("SLUSER.INI [NH] VIRTBANKOK"), QStringLiteral("a switch of the virtual accounts")},
        {QStringLiteral("SLUSER.INI [NH] VIRTBASEOK"), QStringLiteral("a switch of the virtual accounts")},
        {QStringLiteral("SLUSER.INI [NH] VIRTBASE"), QStringLiteral("the default bank of virtual accounts")},
        {QStringLiteral("SLUSER.INI [SMS] ANSW"), QStringLiteral("ask before each send")},
        {QStringLiteral("SLUSER.INI [SMS] DUPE"), QStringLiteral("leave repeated numbers out")},
        {QStringLiteral("SLUSER.INI [SMS] OKTELE"), QStringLiteral("whether the sender number is put in")},
        {QStringLiteral("SLUSER.INI [SMS] USERCASH"), QStringLiteral("whether provider 3 may be recharged")},
        {QStringLiteral("SLUSER.INI [PASS] SEEKLOGOK"), QStringLiteral("whether customer searches are logged")},
        {QStringLiteral("SLUSER.INI [NH] CASHNAMEOK"), QStringLiteral("whether the notices name the customer")},
        {QStringLiteral("SLCOM.INI [FORM]"), QStringLiteral("the names of a company's other details")},
        {QStringLiteral("SLSCOPE06.INI [SET]"), QStringLiteral("the payment history's last range")},
    };
    for (const char* notice : {"CASH", "VIRT"})
      for (const char* key : {"MSG1", "MSG2", "MSG3", "MSGOK1", "MSGOK2", "MSGOK3"})
        judged.insert(QStringLiteral("SLUSER.INI [NH] ") + QLatin1String(notice) + QLatin1String(key),
                      QStringLiteral("the members' notices: their texts and when they go"));
    for (const char* key : {"APPMODE", "APPNAME", "AUTOBACKMODE", "AUTOSAVEMODE", "CMS", "DATESHOWMODE",
                            "DISPFULLMODE", "HOMEPAGEMODE"})
      judged.insert(QStringLiteral("SLUSER.INI [SERVER] ") + QLatin1String(key),
                    QStringLiteral("the program's title and modes"));
    for (const char* key : {"MODE", "ETC1", "ETC2"})
      judged.insert(QStringLiteral("SLETAX.INI [ETAX] ") + QLatin1String(key),
                    QStringLiteral("whether the member signed up, and what the invoices' remarks carry"));
    for (int line = 1; line <= 9; ++line)
      for (const char* prefix : {"US", "FD", "FW"})
        judged.insert(QStringLiteral("SLUSER.INI [LGCEN] %1%2").arg(QLatin1String(prefix)).arg(line, 2, 10, QLatin1Char('0')),
                      QStringLiteral("an LG line's use and forwarding times"));
    return judged;
  }();
  return keys;
}

// Whether a restore can take key at all: its file is one a backup holds.
bool aBackupHolds(const QString& key) {
  return backupEntryKind(QStringLiteral("LOG/") + key.section(u' ', 0, 0)) == BackupEntryKind::Taken;
}

class GuardedSettingsTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    // The settings folder and its files exist, so that every reader reads
    // its files.
    ASSERT_TRUE(QDir().mkpath(home() + QStringLiteral("LOG")));
    QStringList files = guardedSettingsFiles();
    for (auto it = restorable().cbegin(); it != restorable().cend(); ++it) files.append(it.key().section(u' ', 0, 0));
    for (const QString& file : files) {
      QFile settings(home() + QStringLiteral("LOG/") + file);
      ASSERT_TRUE(settings.open(QIODevice::Append));
    }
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

TEST_F(GuardedSettingsTest, EveryKeyReadIsGuardedOrJudgedRestorableAndEveryEntryIsRead) {
  QSet<QString> guarded;
  for (const GuardedSetting& setting : guardedSettings())
    guarded.insert(keyName(setting.file, setting.section, setting.key));
  const QSet<QString> read = keysRead();
  ASSERT_GT(read.size(), 300);

  QSet<QString> entriesUsed;
  QStringList unjudged;
  for (const QString& key : read) {
    if (guarded.contains(key) || !aBackupHolds(key)) continue;
    const QString section = key.section(u' ', 0, 1);
    if (restorable().contains(key)) entriesUsed.insert(key);
    else if (restorable().contains(section)) entriesUsed.insert(section);
    else unjudged.append(key);
  }
  unjudged.sort();
  EXPECT_TRUE(unjudged.isEmpty()) << "keys read that are neither guarded nor judged restorable:\n"
                                  << unjudged.join(u'\n').toStdString();

  QStringList neverRead;
  for (const QString& key : guarded)
    if (!read.contains(key)) neverRead.append(key);
  for (auto it = restorable().cbegin(); it != restorable().cend(); ++it)
    if (!entriesUsed.contains(it.key())) neverRead.append(it.key());
  neverRead.sort();
  EXPECT_TRUE(neverRead.isEmpty()) << "guarded keys or restorable entries no reader reads:\n"
                                   << neverRead.join(u'\n').toStdString();
}

}  // namespace
