/*
 * Checks the addresses built for help pages, what the user is told when a browser cannot start,
 * the answers of xRegisterDLL and the text of xOSVersion. UrlCatcher collects the addresses that
 * would be opened, and ScriptedMessageBoxes records the boxes so that no test waits for a user.
 * Where one is created matters, since it covers the calls that follow it.
 */
#include "foundation/widgets/help_pages.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "tests/support/url_catcher.h"
#include "foundation/widgets/message_boxes.h"

namespace {

TEST(HelpPages, OpensTheManualAndUpgradeRooms) {
  UrlCatcher catcher;
  ScriptedMessageBoxes boxes;
  EXPECT_TRUE(xOpenHelpPage(QStringLiteral("/list.htm"), QStringLiteral("h")));
  EXPECT_TRUE(xOpenHelpPage(QStringLiteral("u_cow132"), QStringLiteral("u")));
  // "h" leads to manualRoom and "u" to dataRoom/upgrade/co. The slash before list.htm is not
  // doubled, and u_cow132, which came without an ending, gets .htm.
  EXPECT_EQ(catcher.opened, (QStringList{xHelpSite() + QStringLiteral("/manualRoom/list.htm"),
                                         xHelpSite() + QStringLiteral("/dataRoom/upgrade/co/u_cow132.htm")}));
  EXPECT_TRUE(boxes.shown().isEmpty());
}

// Under the offscreen platform no browser can start: the user is told, with
// the address; where one starts, nothing is said.
TEST(OpenInBrowser, SaysSoWhenNoBrowserCouldBeStarted) {
  const QString address = QStringLiteral("https://remote.example/RemoteUser.htm");
  {
    // No UrlCatcher exists yet, so this call meets the real attempt to start a browser. The block
    // ends this recorder before the second half counts its own boxes.
    ScriptedMessageBoxes boxes;
    EXPECT_FALSE(xOpenInBrowser(address));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].message.startsWith(QStringLiteral("인터넷 브라우저를 실행할 수 없습니다.")));
    EXPECT_TRUE(boxes.shown()[0].message.endsWith(address));
  }
  UrlCatcher catcher;
  ScriptedMessageBoxes boxes;
  EXPECT_TRUE(xOpenInBrowser(address));
  EXPECT_EQ(catcher.opened, QStringList{address});
  EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST(RegisterDLL, NeverReportsSuccess) {
  ScriptedMessageBoxes boxes;
  QTemporaryDir dir;
  const QString missing = dir.filePath(QStringLiteral("none.dll"));
  EXPECT_FALSE(xRegisterDLL(missing));

  const QString present = dir.filePath(QStringLiteral("sms.dll"));
  QFile file(present);
  // Opening for writing creates the file; empty as it is, it takes the call past the "not found"
  // message to the second one.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  EXPECT_FALSE(xRegisterDLL(present));

  ASSERT_EQ(boxes.shown().size(), 2);
  EXPECT_EQ(
      boxes.shown()[0].message,
      missing + QStringLiteral(
                    "을 찾을수가 없습니다\r프로그램이 설치된 폴더안에 반드시 이 파일이 있어야만 합니다"));
  EXPECT_TRUE(
      boxes.shown()[1].message.startsWith(present + QStringLiteral("를 레지스터에 등록할 수 없습니다.")));
  EXPECT_FALSE(boxes.shown()[1].message.contains(QStringLiteral("정상적으로")));
}

TEST(OSVersion, IsNotTheOldWindowsFamilyHere) { EXPECT_EQ(xOSVersion(), QStringLiteral("98")); }

}  // namespace
