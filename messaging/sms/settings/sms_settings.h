#pragma once

#include <QString>

// The SMS settings of this PC: section SMS of the per-PC SLUSER.INI ("LOG"
// beside the program), which the provider settings dialog writes and every
// sender screen and the request routines read, and the SMS secrets of the
// secret store (secret/secret_store.h): the five account passwords and the
// FTP account of the M-Soft picture server, each with its built-in value as
// default.
//
// Nothing is cached: every call reads its file or store anew, so a change
// made meanwhile is seen. A password that an earlier version left in
// SLUSER.INI moves into the secret store the first time it is read and is
// removed from the file. Reads of a missing folder, file or key give the
// default. Writes create the settings folder and the file when missing.
// Failures of the file or the store throw Failure. User-interface thread.

// The web sites of the SMS work: base addresses (scheme, host and port)
// that the request paths are put after.
enum class SmsSite {
  Notice,   // the maker's web service, which takes the usage notices
  Surem,    // the corporate SMS site of providers 1 and 2
  SuremHome,// the home page of providers 1 and 2
  Namoonet, // provider 3's site
  MSoft,    // provider 4's partner web host (posts, pictures, pages)
  Munjane,  // provider 5's web host (posts, pictures, pages)
};

// An account of a provider, as a sender logs in with it.
struct SmsAccount {
  QString id;
  QString password;
};

// The three sending options of the settings dialog's second tab, with the
// sender number they name.
struct SmsSendingOptions {
  QString senderNumber = QStringLiteral("0");  // UserTele
  bool useSenderNumber = false;                // OKTele: a request without a sender gets senderNumber
  bool askBeforeSend = false;                  // Answ: "확실히 전송하겠습니까 ?" before each send
  bool skipRepeats = true;                     // Dupe: repeated numbers are left out of group sends
};

// What the Namoonet server's login names the agency by.
struct SmsNamoonetPartner {
  QString agentCode;
  QString partnerKey;
};

// The FTP account of the M-Soft picture server (on the partner web host).
struct SmsPictureFtpAccount {
  int port = 21;
  QString user;
  QString password;
};

class SmsSettings {
 public:
  // Provider numbers run from 1 to kProviders.
  static constexpr int kProviders = 5;

  // Key SMS, the chosen provider number; defaultValue when missing.
  QString providerNo(const QString& defaultValue) const;
  void setProviderNo(const QString& providerNo) const;

  // The ID of provider (1 to 5) as stored ("_" when missing), and its
  // password ("_" when none is stored). REQUIRES: 1 <= provider <= 5.
  QString accountId(int provider) const;
  QString password(int provider) const;
  // Whether a password other than the built-in "_" is stored.
  bool hasPassword(int provider) const;
  void setAccountId(int provider, const QString& id) const;
  void setPassword(int provider, const QString& password) const;
  // The account a sender logs in with: ID and password trimmed.
  SmsAccount account(int provider) const;

  SmsSendingOptions sendingOptions() const;
  void setSendingOptions(const SmsSendingOptions& options) const;

  // Key UserCash: "Y" switches on the recharge of provider 3. Anything but
  // "Y" is written back as "N".
  bool rechargeAllowed() const;
  void settleRecharge() const;

  // The base address of site, trimmed and without a trailing "/"; empty
  // when it is not set (the usage notice's site too: nothing is told then),
  // and when it is not an https address: the sites take the provider's ID
  // and password, which cross no network in clear (plain http only to this
  // PC itself, transport_rule.h).
  QString site(SmsSite which) const;
  void setSite(SmsSite which, const QString& address) const;
  // Why a page or request of site is not sent when site() is empty: its
  // address is not set, or is not https; naming the key to set.
  QString siteRefusal(SmsSite which) const;

  SmsPictureFtpAccount pictureFtpAccount() const;
  // From the secret store, with the built-in values as defaults.
  SmsNamoonetPartner namoonetPartner() const;

 private:
  // The address as stored, trimmed and without a trailing "/".
  QString storedSite(SmsSite which) const;
  QString value(const QString& key, const QString& defaultValue) const;
  void setValue(const QString& key, const QString& value) const;
};
