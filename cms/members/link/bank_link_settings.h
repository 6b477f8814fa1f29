#pragma once

#include <QString>

// Where the bank-link services are and how the office logs in to them, as
// this PC keeps it: section NH of the per-PC SLUSER.INI and two secrets of
// the secret store (secret/secret_store.h). Read anew at every call; a
// missing settings folder is created, a missing key gives its default.
// Failures of the file or the store throw Failure. User-interface thread.

// The three services of the bank-transfer network.
enum class BankService {
  Cash,     // CMS account approval (auto-transfer members)
  Virtual,  // virtual accounts and their deposits
  Card,     // card payments
};

struct BankLinkEndpoint {
  QString host;  // empty when not set: the connection then fails
  int port = 0;
};

// CmsHost (CMS and virtual accounts) or CardHost, default empty; CmsPort
// 21000, VirtPort 26000, CardPort 51000 unless set to another port.
BankLinkEndpoint bankLinkEndpoint(BankService service);

struct BankLinkLogin {
  QString userId;      // UserID of section NH, default "pelnor"
  QString password;    // the secret "CmsPassword", default "pelnor"
  QString credential;  // the secret "CmsCredential", default "vandul38"
};

BankLinkLogin bankLinkLogin();
