#pragma once

#include <QString>

namespace net {
struct SmtpAccount;
}

// The office's mail account: section Mail of SLUSER.INI in the per-PC
// settings folder (keys Site, Port, User, Addr), and the password, which
// lives in the secret store (key kMailPasswordKey, default "5803") and
// never in the INI file. Read by the sender at every show and by the
// account dialog; written by the account dialog. Failures of the files
// throw Failure. User-interface thread only.

inline const QString kMailPasswordKey = QStringLiteral("MailPassword");

struct MailAccount {
  QString Site;  // SMTP host (empty unless set)
  QString Port;  // "25" unless set
  QString User;  // login name, usually a mail address (empty unless set)
  QString Pass;  // "5803" unless set
  QString Addr;  // the office's own address: sender of every mail (empty unless set)
};

// The account as stored. A password that an older version left in
// SLUSER.INI is moved into the secret store (unless the store holds one)
// and taken out of the file first.
MailAccount readMailAccount();

// Writes Site, Port, User and Addr as given (untrimmed) to SLUSER.INI,
// creating the settings folder when missing, and, with storePassword,
// account.Pass to the secret store.
void writeMailAccount(const MailAccount& account, bool storePassword);

// The SMTP account of a mail account: host, user and password trimmed,
// the port as a number (blank or not a number: 0, which the client takes
// as 25).
net::SmtpAccount smtpAccountOf(const MailAccount& account);
