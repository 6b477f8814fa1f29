#include "office/settings/guarded_settings.h"

#include "foundation/settings/device_ports.h"

namespace {

GuardedSetting guarded(const char* file, const char* section, const char* key, GuardedKind kind) {
  return {QString::fromLatin1(file), QString::fromLatin1(section), QString::fromLatin1(key), kind};
}

QList<GuardedSetting> listGuardedSettings() {
  constexpr auto kTo = GuardedKind::Destination;
  constexpr auto kClear = GuardedKind::ClearSecret;
  constexpr auto kWho = GuardedKind::Identity;
  QList<GuardedSetting> list = {
      // SLUSER.INI: the per-PC file, which is the office's shared one where
      // the data folder is the program folder.
      guarded("SLUSER.INI", "PASS", "PassNoUse", GuardedKind::ThisPc),
      guarded("SLUSER.INI", "SERVER", "ServerName", GuardedKind::ThisPc),
      // The installation's name at the web-backup server, which files the
      // office's archives under it.
      guarded("SLUSER.INI", "SERVER", "SiteCode", kWho),
      // The SMS providers' and the maker's sites, the picture upload.
      guarded("SLUSER.INI", "SMS", "NoticeSite", kTo),
      guarded("SLUSER.INI", "SMS", "SuremSite", kTo),
      guarded("SLUSER.INI", "SMS", "SuremHome", kTo),
      guarded("SLUSER.INI", "SMS", "NamooSite", kTo),
      guarded("SLUSER.INI", "SMS", "MSoftSite", kTo),
      guarded("SLUSER.INI", "SMS", "MunjaneSite", kTo),
      guarded("SLUSER.INI", "SMS", "MSoftFtpPort", kTo),
      // The providers' accounts and the number the messages come from.
      guarded("SLUSER.INI", "SMS", "UserSID", kWho),
      guarded("SLUSER.INI", "SMS", "UserMID", kWho),
      guarded("SLUSER.INI", "SMS", "UserNID", kWho),
      guarded("SLUSER.INI", "SMS", "User4ID", kWho),
      guarded("SLUSER.INI", "SMS", "User5ID", kWho),
      guarded("SLUSER.INI", "SMS", "UserTele", kWho),
      guarded("SLUSER.INI", "SMS", "SMS", kTo),  // the provider the messages go through
      guarded("SLUSER.INI", "SMS", "UserSPASS", kClear),
      guarded("SLUSER.INI", "SMS", "UserMPASS", kClear),
      guarded("SLUSER.INI", "SMS", "UserNPASS", kClear),
      guarded("SLUSER.INI", "SMS", "User4PASS", kClear),
      guarded("SLUSER.INI", "SMS", "User5PASS", kClear),
      // The mail server.
      guarded("SLUSER.INI", "Mail", "Site", kTo),
      guarded("SLUSER.INI", "Mail", "Port", kTo),
      guarded("SLUSER.INI", "Mail", "Pass", kClear),
      guarded("SLUSER.INI", "Mail", "User", kWho),
      guarded("SLUSER.INI", "Mail", "Addr", kWho),
      // The carriers' bridges and logins.
      guarded("SLUSER.INI", "KT", "Bridge", kTo),
      guarded("SLUSER.INI", "KT", "UserPW", kClear),
      guarded("SLUSER.INI", "KT", "UserID", kWho),
      guarded("SLUSER.INI", "LGCEN", "Bridge", kTo),
      // The bank-transfer network: its services and pages, and the
      // institution under whose ID the members' money is collected.
      guarded("SLUSER.INI", "NH", "CmsHost", kTo),
      guarded("SLUSER.INI", "NH", "CmsPort", kTo),
      guarded("SLUSER.INI", "NH", "VirtPort", kTo),
      guarded("SLUSER.INI", "NH", "CardHost", kTo),
      guarded("SLUSER.INI", "NH", "CardPort", kTo),
      guarded("SLUSER.INI", "NH", "MemberPage", kTo),
      guarded("SLUSER.INI", "NH", "JoinPage", kTo),
      guarded("SLUSER.INI", "NH", "UserID", kWho),
      guarded("SLUSER.INI", "NH", "UserPW", kClear),
      // The numbers the members' collection and virtual-account notices
      // are sent from.
      guarded("SLUSER.INI", "NH", "CashMobile", kWho),
      guarded("SLUSER.INI", "NH", "VirtMobile", kWho),
  };
  // The nine LG lines: their numbers, passwords and where calls are forwarded.
  for (int line = 1; line <= 9; ++line) {
    const auto lineKey = [line](const char* prefix) {
      return QLatin1String(prefix) + QStringLiteral("%1").arg(line, 2, 10, QLatin1Char('0'));
    };
    list += {{QStringLiteral("SLUSER.INI"), QStringLiteral("LGCEN"), lineKey("ID"), kWho},
             {QStringLiteral("SLUSER.INI"), QStringLiteral("LGCEN"), lineKey("PW"), kClear},
             {QStringLiteral("SLUSER.INI"), QStringLiteral("LGCEN"), lineKey("FT"), kTo}};
  }
  // The devices behind the ports the caller-ID boxes and receipt printers use.
  for (int port = 1; port <= kLastSerialPort; ++port)
    list.append({QStringLiteral("SLUSER.INI"), QStringLiteral("PORTS"), QStringLiteral("COM%1").arg(port), kTo});
  list += {
      guarded("SLUSER.INI", "PORTS", "LPT1", kTo),
      // SLTYPE.INI (per-PC): the port of the receipt printer.
      guarded("SLTYPE.INI", "ECASH", "P1Port", kTo),
      // SLIP.INI (per-PC): the page that tells the public address.
      guarded("SLIP.INI", "SET", "URL", kTo),
      // SLCALLER.INI (per-PC): the caller-ID boxes' type and the ports they are on.
      guarded("SLCALLER.INI", "SET", "CIDIS", kTo),
      guarded("SLCALLER.INI", "SET", "CIDP1", kTo),
      guarded("SLCALLER.INI", "SET", "CIDP2", kTo),
      guarded("SLCALLER.INI", "SET", "CIDP3", kTo),
      guarded("SLCALLER.INI", "SET", "CIDP4", kTo),
      guarded("SLCALLER.INI", "SET", "CIDP5", kTo),
      // The mobile that calls are announced to while the office is away,
      // and the one-line box's key.
      guarded("SLCALLER.INI", "SET", "MYCALL", kTo),
      guarded("SLCALLER.INI", "SET", "CKKEY", kWho),
      // SLETAX.INI (shared): the e-tax service, where its ID and password go,
      // and the member it acts for: ID, business number, the e-mail its
      // copies go to, whether statements go with the invoices, and the
      // member's own data.
      guarded("SLETAX.INI", "ETAX", "SERVICE", kTo),
      guarded("SLETAX.INI", "ETAX", "ID", kWho),
      guarded("SLETAX.INI", "ETAX", "NO", kWho),
      guarded("SLETAX.INI", "ETAX", "NOJONG", kWho),
      guarded("SLETAX.INI", "ETAX", "EMAIL", kWho),
      guarded("SLETAX.INI", "ETAX", "FILE", kWho),
      // The invoicer party every invoice names: the company, its CEO,
      // address, business kind and item, contact, phones and the mobile the
      // service notifies.
      guarded("SLETAX.INI", "ETAX", "COMP", kWho),
      guarded("SLETAX.INI", "ETAX", "NAME", kWho),
      guarded("SLETAX.INI", "ETAX", "POST", kWho),
      guarded("SLETAX.INI", "ETAX", "ADDR1", kWho),
      guarded("SLETAX.INI", "ETAX", "ADDR2", kWho),
      guarded("SLETAX.INI", "ETAX", "UP", kWho),
      guarded("SLETAX.INI", "ETAX", "JONG", kWho),
      guarded("SLETAX.INI", "ETAX", "CONTACT", kWho),
      guarded("SLETAX.INI", "ETAX", "TEL1", kWho),
      guarded("SLETAX.INI", "ETAX", "TEL2", kWho),
      guarded("SLETAX.INI", "ETAX", "MOBILE", kWho),
      guarded("SLETAX.INI", "ETAX", "FTPHOST", kTo),
      guarded("SLETAX.INI", "ETAX", "FTPPORT", kTo),
      guarded("SLETAX.INI", "ETAX", "PW", kClear),
      guarded("SLETAX.INI", "ETAX", "JUMIN", kClear),
      // SLECASH.INI (shared): the cash-receipt approval service.
      guarded("SLECASH.INI", "ECASH", "SERVER", kTo),
      guarded("SLECASH.INI", "ECASH", "PORT", kTo),
      guarded("SLECASH.INI", "ECASH", "CERTFILE", GuardedKind::TrustedFile),
      guarded("SLECASH.INI", "ECASH", "NO", kWho),
  };
  return list;
}

}  // namespace

const QList<GuardedSetting>& guardedSettings() {
  static const QList<GuardedSetting> list = listGuardedSettings();
  return list;
}

QStringList guardedSettingsFiles() {
  QStringList files;
  for (const GuardedSetting& setting : guardedSettings())
    if (!files.contains(setting.file)) files.append(setting.file);
  return files;
}
