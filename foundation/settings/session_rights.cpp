#include "settings/session_rights.h"

#include "settings/settings.h"

namespace {

const QString kPass = QStringLiteral("PASS");

bool hasRight(const QString& key) {
  return xPassNoUse() || xIniRead(kPass, key, QStringLiteral("Y")) != u"N";
}

}  // namespace

bool xPassNoUse() {
  return readSettingInFolder(sharedSettingsFolder(), QStringLiteral("SLUSER.INI"), kPass,
                             QStringLiteral("PassNoUse"), QStringLiteral("Y")) == u"Y";
}

QString xUserName() { return xIniRead(kPass, QStringLiteral("NAME"), QStringLiteral("사용자")); }

QString xUserID() { return xIniRead(kPass, QStringLiteral("ID"), QStringLiteral("PELNOR")); }

bool xCanAdd() { return hasRight(QStringLiteral("ADD")); }
bool xCanChange() { return hasRight(QStringLiteral("REP")); }
bool xCanDelete() { return hasRight(QStringLiteral("DEL")); }
bool xCanPrint() { return hasRight(QStringLiteral("PRT")); }
bool xCanCMS() { return hasRight(QStringLiteral("CMS")); }
bool xCanSUP() { return hasRight(QStringLiteral("SUP")); }
bool xCanCOS() { return hasRight(QStringLiteral("COS")); }
