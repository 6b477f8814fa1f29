/*
 * Answers who is using the program and what that user may do. The xCan functions pass their key to
 * hasRight(), which asks the PassNoUse switch first, then the held user, then the session keys in
 * the INI file.
 */
#include "foundation/settings/session_rights.h"

#include "foundation/settings/settings.h"

#include <atomic>
#include <optional>

namespace {

const QString kPass = QStringLiteral("PASS");

// Both flags are atomic because the answer may be handed in from another thread; the held user has
// no such protection.
std::atomic<bool> g_passNoUseInMemory = false;
std::atomic<bool> g_passNoUseRemembered = false;

std::optional<LoggedInUser>& heldUser() {
  static std::optional<LoggedInUser> user;
  return user;
}

bool hasRight(const QString& key) {
  if (xPassNoUse()) return true;
  // A held user decides alone: a key absent from the set is refused, whatever the INI file says.
  if (const auto& user = heldUser()) return user->rights.contains(key);
  return xIniRead(kPass, key, QStringLiteral("Y")) != u"N";
}

}  // namespace

void holdLoggedInUser(const LoggedInUser& user) { heldUser() = user; }

void releaseLoggedInUser() { heldUser().reset(); }

bool xPassNoUse() { return g_passNoUseInMemory ? g_passNoUseRemembered.load() : readPassNoUse(); }

bool readPassNoUse() {
  return readSettingInFolder(sharedSettingsFolder(), QStringLiteral("SLUSER.INI"), kPass,
                             QStringLiteral("PassNoUse"), QStringLiteral("Y")) == u"Y";
}

void keepPassNoUseInMemory(bool inMemory) {
  g_passNoUseInMemory = inMemory;
  // Clearing makes checks apply until the next answer, so rememberPassNoUse() must be called after
  // this, not before.
  if (inMemory) g_passNoUseRemembered = false;
}

void rememberPassNoUse(bool passNoUse) { g_passNoUseRemembered = passNoUse; }

QString xUserName() {
  if (const auto& user = heldUser()) return user->name;
  return xIniRead(kPass, QStringLiteral("NAME"), QStringLiteral("사용자"));
}

QString xUserID() {
  if (const auto& user = heldUser()) return user->id;
  return xIniRead(kPass, QStringLiteral("ID"), QStringLiteral("PELNOR"));
}

bool xCanAdd() { return hasRight(QStringLiteral("ADD")); }
bool xCanChange() { return hasRight(QStringLiteral("REP")); }
bool xCanDelete() { return hasRight(QStringLiteral("DEL")); }
bool xCanPrint() { return hasRight(QStringLiteral("PRT")); }
bool xCanCMS() { return hasRight(QStringLiteral("CMS")); }
bool xCanSUP() { return hasRight(QStringLiteral("SUP")); }
bool xCanCOS() { return hasRight(QStringLiteral("COS")); }
