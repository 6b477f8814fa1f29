#include "office/users/login_check.h"

#include "platform/failure.h"
#include "foundation/routines/text_routines.h"
#include "foundation/settings/session_rights.h"
#include "foundation/settings/settings.h"
#include "office/users/password_hash.h"

namespace {

void storeNewHash(dbf::Table& registry, const LoginResult& granted, const QString& password) {
  registry.go(granted.slot);
  // Another PC may have saved the registry since the login read it.
  if (registry.text(u"UserPass").trimmed() != granted.user.password) return;
  const QString hash = hashPassword(password);
  registry.lockRecord();
  registry.setText(u"UserPass", hash);
  registry.unlockRecord();
  registry.commit();
}

LoggedInUser loggedInUserOf(const tUserRec& user) {
  // Name and ID as the session keys give them back (xIniRead upper-cases).
  LoggedInUser held{toUpperAscii(user.name), toUpperAscii(user.id), {}};
  for (int i = 0; i < kUserRights; ++i)
    if (user.rights[i] == kRightAllowed) held.rights.insert(sessionRightKeys()[i]);
  return held;
}

void writeSessionKeys(const tUserRec& user) {
  const QString pass = QStringLiteral("PASS");
  xIniWrite(pass, QStringLiteral("NAME"), user.name);
  xIniWrite(pass, QStringLiteral("ID"), user.id);
  for (int i = 0; i < kUserRights; ++i)
    xIniWrite(pass, sessionRightKeys()[i], user.rights[i] == kRightAllowed ? QStringLiteral("Y") : QStringLiteral("N"));
}

}  // namespace

LoginResult checkLogin(dbf::Table& registry, const QString& id, const QString& password) {
  LoginResult result;
  const QString wanted = toUpperAscii(id.trimmed());
  if (wanted.isEmpty()) return result;
  const QList<tUserRec> users = LoadUsers(registry);
  for (int n = 0; n < users.size(); ++n) {
    const tUserRec& user = users[n];
    if (toUpperAscii(user.id) != wanted || !passwordMatches(password, user.password)) continue;
    result = {user.active == kSlotActive ? LoginOutcome::Granted : LoginOutcome::Stopped, user, n + 1};
    if (result.outcome == LoginOutcome::Granted) break;
  }
  return result;
}

void startSession(dbf::Table& registry, const LoginResult& granted, const QString& password) {
  Q_ASSERT(granted.outcome == LoginOutcome::Granted);
  if (needsNewHash(granted.user.password)) {
    try {
      storeNewHash(registry, granted, password);
    } catch (const Failure&) {
      // The password was checked against what the row holds; a registry that
      // is locked or read-only here keeps its earlier form until a later
      // login renews it, and must not keep the user out.
    }
  }
  holdLoggedInUser(loggedInUserOf(granted.user));
  writeSessionKeys(granted.user);
}

QString loginRefusedMessage() { return QStringLiteral("아이디 또는 패스워드가 맞지 않습니다"); }

QString loginStoppedMessage() {
  return QStringLiteral("사용이 중지된 아이디입니다\r전산관리자에게 문의하십시오");
}
