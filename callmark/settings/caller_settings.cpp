/*
 * Turns the stored text of the caller options into a typed CallerSettings. One read fetches the
 * keys of the settings window, and lambdas over that hash convert flags and captions. CKKEY,
 * OKLATE and the names of the extra lines are outside that table, so they are read separately.
 */
#include "callmark/settings/caller_settings.h"

#include "callmark/settings/caller_set_section.h"

namespace {

// The box maker's key of the one-line device; not one the office sets.
const QString kDefaultCallKeeperKey = QStringLiteral("0000000000");

}  // namespace

CallerSettings loadCallerSettings() {
  const CallerSetValues values = readCallerSet(settingsWindowKeys());
  // "y", "1" and empty text count as off, and so does a key that values lacks, because value()
  // then gives an empty string.
  const auto flag = [&values](const char* key) { return values.value(QLatin1String(key)) == u"Y"; };
  const auto caption = [&](const char* flagKey, const char* captionKey) {
    return flag(flagKey) ? values.value(QLatin1String(captionKey)) : QString();
  };

  CallerSettings settings;
  settings.deviceCode = values.value(QStringLiteral("CIDIS"));
  // Ports count from 1 in the keys and from 0 in the array: CIDP3 sets portsUsed[2].
  for (int port = 1; port <= 5; ++port)
    settings.portsUsed[port - 1] = values.value(QStringLiteral("CIDP%1").arg(port)) == u"Y";
  settings.deviceClock = flag("MOSON");
  settings.callKeeperKey = readCallerSetKey(QStringLiteral("CKKEY"), kDefaultCallKeeperKey);
  settings.noCallerId = flag("CIDNO");
  settings.awayNotifier = flag("OKCALL");
  settings.ownMobile = values.value(QStringLiteral("MYCALL"));
  bool minutesRead = false;
  const int minutes = readCallerSetKey(QStringLiteral("OKLATE"), QString::number(CallerSettings::kAwayNoticeMinutes))
                          .trimmed()
                          .toInt(&minutesRead);
  // For text that is no number, such as "abc", toInt returns 0, so minutesRead keeps it from
  // passing as 0 minutes. " 15 " gives 15 and "0" gives 0, while "-5" leaves the default of 10.
  if (minutesRead && minutes >= 0) settings.awayNoticeMinutes = minutes;
  settings.ignoreWithheld = flag("NOBAL");
  settings.ignoreShort = flag("NOLEN");
  settings.markSpam = flag("SpmOn");
  for (auto it = values.cbegin(); it != values.cend(); ++it)
    if (it.key().startsWith(u"CIDN")) settings.lineNames.insert(it.key(), it.value());
  settings.lineNames.insert(readCallerSet(extraLineNameKeys()));
  settings.narrow = values.value(QStringLiteral("SCRIS")) == u"2";
  settings.memoAreaOff = flag("MEMOFF");
  settings.fewerRows = values.value(QStringLiteral("LINIS")) == u"06";
  settings.memoPageFirst = flag("MEMON");
  settings.newOfferCaption = caption("CHKNA", "FLDNA");
  settings.newSeekerCaption = caption("CHKNB", "FLDNB");
  settings.copyNumber = flag("CLPON");
  settings.bringForward = flag("SCRON");
  settings.alternateColour = flag("COLON");
  settings.autoClose = flag("AUTGO");
  settings.bigWindow = flag("BIGON");
  settings.memoAtTop = flag("MEMGO");
  settings.newSeekerFirst = flag("COPON");
  settings.enterOpens = flag("ENTON");
  settings.copyAtNow = flag("TIMON");
  settings.passCallDate = flag("DAYON");
  settings.lastCallOnStrip = flag("TopOn");
  settings.announceNetworkCalls = flag("CIDSH");
  return settings;
}

// Compared by range because QChar::isDigit would also accept the digits of other scripts.
bool isAwayNumberCharacter(QChar c) { return (c >= u'0' && c <= u'9') || c == u'-'; }
