/*
 * Checks how INI text becomes settings: the data folder, the autosave switch, device ports, a
 * string store and an integer store. A test writes the per-PC file it needs under home(), calls
 * the function and compares the result, or the file's bytes after a write. SLUSER.INI feeds the
 * first three, SLSTRING.INI the strings and SLFOUND.INI the integers. Checks of an absent file or
 * folder must stay ahead of the writes that create it.
 */
#include "foundation/settings/settings.h"
#include "foundation/settings/device_ports.h"

#include "platform/failure.h"
#include "tests/support/program_folder_fixture.h"

namespace {

class SettingsTest : public ProgramFolderTest {
 protected:
  QString perPcFile(const QString& name) const { return home() + QStringLiteral("LOG/") + name; }
};

TEST_F(SettingsTest, DataPathComesFromServerNameOrTheProgramFolder) {
  ASSERT_TRUE(QDir().mkpath(root() + QStringLiteral("/Data/Office")));
  ASSERT_TRUE(QDir().mkpath(root() + QStringLiteral("/자료")));
  // Two folders that differ only in case need a case-sensitive file system. An exact match must
  // win here, so twin may not turn into Twin.
  ASSERT_TRUE(QDir().mkpath(root() + QStringLiteral("/Twin")) && QDir().mkpath(root() + QStringLiteral("/twin")));
  // Blank text, or quoted text of only spaces and dots, counts as no ServerName and gives home().
  // Otherwise each existing part of the path takes its spelling from disk and the rest stays as
  // given: /data/new/ becomes /Data/new/, with the missing "new" and the final slash kept.
  struct Case {
    QString logFolder;  // the per-PC settings folder as spelled on disk; none when empty
    QString slUser;     // its SLUSER.INI; none when empty
    QString expected;
  } cases[] = {
      {{}, {}, home()},
      {QStringLiteral("LOG"), {}, home()},
      {QStringLiteral("LOG"), QStringLiteral("[SERVER]\r\nAppName=x\r\n"), home()},
      {QStringLiteral("LOG"), QStringLiteral("[SERVER]\r\nServerName=   \r\n"), home()},
      {QStringLiteral("LOG"), QStringLiteral("[SERVER]\r\nServerName=\"    .  .  \"\r\n"), home()},
      {QStringLiteral("LOG"), QStringLiteral("[SERVER]\r\nServerName=d:\\data\\office\r\n"),
       QStringLiteral("d:\\data\\office")},  // not there: as given, never in capitals
      {QStringLiteral("log"), QStringLiteral("[server]\r\nservername=%1/data/office\r\n").arg(root()),
       root() + QStringLiteral("/Data/Office")},
      {QStringLiteral("Log"), QStringLiteral("[SERVER]\r\nServerName=%1/data/new/\r\n").arg(root()),
       root() + QStringLiteral("/Data/new/")},
      {QStringLiteral("LOG"), QStringLiteral("[SERVER]\r\nServerName=%1/자료\r\n").arg(root()),
       root() + QStringLiteral("/자료")},
      {QStringLiteral("LOG"), QStringLiteral("[SERVER]\r\nServerName=%1/twin\r\n").arg(root()),
       root() + QStringLiteral("/twin")},
      {QStringLiteral("LOG"), QStringLiteral("[SERVER]\r\nServerName=%1/Twin\r\n").arg(root()),
       root() + QStringLiteral("/Twin")},
  };
  for (const Case& c : cases) {
    // Cases spell the settings folder LOG, log or Log; without a fresh home() an earlier spelling
    // would stay beside the new one and could be read instead.
    QDir(home()).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(home()));
    if (!c.logFolder.isEmpty()) {
      ASSERT_TRUE(QDir(home()).mkdir(c.logFolder));
    }
    if (!c.slUser.isEmpty()) writeFile(home() + c.logFolder + QStringLiteral("/SLUSER.INI"), c.slUser);
    EXPECT_EQ(xDataPath(), c.expected) << c.slUser.toStdString();
    // Plain joining is expected: a data path that ends in a slash, such as home(), gives two
    // slashes before LOG.
    EXPECT_EQ(sharedSettingsFolder(), c.expected + QStringLiteral("/LOG"));
  }
  EXPECT_TRUE(QDir(home()).removeRecursively() && QDir().mkpath(home()));
  // Called only for its effect on the disk, so the result is dropped.
  xDataPath();
  EXPECT_FALSE(QFileInfo::exists(home() + QStringLiteral("LOG")));  // never created by reading the data folder
}

TEST_F(SettingsTest, AutoSaveIsOffOnlyForZero) {
  EXPECT_TRUE(xAutoSaveMode());  // no settings folder
  EXPECT_FALSE(QFileInfo::exists(home() + QStringLiteral("LOG")));
  // The value is compared as text, not as a number: "00" leaves autosave on, and so does an empty
  // or missing value.
  struct Case {
    QString slUser;
    bool expected;
  } cases[] = {
      {QStringLiteral("[SERVER]\r\nAutoSaveMode=0\r\n"), false},
      {QStringLiteral("[SERVER]\r\nAutoSaveMode=00\r\n"), true},
      {QStringLiteral("[SERVER]\r\nAutoSaveMode=\r\n"), true},
      {QStringLiteral("[SERVER]\r\nAutoSaveMode=Y\r\n"), true},
      {QStringLiteral("[SERVER]\r\nServerName=x\r\n"), true},
  };
  for (const Case& c : cases) {
    writeFile(perPcFile(QStringLiteral("SLUSER.INI")), c.slUser);
    EXPECT_EQ(xAutoSaveMode(), c.expected) << c.slUser.toStdString();
  }
}

TEST_F(SettingsTest, PortsNameDevicePathsWithDefaults) {
  writeFile(perPcFile(QStringLiteral("SLUSER.INI")),
            QStringLiteral("[ports]\r\ncom2=/dev/ttyUSB0\r\nLPT1=/dev/usb/lp1\r\n"));
  // COMn without an entry in the file maps to /dev/ttyS(n-1), so COM30 gives ttyS29. The range is
  // 1 to 30, and a leading zero is refused, as COM05 shows. An entry such as com2 replaces the
  // default, and case does not matter in the section, the key or the requested port.
  const QList<std::pair<QString, QString>> cases{
      {QStringLiteral("COM1"), QStringLiteral("/dev/ttyS0")},   {QStringLiteral("COM2"), QStringLiteral("/dev/ttyUSB0")},
      {QStringLiteral("com5"), QStringLiteral("/dev/ttyS4")},   {QStringLiteral("LPT1"), QStringLiteral("/dev/usb/lp1")},
      {QStringLiteral("COM6"), QStringLiteral("/dev/ttyS5")},   {QStringLiteral("COM30"), QStringLiteral("/dev/ttyS29")},
      {QStringLiteral("COM31"), QString()},                     {QStringLiteral("COM0"), QString()},
      {QStringLiteral("COM05"), QString()},                     {QStringLiteral("LPT2"), QString()}};
  for (const auto& [port, path] : cases) EXPECT_EQ(devicePortPath(port), path) << port.toStdString();
}

TEST_F(SettingsTest, StringStoreReadsCapitals) {
  // Has to be the first access, while no file exists: an empty default comes back as "_".
  EXPECT_EQ(xIniRead(QStringLiteral("A"), QStringLiteral("SORT"), {}), QStringLiteral("_"));
  EXPECT_TRUE(QFileInfo(home() + QStringLiteral("LOG")).isDir());  // created by the read
  writeFile(perPcFile(QStringLiteral("SLSTRING.INI")),
            QStringLiteral("[A]\r\nSORT=0\r\nName=kim 홍길동\r\nBlank=\r\n[B]\r\nSORT=2\r\n[PASS]\r\nADD=n\r\n"));
  // The stored value or the default is put in capitals, and a default of only spaces and dots
  // becomes "_". For the key SORT a result of "0" turns into "1", whether stored (section A) or
  // given as default (section C). Lookup ignores case but this replacement does not, so "sort"
  // still yields "0". A key present without a value gives an empty string, not the default.
  struct Case {
    const char* section;
    const char* key;
    QString defaultValue;
    QString expected;
  } cases[] = {
      {"A", "SORT", {}, QStringLiteral("1")},
      {"B", "SORT", {}, QStringLiteral("2")},
      {"C", "SORT", {}, QStringLiteral("_")},
      {"C", "SORT", QStringLiteral("0"), QStringLiteral("1")},
      {"A", "sort", {}, QStringLiteral("0")},  // only the key spelled "SORT"
      {"PASS", "ADD", QStringLiteral("Y"), QStringLiteral("N")},
      {"a", "NAME", {}, QStringLiteral("KIM 홍길동")},
      {"A", "Blank", QStringLiteral("x"), QString()},
      {"C", "X", QStringLiteral("    .  .  "), QStringLiteral("_")},
      {"C", "X", QStringLiteral("   "), QStringLiteral("_")},
      {"C", "X", QStringLiteral("go"), QStringLiteral("GO")},
  };
  for (const Case& c : cases)
    EXPECT_EQ(xIniRead(QString::fromUtf8(c.section), QString::fromUtf8(c.key), c.defaultValue), c.expected)
        << c.section << " / " << c.key;
}

TEST_F(SettingsTest, StringStoreWritesValuesUnchanged) {
  EXPECT_TRUE(xIniWrite(QStringLiteral("Screen"), QStringLiteral("Title"), QStringLiteral("abc 가나")));
  // The bytes are compared because a read would hide the stored case; the file must be CP949 with
  // \r\n line ends.
  EXPECT_EQ(bytesOf(perPcFile(QStringLiteral("SLSTRING.INI"))), cp949::encode(u"[Screen]\r\nTitle=abc 가나\r\n"));
  EXPECT_EQ(xIniRead(QStringLiteral("SCREEN"), QStringLiteral("title"), {}), QStringLiteral("ABC 가나"));
  // A line break inside a value would split it, leaving "b" as a line of its own, so the write
  // throws and the earlier file must survive byte for byte.
  EXPECT_THROW(xIniWrite(QStringLiteral("Screen"), QStringLiteral("Title"), QStringLiteral("a\r\nb")), Failure);
  EXPECT_EQ(bytesOf(perPcFile(QStringLiteral("SLSTRING.INI"))), cp949::encode(u"[Screen]\r\nTitle=abc 가나\r\n"));
}

TEST_F(SettingsTest, IntegerStoreKeepsIntegersInSectionSet) {
  EXPECT_EQ(xFoundRead(QStringLiteral("xChangeNo")), 0);
  EXPECT_TRUE(xFoundWrite(QStringLiteral("xChangeNo"), 1));
  EXPECT_TRUE(xFoundWrite(QStringLiteral("CorpSeek"), -3));
  // The second write adds its key after the first under the same [SET] header and keeps the
  // spelling of the name.
  EXPECT_EQ(bytesOf(perPcFile(QStringLiteral("SLFOUND.INI"))), "[SET]\r\nxChangeNo=1\r\nCorpSeek=-3\r\n");
  EXPECT_EQ(xFoundRead(QStringLiteral("XCHANGENO")), 1);
  EXPECT_EQ(xFoundRead(QStringLiteral("CorpSeek")), -3);
  writeFile(perPcFile(QStringLiteral("SLFOUND.INI")),
            QStringLiteral("[SET]\r\nWord=abc\r\nMixed=12abc\r\nBig=99999999999\r\nSpaced= 7 \r\n[OTHER]\r\nX=5\r\n"));
  // Text must be an integer as a whole: "12abc" gives 0, not 12. 99999999999 is above the 32-bit
  // maximum of 2147483647 and also gives 0, and X is not found because it stands outside [SET].
  for (const char* key : {"Word", "Mixed", "Big", "X"}) EXPECT_EQ(xFoundRead(QString::fromUtf8(key)), 0) << key;
  // Spaces around the number are ignored, so " 7 " reads as 7.
  EXPECT_EQ(xFoundRead(QStringLiteral("Spaced")), 7);
}

}  // namespace
