#include "users/login_check.h"

#include "routines/text_routines.h"
#include "settings/settings.h"
#include "users/password_hash.h"

LoginResult checkLogin(dbf::Table& registry, const QString& id, const QString& password) {
  LoginResult result;
  const QString wanted = toUpperAscii(id.trimmed());
  if (wanted.isEmpty()) return result;
  for (const tUserRec& user : LoadUsers(registry)) {
    if (toUpperAscii(user.id) != wanted || !passwordMatches(password, user.password)) continue;
    result.user = user;
    result.outcome = user.active == kSlotActive ? LoginOutcome::Granted : LoginOutcome::Stopped;
    if (result.outcome == LoginOutcome::Granted) break;
  }
  return result;
}

void writeSessionUser(const tUserRec& user) {
  const QString pass = QStringLiteral("PASS");
  xIniWrite(pass, QStringLiteral("NAME"), user.name);
  xIniWrite(pass, QStringLiteral("ID"), user.id);
  for (int i = 0; i < kUserRights; ++i)
    xIniWrite(pass, sessionRightKeys()[i], user.rights[i] == kRightAllowed ? QStringLiteral("Y") : QStringLiteral("N"));
}

QString loginRefusedMessage() { return QStringLiteral("아이디 또는 패스워드가 맞지 않습니다"); }

QString loginStoppedMessage() {
  return QStringLiteral("사용이 중지된 아이디입니다\r전산관리자에게 문의하십시오");
}
