/*
 * Hands addresses to the desktop's URL handler and falls back to a message box when that fails.
 * The fallback differs by caller: one shows the full address, the other only the site. The
 * remaining functions answer for the operating system and change nothing in it.
 */
#include "foundation/widgets/help_pages.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QOperatingSystemVersion>
#include <QUrl>

#include "foundation/settings/maker_contacts.h"
#include "foundation/widgets/message_boxes.h"

QString xHelpSite() { return kSupportWebSite; }

bool xOpenInBrowser(const QString& address) {
  if (QDesktopServices::openUrl(QUrl(address))) return true;
  xShowMsg(QStringLiteral("인터넷 브라우저를 실행할 수 없습니다.\r\r브라우저를 열고 다음 주소로 접속하십시오.\r") + address);
  return false;
}

bool xOpenHelpPage(const QString& page, const QString& kind) {
  // Only the manual room needs page to bring its own slash: "/a" gives "/manualRoom/a", while "a"
  // of another kind gives "/dataRoom/upgrade/co/a.htm".
  const QString address =
      kind == QStringLiteral("h")
          ? xHelpSite() + QStringLiteral("/manualRoom") + page
          : xHelpSite() + QStringLiteral("/dataRoom/upgrade/co/") + page + QStringLiteral(".htm");
  if (!QDesktopServices::openUrl(QUrl(address)))
    xShowMsg(QStringLiteral("인터넷을 통한 도움말자료실에 연결이 안됩니다.\r\r홈페이지(") + xHelpSite() +
             QStringLiteral(")의 컴퓨터활용팁을 참조하십시오."));
  return true;
}

bool xRegisterDLL(const QString& path) {
  if (!QFileInfo::exists(path)) {
    xShowMsg(path + QStringLiteral("을 찾을수가 없습니다\r프로그램이 설치된 폴더안에 반드시 이 파일이 "
                                   "있어야만 합니다"));
    return false;
  }
  xShowMsg(path + QStringLiteral("를 레지스터에 등록할 수 없습니다.\r"
                                 "이 운영체제에서는 COM 라이브러리 등록이 지원되지 않습니다."));
  return false;
}

QString xOSVersion() {
  const QOperatingSystemVersion os = QOperatingSystemVersion::current();
  // Both tests must hold, so Windows 10 and Linux alike give "98".
  return os.type() == QOperatingSystemVersion::Windows && os.majorVersion() == 5 ? QStringLiteral("XP")
                                                                                 : QStringLiteral("98");
}
