#pragma once

#include <QString>

// How the maker of the program is reached: the support line named in the
// messages, the support web site of the About box and the remote-support
// site whose page "/RemoteUser.htm" the main menu opens.
inline const QString kSupportTelephone = QStringLiteral("1588-0000");
inline const QString kSupportWebSite = QStringLiteral("https://www.placeon.co.kr");
inline const QString kRemoteSupportSite = QStringLiteral("https://remote.placeon.co.kr");
