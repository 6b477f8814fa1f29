#pragma once

#include <QString>

// Thin services over the operating system: web pages and help pages of the
// maker's web site, registration of a provider's COM library, and the platform family
// that decides where the print templates' page-cut markers land.
// User-interface thread only (messages are shown).

// The maker's web site, without a trailing "/".
QString xHelpSite();

// Opens address (a web page) in the desktop's browser. When no browser
// could be started the user is told so, with the address to type in by
// hand, and the result is false.
bool xOpenInBrowser(const QString& address);

// Opens a help page in the desktop's browser: kind "h" opens the manual room
// (site + "/manualRoom" + page, nothing put between), any other kind the
// upgrade room (site + "/dataRoom/upgrade/co/" + page + ".htm"). When the
// desktop cannot open it the user is told to visit the site. Always true.
bool xOpenHelpPage(const QString& page, const QString& kind);

// Registering a COM library is not possible on this platform. A missing file
// is reported as missing; an existing one is reported as not registrable
// here. Never reports success: the result is always false.
bool xRegisterDLL(const QString& path);

// "XP" on the Windows family whose major version number is 5, else "98".
QString xOSVersion();
