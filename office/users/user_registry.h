#pragma once

#include "platform/dbf/table.h"

#include <QList>
#include <QString>

#include <array>

// The user registry SLPASS21.DBF in the data folder: 30 fixed slots, row n
// for slot n, each with a user name, a user ID, a password hash
// (password_hash.h), seven rights and an active flag; and the two shared
// switches of section PASS of the data folder's LOG/SLUSER.INI.
//
// Slot 1 is the administrator: it is always shown and saved as
// "전산관리자" with every right and active, whatever its row holds.
//
// User-interface thread only. Engine and I/O failures throw Failure.

constexpr int kUserSlots = 30;
constexpr int kUserRights = 7;

// The words of the rights and of the active flag.
inline const QString kRightAllowed = QStringLiteral("가능");
inline const QString kRightRefused = QStringLiteral("불가");
inline const QString kSlotActive = QStringLiteral("사용");
inline const QString kSlotStopped = QStringLiteral("중지");

// One slot, in the field order of the table.
struct tUserRec {
  QString name;      // UserName
  QString id;        // UserID
  QString password;  // UserPass: a hash, or empty; a value kept in clear by an older register until saved
  // UserAdd, UserRep, UserDel, UserPrt, UserCos, UserCMS, UserSup
  std::array<QString, kUserRights> rights;
  QString active;    // UserEna
};

// The session key of section PASS (session_rights.h) of each right, in the
// order of tUserRec::rights: ADD, REP, DEL, PRT, COS, CMS, SUP.
const std::array<QString, kUserRights>& sessionRightKeys();

// Opens SLPASS21.DBF in dataFolder for the registry (xAttachTableAuto).
// Failure(NotFound) naming the file when the table is missing: it comes with
// the data folder and is never created here.
void openUserRegistry(const QString& dataFolder, dbf::Table& registry);

// The 30 slots as the registry screen shows them: rows 1 to 30 of registry
// (texts trimmed; further rows are not slots and stay untouched), a blank
// right read as "가능" (UserSup: "불가"); slots past the table's last row
// empty, refused and stopped; slot 1 the administrator.
QList<tUserRec> LoadUsers(dbf::Table& registry);

// Writes the 30 slots (users must hold 30) to rows 1 to 30, appending the
// rows the table lacks; each row is locked while it is written. Slot 1 is
// written as the administrator; a slot with a blank ID is written stopped
// and without a password. A password kept in clear by an older register is
// hashed as it is written, so no password is ever written in clear.
void SaveUsers(dbf::Table& registry, const QList<tUserRec>& users);

// Toggles of the right and active labels: any word but "불가" becomes
// "불가" and "불가" becomes "가능"; any word but "중지" becomes "중지" and
// "중지" becomes "사용".
QString toggledRight(const QString& word);
QString toggledActive(const QString& word);

// The shared switches: PassNoUse (default "Y") and SeekLogOk (default "N"),
// each true exactly when it reads "Y".
struct RegistrySwitches {
  bool passNoUse = true;
  bool seekLogOk = false;
};

// Reads the switches from dataFolder's LOG/SLUSER.INI, creating the LOG
// folder when missing.
RegistrySwitches readRegistrySwitches(const QString& dataFolder);
// Writes them as "Y" or "N", creating the LOG folder when missing.
void writeRegistrySwitches(const QString& dataFolder, const RegistrySwitches& switches);
