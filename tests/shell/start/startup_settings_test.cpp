/*
 * Checks how the start-up settings are read and how the main window's caption is put together from
 * them. Reading takes two steps: the [SERVER] section of the program folder's LOG/SLUSER.INI gives
 * the window mode, the title and the data path, and the file of the same name under that data path
 * gives the shared user name. The caption test fills the settings by hand and passes in the date
 * and user, so it depends on neither files nor the clock.
 */
#include "shell/start/startup_settings.h"

#include "tests/support/program_folder_fixture.h"

namespace {

class StartupSettingsTest : public ProgramFolderTest {
 protected:
  // Replaces the whole file with one [SERVER] section; callers end each of their lines with \r\n
  // themselves.
  void writeServer(const QString& lines) {
    writeFile(home() + QStringLiteral("LOG/SLUSER.INI"), QStringLiteral("[SERVER]\r\n") + lines);
  }
};

TEST(MainCaption, FollowsTheDateModeTitleAndUserNames) {
  struct Case {
    const char* name;
    QString dateShowMode, appMode, appName, sharedUser;
    QDate today;
    QString expected;
  };
  const QString tail = QStringLiteral("   사용자명: 본점 / 홍길동");
  // The date goes in front only when the mode is exactly "1": 1 March 2027 becomes 2027.03.01/월,
  // padded and with its Korean weekday. AppName replaces the program's name only when AppMode is
  // exactly "1", so "Y" leaves it.
  const Case cases[] = {
      {"date shown, own title", QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("다른이름"),
       QStringLiteral("본점"), QDate(2026, 12, 13),  // a Sunday
       QStringLiteral("【 2026.12.13/일 】 구인구직관리") + tail},
      {"Saturday", QStringLiteral("1"), QStringLiteral("0"), QString(), QStringLiteral("본점"), QDate(2026, 12, 12),
       QStringLiteral("【 2026.12.12/토 】 구인구직관리") + tail},
      {"Monday, single-digit month", QStringLiteral("1"), QStringLiteral("0"), QString(), QStringLiteral("본점"),
       QDate(2027, 3, 1), QStringLiteral("【 2027.03.01/월 】 구인구직관리") + tail},
      {"no date", QStringLiteral("0"), QStringLiteral("0"), QString(), QStringLiteral("본점"), QDate(2026, 12, 13),
       QStringLiteral("구인구직관리") + tail},
      {"date mode not exactly 1", QStringLiteral(" 1"), QStringLiteral("0"), QString(), QStringLiteral("본점"),
       QDate(2026, 12, 13), QStringLiteral("구인구직관리") + tail},
      {"own name in AppMode 1", QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("행복인력"),
       QStringLiteral("본점"), QDate(2026, 12, 13), QStringLiteral("행복인력") + tail},
      {"AppMode Y keeps the program's name", QStringLiteral("0"), QStringLiteral("Y"), QStringLiteral("행복인력"),
       QStringLiteral("본점"), QDate(2026, 12, 13), QStringLiteral("구인구직관리") + tail},
      {"no shared user name", QStringLiteral("0"), QStringLiteral("0"), QString(), QStringLiteral("_"),
       QDate(2026, 12, 13), QStringLiteral("구인구직관리   사용자명: _ / 홍길동")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new object for each case, so no value carries over from the case before.
    StartupSettings settings;
    settings.dateShowMode = c.dateShowMode;
    settings.appMode = c.appMode;
    settings.appName = c.appName;
    settings.sharedUserName = c.sharedUser;
    EXPECT_EQ(mainCaption(settings, c.today, QStringLiteral("홍길동")), c.expected);
  }
}

TEST_F(StartupSettingsTest, ANewInstallationGetsTheDefaultsAndItsSettingsFolder) {
  // Reading also makes the LOG folder, which is why the next check finds it.
  const StartupSettings settings = readStartupSettings();
  EXPECT_TRUE(QFileInfo(home() + QStringLiteral("LOG")).isDir());
  EXPECT_TRUE(settings.maximised());
  EXPECT_EQ(settings.title(), QStringLiteral("구인구직관리"));
  EXPECT_EQ(settings.dateShowMode, QStringLiteral("1"));
  // "_" is what the caption shows for a shared user name that has not been set.
  EXPECT_EQ(settings.sharedUserName, QStringLiteral("_"));
  EXPECT_EQ(settings.dataPath, home());
}

TEST_F(StartupSettingsTest, ReadsTheServerSectionAndTheSharedUserName) {
  // Has no slash at the end and comes back in dataPath just so, while the default, home(), ends in
  // one. Code that joins file names to dataPath has to cope with both.
  const QString data = root() + QStringLiteral("/DATA");
  // The user name is written only under the data path, so finding it shows that the second read
  // follows ServerName.
  writeFile(data + QStringLiteral("/LOG/SLUSER.INI"), QStringLiteral("[SET]\r\nUSERNAME=강남지점\r\n"));
  writeServer(QStringLiteral("DispFullMode=0\r\nAppMode=1\r\nAppName=행복인력\r\nDateShowMode=0\r\nServerName=%1\r\n")
                  .arg(data));
  const StartupSettings settings = readStartupSettings();
  EXPECT_FALSE(settings.maximised());
  EXPECT_EQ(settings.title(), QStringLiteral("행복인력"));
  EXPECT_EQ(settings.dateShowMode, QStringLiteral("0"));
  EXPECT_EQ(settings.dataPath, data);
  EXPECT_EQ(settings.sharedUserName, QStringLiteral("강남지점"));
}

TEST_F(StartupSettingsTest, OddValuesKeepTheSafeChoices) {
  // A blank server name is the program folder, not an empty data folder; a
  // window mode other than exactly "1" opens a normal window.
  writeServer(QStringLiteral("DispFullMode=yes\r\nAppMode=1\r\nAppName=\r\nServerName=   \r\n"));
  const StartupSettings settings = readStartupSettings();
  EXPECT_FALSE(settings.maximised());
  EXPECT_EQ(settings.dataPath, home());
  // With AppMode 1 a blank AppName is taken as it is: the title is empty and does not fall back to
  // the program's name.
  EXPECT_EQ(settings.title(), QString());
}

}  // namespace
