/*
 * Fills the program folder's LOG with small INI files and checks the list of component and caption
 * pairs that captionModes() builds from them. Each file has a switch and a word: the switch
 * decides whether the word or a fixed one goes into that file's captions, and a file that is not
 * there adds no entries. The tests follow this from an empty folder, through one file and several
 * together, to a file that cannot be read.
 */
#include "shell/start/caption_modes.h"

#include "tests/support/failure_kind.h"
#include "tests/support/program_folder_fixture.h"

namespace {

class CaptionModesTest : public ProgramFolderTest {
 protected:
  QString folder() const { return home() + QStringLiteral("LOG"); }
  void write(const QString& name, const QString& text) { writeFile(folder() + u'/' + name, text); }
  QString captionOf(const QString& component) const {
    for (const CaptionChange& change : captionModes(folder()))
      if (change.component == component) return change.caption;
    return QStringLiteral("<none>");
  }
};

TEST_F(CaptionModesTest, NoFilesRenameNothing) {
  EXPECT_TRUE(captionModes(folder()).isEmpty());
  // A folder that does not exist counts as one without files: an empty list, not a failure.
  EXPECT_TRUE(captionModes(root() + QStringLiteral("/nowhere")).isEmpty());
}

TEST_F(CaptionModesTest, TheSwitchChoosesBetweenTheWordAndTheFixedWord) {
  struct Case {
    const char* name;
    QString corpmain;
    QString expectedMenu;
  };
  // Only an exact "Y" lets the word in: with FCorpMode=학원 the menu reads 학원자료, and without a word
  // it falls back to 병원자료. Anything else, "y" or no switch included, gives 업체자료.
  const Case cases[] = {
      {"switch Y with a word", QStringLiteral("[SET]\r\nCCorpMode=Y\r\nFCorpMode=학원\r\n"),
       QStringLiteral("&1. 학원자료  고 객 관 리")},
      {"switch Y without a word", QStringLiteral("[SET]\r\nCCorpMode=Y\r\n"), QStringLiteral("&1. 병원자료  고 객 관 리")},
      {"switch N ignores the word", QStringLiteral("[SET]\r\nCCorpMode=N\r\nFCorpMode=학원\r\n"),
       QStringLiteral("&1. 업체자료  고 객 관 리")},
      {"lower-case y is not Y", QStringLiteral("[SET]\r\nCCorpMode=y\r\nFCorpMode=학원\r\n"),
       QStringLiteral("&1. 업체자료  고 객 관 리")},
      {"no switch", QStringLiteral("[SET]\r\nFCorpMode=학원\r\n"), QStringLiteral("&1. 업체자료  고 객 관 리")},
      {"blanks around the word", QStringLiteral("[SET]\r\nCCorpMode=Y\r\nFCorpMode=\"  학원  \"\r\n"),
       QStringLiteral("&1. 학원자료  고 객 관 리")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write(QStringLiteral("CORPMAIN.INI"), c.corpmain);
    EXPECT_EQ(captionOf(QStringLiteral("MenuCorpMain")), c.expectedMenu);
  }
}

TEST_F(CaptionModesTest, EachFileRenamesItsOwnCommandsAndScreens) {
  // Lower case here and upper case in the test above: the file is found under either spelling.
  write(QStringLiteral("corpmain.ini"), QStringLiteral("[SET]\r\nCCorpMode=Y\r\nFCorpMode=학원\r\n"));
  write(QStringLiteral("IKSUP.INI"), QStringLiteral("[BASE]\r\nCSupMode=Y\r\nFSupMode=회원\r\n"));
  const QList<CaptionChange> changes = captionModes(folder());
  // Stops the test on a wrong count, because the loop below indexes changes by the length of
  // expected.
  ASSERT_EQ(changes.size(), 5 + 8);  // no iKCli.INI: its captions stay
  const QList<CaptionChange> expected{
      {QStringLiteral("CorpMenu"), QStringLiteral("학원관리(&W)   ")},
      {QStringLiteral("MenuCorpMain"), QStringLiteral("&1. 학원자료  고 객 관 리")},
      {QStringLiteral("MenuCorpRep"), QStringLiteral("&2. 학원자료  관 리 대 장-우편라벨(D.M)인쇄/문자메시지(SMS)전송")},
      {QStringLiteral("TFormCorpMain"), QStringLiteral(" 학원 자료관리")},
      {QStringLiteral("TFormCorpRep"), QStringLiteral(" 학원자료 관리대장")},
      {QStringLiteral("SpeedButtonIKSupMain"), QStringLiteral("회원원장")},
      {QStringLiteral("SpeedButtonIKSupRep"), QStringLiteral("회원관리대장")},
      {QStringLiteral("SupMenu"), QStringLiteral("회원관리(&W)   ")},
      {QStringLiteral("MenuIKSupMain"), QStringLiteral("&1. 회원 원장관리")},
      {QStringLiteral("MenuIKSupRep"), QStringLiteral("&2. 회원 관리대장")},
      {QStringLiteral("MenuIKSupDay"), QStringLiteral("&3. 회원 기념일현황")},
      {QStringLiteral("TFormIKSupMain"), QStringLiteral(" 회원 원장관리")},
      {QStringLiteral("TFormIKSupRep"), QStringLiteral(" 회원 관리대장")},
  };
  // Compared by position, so the order counts too: the entries of corpmain.ini come before those
  // of IKSUP.INI.
  for (int i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(changes[i].component, expected[i].component);
    EXPECT_EQ(changes[i].caption, expected[i].caption);
  }

  write(QStringLiteral("iKCli.INI"), QStringLiteral("[BASE]\r\nCCliMode=N\r\nFCliMode=기업\r\n"));
  EXPECT_EQ(captionOf(QStringLiteral("CliMenu")), QStringLiteral("구인관리(&W)   "));
  EXPECT_EQ(captionOf(QStringLiteral("MenuIKCliDay")), QStringLiteral("&3. 구인 기념일현황"));
  EXPECT_EQ(captionOf(QStringLiteral("TFormIKCliRep")), QStringLiteral(" 구인 관리대장"));
}

TEST_F(CaptionModesTest, AnUnreadableFileIsAnIoFailure) {
  write(QStringLiteral("iKSup.INI"), QStringLiteral("[BASE]\r\nCSupMode=Y\r\n"));
  QFile::setPermissions(folder() + QStringLiteral("/iKSup.INI"), QFileDevice::WriteOwner);
  // Root can read the file whatever its permission bits say, so the failure cannot be brought
  // about and the test is skipped.
  if (QFile(folder() + QStringLiteral("/iKSup.INI")).open(QIODevice::ReadOnly)) GTEST_SKIP() << "running as root";
  EXPECT_EQ(failureOf([&] { captionModes(folder()); }), Failure::Kind::IoError);
}

}  // namespace
