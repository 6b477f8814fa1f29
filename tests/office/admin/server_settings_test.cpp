// The settings of the settings dialog: defaults for missing and odd values,
// what saving writes, and whether this PC holds the data.
#include "office/admin/server_settings.h"

#include "tests/support/program_folder_fixture.h"

#include "platform/ini/ini_file.h"

namespace {

// Each test runs in the fixture's program folder, writes LOG/SLUSER.INI or LOG/SLCOLOR.INI where
// it needs certain values, and checks what LoadSettings, SaveSettings, xServerInformation or
// holdsData makes of them. The two INI files carry the state from one step to the next. Several
// tests rewrite a file between two reads, so they hold only while each call reads the files
// afresh.
class ServerSettingsTest : public ProgramFolderTest {
 protected:
  QString userIni() const { return home() + QStringLiteral("LOG/SLUSER.INI"); }
  QString colorIni() const { return home() + QStringLiteral("LOG/SLCOLOR.INI"); }
};

TEST_F(ServerSettingsTest, MissingFilesGiveTheDialogsDefaultsAndCreateTheLogFolder) {
  const ServerSettings s = LoadSettings(QStringLiteral("구인구직관리"));
  EXPECT_TRUE(QFileInfo(home() + QStringLiteral("LOG")).isDir());
  EXPECT_EQ(s.serverName, home());
  EXPECT_EQ(s.appName, u"구인구직관리");
  EXPECT_FALSE(s.appMode);
  EXPECT_FALSE(s.homePageMode);
  EXPECT_TRUE(s.autoSaveMode && s.dispFullMode && s.dateShowMode && s.autoBackMode);
  EXPECT_EQ(s.colorMode, 1);
  EXPECT_EQ(s.colorUser, 15461355u);
}

TEST_F(ServerSettingsTest, OddValuesAreReadByTheirRules) {
  // An empty value is not the same as a missing key. AutoSaveMode= reads as off here, while the
  // test above, with no file at all, gets it as on.
  writeFile(userIni(), QStringLiteral("[SERVER]\r\nServerName=   \r\nAppMode=Y\r\nAutoSaveMode=\r\nDispFullMode=1\r\n"
                                      "DateShowMode=11\r\nAutoBackMode=0\r\n"));
  // A ColorMode of 7 or an empty one becomes 3, though a missing file gives 1. ColorUser is
  // trimmed and accepted up to 16777215; one more, a negative number or letters give the default
  // 15461355.
  const struct {
    const char* mode;
    const char* color;
    int expectedMode;
    quint32 expectedColor;
  } cases[] = {{"7", "255", 3, 255},         {"2", "abc", 2, 15461355},      {"1", "-5", 1, 15461355},
               {"", "16777216", 3, 15461355}, {"3", " 16777215 ", 3, 16777215}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    // Section and key are spelled in another case than the one SaveSettings writes, so this also
    // shows that names are matched without regard to case.
    writeFile(colorIni(), QStringLiteral("[Color]\r\ncolormode=%1\r\nColorUser=%2\r\n")
                              .arg(QLatin1String(c.mode), QLatin1String(c.color)));
    const ServerSettings s = LoadSettings({});
    EXPECT_EQ(s.serverName, home());  // blanks give the program folder
    EXPECT_FALSE(s.appMode);          // only "1" is on
    EXPECT_FALSE(s.autoSaveMode);
    EXPECT_TRUE(s.dispFullMode);
    EXPECT_FALSE(s.dateShowMode);
    EXPECT_FALSE(s.autoBackMode);
    EXPECT_EQ(s.colorMode, c.expectedMode);
    EXPECT_EQ(s.colorUser, c.expectedColor);
  }
}

TEST_F(ServerSettingsTest, SavingWhatWasReadMakesEveryKeyExplicit) {
  // The mode 7 is read as 3 and the save writes that 3 back, so the odd value does not survive a
  // load and save.
  writeFile(colorIni(), QStringLiteral("[COLOR]\r\nColorMode=7\r\n"));
  SaveSettings(LoadSettings(QStringLiteral("제목")));
  const struct {
    const char* file;
    const char* section;
    const char* key;
    QString value;
  } expected[] = {
      {"SLUSER.INI", "SERVER", "ServerName", home()}, {"SLUSER.INI", "SERVER", "AppName", QStringLiteral("제목")},
      {"SLUSER.INI", "SERVER", "AppMode", "0"},       {"SLUSER.INI", "SERVER", "HomePageMode", "0"},
      {"SLUSER.INI", "SERVER", "AutoSaveMode", "1"},  {"SLUSER.INI", "SERVER", "DispFullMode", "1"},
      {"SLUSER.INI", "SERVER", "DateShowMode", "1"},  {"SLUSER.INI", "SERVER", "AutoBackMode", "1"},
      {"SLUSER.INI", "SERVER", "SiteCode", ""},
      {"SLCOLOR.INI", "COLOR", "ColorMode", "3"},     {"SLCOLOR.INI", "COLOR", "ColorUser", "15461355"},
  };
  // The fallback "(missing)" tells an absent key from one saved empty, which matters for SiteCode.
  for (const auto& e : expected)
    EXPECT_EQ(ini::readValue(home() + QStringLiteral("LOG/") + QLatin1String(e.file), QLatin1String(e.section),
                             QLatin1String(e.key), QStringLiteral("(missing)")),
              e.value)
        << e.key;
}

TEST_F(ServerSettingsTest, OnlyTheProgramFolderItselfHoldsTheData) {
  const QString program = QStringLiteral("/opt/placeon/");
  // Case is ignored, but the closing slash counts: /opt/placeon does not match /opt/placeon/. Two
  // leading separators, in any mix of slash and backslash, give false.
  const struct {
    const char* serverName;
    bool holds;
  } cases[] = {
      {"/opt/placeon/", true},   {"/OPT/PLACEON/", true},  {"/opt/placeon", false},
      {"//opt/placeon/", false}, {"\\\\opt/placeon/", false}, {"/\\opt/placeon/", false},
      {"/opt/other/", false},    {"", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(holdsData(QString::fromLatin1(c.serverName), program), c.holds) << c.serverName;

  // As read from the settings: the default is this PC; a network path to
  // this PC's own share is not.
  TServerInformation info = xServerInformation();
  EXPECT_EQ(info.ServerName, home());
  EXPECT_TRUE(info.HoldsData);
  // xServerInformation has its own default: a missing AutoBackMode is "0" here, while LoadSettings
  // turns it on.
  EXPECT_EQ(info.AutoBackMode, u"0");
  writeFile(userIni(), QStringLiteral("[SERVER]\r\nServerName=//%1\r\nAutoBackMode=1\r\n").arg(home()));
  info = xServerInformation();
  EXPECT_FALSE(info.HoldsData);
  EXPECT_EQ(info.AutoBackMode, u"1");
  writeFile(userIni(), QStringLiteral("[SERVER]\r\nServerName=%1\r\n").arg(home().toLower()));
  EXPECT_TRUE(xServerInformation().HoldsData);
}

}  // namespace
