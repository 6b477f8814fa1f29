#include "settings/caller_settings.h"

#include "settings/settings.h"

namespace {

QString readKey(const QString& key, const QString& defaultValue) {
  return readSettingInFolder(perPcSettingsFolder(), QStringLiteral("SLCALLER.INI"), QStringLiteral("SET"), key,
                             defaultValue);
}

bool flag(const char* key) { return readKey(QString::fromLatin1(key), QStringLiteral("N")) == u"Y"; }

QString caption(const char* flagKey, const char* captionKey) {
  return flag(flagKey) ? readKey(QString::fromLatin1(captionKey), QString()) : QString();
}

}  // namespace

CallerSettings loadCallerSettings() {
  CallerSettings settings;
  settings.ignoreWithheld = flag("NOBAL");
  settings.ignoreShort = flag("NOLEN");
  settings.markSpam = flag("SpmOn");
  for (int port = 1; port <= 5; ++port)
    for (int line = 1; line <= 5; ++line) {
      const QString key = QStringLiteral("CIDN%1%2").arg(port).arg(line);
      settings.lineNames.insert(key, readKey(key, QStringLiteral("회선%1x%2").arg(port).arg(line)));
    }
  for (int line = 6; line <= 20; ++line) {
    const QString number = QStringLiteral("%1").arg(line, 2, 10, QLatin1Char('0'));
    settings.lineNames.insert(QStringLiteral("CIDx") + number, readKey(QStringLiteral("CIDx") + number,
                                                                       QStringLiteral("회선") + number));
  }
  settings.narrow = readKey(QStringLiteral("SCRIS"), QStringLiteral("1")) == u"2";
  settings.memoAreaOff = flag("MEMOFF");
  settings.fewerRows = readKey(QStringLiteral("LINIS"), QStringLiteral("11")) == u"06";
  settings.memoPageFirst = flag("MEMON");
  settings.newOfferCaption = caption("CHKNA", "FLDNA");
  settings.newSeekerCaption = caption("CHKNB", "FLDNB");
  return settings;
}
