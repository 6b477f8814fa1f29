#pragma once

#include <QString>

// How the maker of the program is reached: the support line named in the
// messages, the support web site (named in messages, opened by the About box
// and the help pages) and the remote-support site whose page
// "/RemoteUser.htm" the main menu opens.
inline const QString kSupportTelephone = QStringLiteral("1588-0000");
inline const QString kSupportSiteName = QStringLiteral("www.placeon.co.kr");
inline const QString kSupportWebSite = QStringLiteral("https://") + kSupportSiteName;
inline const QString kRemoteSupportSite = QStringLiteral("https://remote.placeon.co.kr");
