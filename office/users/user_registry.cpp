/*
 * Maps the rows of the user table to a list of 30 slots and back, and reads and writes two
 * switches in a shared INI file. Loading and saving both pass slot 1 through administrator(), so
 * its fixed name, rights and active flag hold whichever way the data goes. Rights travel as an
 * array whose index ties the table fields to the session keys, so the two lists must keep the same
 * order.
 */
#include "office/users/user_registry.h"

#include "platform/failure.h"
#include "platform/fs/path_case.h"
#include "platform/ini/ini_file.h"
#include "foundation/tables/table_openers.h"
#include "office/users/password_hash.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kAdministrator = QStringLiteral("전산관리자");
const QString kPass = QStringLiteral("PASS");

const std::array<QString, kUserRights>& rightFields() {
  static const std::array<QString, kUserRights> fields = {
      QStringLiteral("UserAdd"), QStringLiteral("UserRep"), QStringLiteral("UserDel"), QStringLiteral("UserPrt"),
      QStringLiteral("UserCos"), QStringLiteral("UserCMS"), QStringLiteral("UserSup")};
  return fields;
}

// UserSup is the last right, index 6, and the one that a blank field does not grant.
constexpr int kSupIndex = kUserRights - 1;

tUserRec emptySlot() {
  tUserRec user;
  user.rights.fill(kRightRefused);
  user.active = kSlotStopped;
  return user;
}

// The ID and password stay as stored; the rest is overridden.
tUserRec administrator(const tUserRec& stored) {
  tUserRec user = stored;
  user.name = kAdministrator;
  user.rights.fill(kRightAllowed);
  user.active = kSlotActive;
  return user;
}

tUserRec readRow(const dbf::Table& registry) {
  tUserRec user;
  user.name = registry.text(u"UserName").trimmed();
  user.id = registry.text(u"UserID").trimmed();
  user.password = registry.text(u"UserPass").trimmed();
  for (int i = 0; i < kUserRights; ++i) {
    const QString word = registry.text(rightFields()[i]).trimmed();
    // A blank UserPrt reads as allowed, a blank UserSup as refused; any other word is kept as it
    // stands.
    user.rights[i] = !word.isEmpty() ? word : i == kSupIndex ? kRightRefused : kRightAllowed;
  }
  user.active = registry.text(u"UserEna").trimmed();
  return user;
}

void writeRow(dbf::Table& registry, const tUserRec& user) {
  const bool hasId = !user.id.trimmed().isEmpty();
  QString password = hasId ? user.password.trimmed() : QString();
  // The test keeps a loaded hash from being hashed a second time, which would make the password
  // unusable. Hashing also comes before the lock: it is slow and may throw, and then the row is
  // neither locked nor changed.
  if (!password.isEmpty() && !isPasswordHash(password)) password = hashPassword(password);
  registry.lockRecord();
  registry.setText(u"UserName", user.name);
  registry.setText(u"UserID", user.id.trimmed());
  registry.setText(u"UserPass", password);
  for (int i = 0; i < kUserRights; ++i) registry.setText(rightFields()[i], user.rights[i]);
  registry.setText(u"UserEna", hasId ? user.active : kSlotStopped);
  registry.unlockRecord();
  registry.commit();
}

QString sharedLogFolder(const QString& dataFolder, bool create) {
  const QString folder = fs::resolveCase(dataFolder + QStringLiteral("/LOG"));
  // mkdir makes a single level, so the data folder itself must already exist.
  if (create && !QFileInfo(folder).isDir() && !QDir().mkdir(folder))
    throw Failure(Failure::Kind::IoError, QStringLiteral("설정 폴더를 만들 수 없습니다: %1").arg(folder));
  return folder;
}

}  // namespace

const std::array<QString, kUserRights>& sessionRightKeys() {
  static const std::array<QString, kUserRights> keys = {QStringLiteral("ADD"), QStringLiteral("REP"),
                                                        QStringLiteral("DEL"), QStringLiteral("PRT"),
                                                        QStringLiteral("COS"), QStringLiteral("CMS"),
                                                        QStringLiteral("SUP")};
  return keys;
}

void openUserRegistry(const QString& dataFolder, dbf::Table& registry) {
  // The caller may pass a table that is still open; it is closed before it gets its new name.
  registry.close();
  registry.setTableName(QStringLiteral("SLPASS21.DBF"));
  xAttachTableAuto(dataFolder, registry, false, false);
}

QList<tUserRec> LoadUsers(dbf::Table& registry) {
  QList<tUserRec> users;
  const qint64 rows = qMin<qint64>(registry.recordCount(), kUserSlots);
  // Rows are slots by number: a deleted row is still its slot.
  for (qint64 n = 1; n <= rows; ++n) {
    registry.go(n);
    users.append(readRow(registry));
  }
  while (users.size() < kUserSlots) users.append(emptySlot());
  // Comes after the padding, so slot 1 exists even when the table has no rows.
  users[0] = administrator(users[0]);
  return users;
}

void SaveUsers(dbf::Table& registry, const QList<tUserRec>& users) {
  Q_ASSERT(users.size() == kUserSlots);
  for (int n = 1; n <= kUserSlots; ++n) {
    // With 28 rows, slots 1 to 28 overwrite theirs, and 29 and 30 are appended. writeRow commits
    // row by row, so a failure at slot 5 leaves slots 1 to 4 saved.
    if (registry.recordCount() < n)
      registry.append();
    else
      registry.go(n);
    writeRow(registry, n == 1 ? administrator(users[0]) : users[n - 1]);
  }
}

QString toggledRight(const QString& word) { return word == kRightRefused ? kRightAllowed : kRightRefused; }

QString toggledActive(const QString& word) { return word == kSlotStopped ? kSlotActive : kSlotStopped; }

RegistrySwitches readRegistrySwitches(const QString& dataFolder) {
  const QString file = sharedLogFolder(dataFolder, true) + QStringLiteral("/SLUSER.INI");
  // A missing PassNoUse falls back to "Y" and so reads as on, a missing SeekLogOk as off. A word
  // other than exactly "Y" turns either switch off.
  return {ini::readValue(file, kPass, QStringLiteral("PassNoUse"), QStringLiteral("Y")) == u"Y",
          ini::readValue(file, kPass, QStringLiteral("SeekLogOk"), QStringLiteral("N")) == u"Y"};
}

void writeRegistrySwitches(const QString& dataFolder, const RegistrySwitches& switches) {
  const QString file = sharedLogFolder(dataFolder, true) + QStringLiteral("/SLUSER.INI");
  const auto yesNo = [](bool on) { return on ? QStringLiteral("Y") : QStringLiteral("N"); };
  // Two separate writes: if the second fails, the first switch already has its new value.
  ini::writeValue(file, kPass, QStringLiteral("PassNoUse"), yesNo(switches.passNoUse));
  ini::writeValue(file, kPass, QStringLiteral("SeekLogOk"), yesNo(switches.seekLogOk));
}
