#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

// The carriers' accounts of this PC: section KT (the KT business line) and
// section LGCEN (up to nine LG U+ internet lines) of the per-PC
// SLUSER.INI, and their passwords in the secret store.
//
// Ids and line numbers are kept in the file in their stored form
// (raised_text.h); a value "_" there is what earlier versions stored for a
// field never filled in, and reads as empty, as does a missing key.
// Passwords never go into the file: they live in the secret store under
// "CallerKtPassword" and "CallerLgPassword01" to "CallerLgPassword09". A
// password that a PC set up before still keeps in the file, in stored
// form, moves into the store at the first read and leaves the file.
//
// Nothing is cached; every read opens the file. Failures throw Failure:
// IoError when the file or the store cannot be read or written.

constexpr int kLgLineCount = 9;

struct KtAccount {
  bool used = false;  // UserOK "Y": calls come through the KT line
  QString userId;     // UserID
};

struct LgLine {
  bool used = false;      // USnn
  QString number;         // IDnn: the line's number, its login id
  QString forwardTarget;  // FTnn
  QString forwardStart;   // FDnn: "YYYYMMDDHH"
  int forwardKind = 0;    // FWnn: "해제", "무조건", "무응답", "통화중", "동시링"
};

struct CarrierAccounts {
  KtAccount kt;
  // Bridge of each section: where the carrier's bridge listens on this PC
  // ("host:port"; platform/carrier), only read here.
  QString ktBridge = QStringLiteral("127.0.0.1:7801");
  QString lgBridge = QStringLiteral("127.0.0.1:7802");
  bool lgUsed = false;  // [LGCEN] UserOK "Y": calls come through the LG U+ lines
  int lgOwnLine = 0;    // LINE: this PC's own line, 0 for line 1
  std::array<LgLine, kLgLineCount> lg;
};

// Passwords typed in the settings window; an empty optional keeps the
// stored one. ktAuthKey: the KT authentication key, 40 hexadecimal digits,
// kept in lower case.
struct CarrierPasswords {
  std::optional<QString> kt;
  std::array<std::optional<QString>, kLgLineCount> lg;
  std::optional<QString> ktAuthKey;
};

// Reads both sections, first moving any password the file still holds into
// the secret store.
CarrierAccounts readCarrierAccounts();

// Writes both sections and stores the typed passwords. Every id and number
// is turned into its stored form, and a typed authentication key checked,
// before anything is written, so one that has none (raisedText) or a key
// that is not 40 hexadecimal digits throws Failure(InvalidArgument) and
// changes nothing.
void writeCarrierAccounts(const CarrierAccounts& accounts, const CarrierPasswords& typed);

// The stored passwords; empty when none is stored. line: 1 to 9.
QString ktPassword();
QString lgPassword(int line);

// The key the carrier issued for this installation's KT logins, from the
// secret store ("CallerKtAuthKey"); empty when none is set.
QString ktAuthKey();

// What the KT line, and the LG U+ lines, log in with (account or numbers,
// passwords, key, bridge), as a hash that changes whenever one of them
// does: a receiver keeps its session while it stays the same, and keeps no
// secret in memory to tell. Empty when the line is not used.
QByteArray ktLoginSettings(const CarrierAccounts& accounts);
QByteArray lgLoginSettings(const CarrierAccounts& accounts);
