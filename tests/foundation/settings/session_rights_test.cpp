/*
 * Checks who is granted which right, and under what name and ID, by writing INI files and
 * comparing what the functions return. Three inputs decide: the PassNoUse switch in the shared
 * SLUSER.INI, the user held by holdLoggedInUser, and the [PASS] keys of the per-PC SLSTRING.INI. A
 * switch that is on, or absent, grants everything; otherwise a held user's list decides, and the
 * session keys count only when nobody is held.
 */
#include "foundation/settings/session_rights.h"

#include "tests/support/program_folder_fixture.h"

namespace {

struct Right {
  const char* key;
  bool (*check)();
};

// The tests tell entries apart by address as well as by key, so loops must take them by reference;
// a copy would never equal the refused entry.
const Right kRights[] = {
    {"ADD", xCanAdd}, {"REP", xCanChange}, {"DEL", xCanDelete}, {"PRT", xCanPrint},
    {"CMS", xCanCMS}, {"SUP", xCanSUP},    {"COS", xCanCOS},
};

// The data folder is root()/Data, named in lower case in the per-PC
// settings, so that the shared LOG folder is found only through its real
// spelling.
class SessionRightsTest : public ProgramFolderTest {
 protected:
  // No LOG folder is made under Data here; the fresh installation test relies on its absence.
  void SetUp() override {
    ProgramFolderTest::SetUp();
    ASSERT_TRUE(QDir().mkpath(root() + QStringLiteral("/Data")));
    writeFile(home() + QStringLiteral("LOG/SLUSER.INI"),
              QStringLiteral("[SERVER]\r\nServerName=%1/data\r\n").arg(root()));
  }

  // The held user is not a member of the fixture, so without the release it would reach the next
  // test in the same process. GoogleTest runs TearDown even after a failed ASSERT.
  void TearDown() override {
    releaseLoggedInUser();
    ProgramFolderTest::TearDown();
  }

  void setPassNoUse(const QString& value) const {
    writeFile(root() + QStringLiteral("/Data/Log/SLUSER.INI"), QStringLiteral("[PASS]\r\nPassNoUse=%1\r\n").arg(value));
  }
  // The argument is the body of [PASS]: key lines, each with its own \r\n.
  void setSession(const QString& passSection) const {
    writeFile(home() + QStringLiteral("LOG/SLSTRING.INI"), QStringLiteral("[PASS]\r\n") + passSection);
  }
};

TEST_F(SessionRightsTest, FreshInstallationGrantsEverything) {
  setSession(QStringLiteral("ADD=N\r\nREP=N\r\nDEL=N\r\nPRT=N\r\nCMS=N\r\nSUP=N\r\nCOS=N\r\n"));
  EXPECT_TRUE(xPassNoUse());  // no shared LOG folder
  for (const Right& right : kRights) EXPECT_TRUE(right.check()) << right.key;
  // Has to run before setPassNoUse, which writes a folder under Data itself.
  EXPECT_FALSE(QFileInfo::exists(root() + QStringLiteral("/Data/LOG")));

  setPassNoUse(QStringLiteral("N"));
  // The reverse case: checking is on but no session key exists, and a missing key grants.
  QFile::remove(home() + QStringLiteral("LOG/SLSTRING.INI"));
  EXPECT_FALSE(xPassNoUse());
  for (const Right& right : kRights) EXPECT_TRUE(right.check()) << right.key;
}

TEST_F(SessionRightsTest, OnlyTheSwitchSpelledYTurnsCheckingOff) {
  struct Case {
    QString slUser;
    bool expected;
  } cases[] = {
      {QStringLiteral("[PASS]\r\nPassNoUse=Y\r\n"), true},
      {QStringLiteral("[PASS]\r\nPassNoUse=y\r\n"), false},
      {QStringLiteral("[PASS]\r\nPassNoUse=N\r\n"), false},
      {QStringLiteral("[PASS]\r\nPassNoUse=\r\n"), false},
      {QStringLiteral("[SET]\r\nPassNoUse=N\r\n"), true},
  };
  // With SUP refused by its key, xCanSUP can only be true through the switch, so both calls share
  // one expected value. An empty PassNoUse enforces the rights, while a file without the key in
  // [PASS] does not.
  setSession(QStringLiteral("SUP=N\r\n"));
  for (const Case& c : cases) {
    writeFile(root() + QStringLiteral("/Data/Log/SLUSER.INI"), c.slUser);
    EXPECT_EQ(xPassNoUse(), c.expected) << c.slUser.toStdString();
    EXPECT_EQ(xCanSUP(), c.expected);
  }
}

TEST_F(SessionRightsTest, EachRightIsRefusedByItsOwnKey) {
  setPassNoUse(QStringLiteral("N"));
  for (const Right& refused : kRights) {
    setSession(QString::fromUtf8(refused.key) + QStringLiteral("=n\r\n"));
    // With ADD=n, for example, xCanAdd is false and the other six are true, because their keys are
    // absent.
    for (const Right& right : kRights) EXPECT_EQ(right.check(), &right != &refused) << refused.key << " " << right.key;
    setSession(QString::fromUtf8(refused.key) + QStringLiteral("=yes\r\n"));  // seen at the next check
    EXPECT_TRUE(refused.check()) << refused.key;
  }
}

TEST_F(SessionRightsTest, UserComesFromTheSessionKeys) {
  EXPECT_EQ(xUserName(), QStringLiteral("사용자"));
  EXPECT_EQ(xUserID(), QStringLiteral("PELNOR"));
  setSession(QStringLiteral("NAME=홍길동 kim\r\nID=hong\r\n"));
  EXPECT_EQ(xUserName(), QStringLiteral("홍길동 KIM"));
  EXPECT_EQ(xUserID(), QStringLiteral("HONG"));
}

// With rights enforced, the logged-in user's rights rule: the session keys
// are not trusted, whatever they hold and whether the file is there at all.
TEST_F(SessionRightsTest, TheLoggedInUserRulesOverTheSessionKeys) {
  setPassNoUse(QStringLiteral("N"));
  holdLoggedInUser({QStringLiteral("이순신"), QStringLiteral("LEE"), {QStringLiteral("ADD"), QStringLiteral("PRT")}});
  // The first entry contradicts the held user on all seven rights, so one answer taken from the
  // file would fail; the empty second entry makes the loop delete the file.
  const QString keys[] = {QStringLiteral("NAME=누구\r\nID=ADMIN\r\nADD=N\r\nREP=Y\r\nDEL=Y\r\nPRT=N\r\nCMS=Y\r\nSUP=Y\r\nCOS=Y\r\n"),
                          QString()};
  for (const QString& passSection : keys) {
    if (passSection.isEmpty())
      QFile::remove(home() + QStringLiteral("LOG/SLSTRING.INI"));
    else
      setSession(passSection);
    for (const Right& right : kRights)
      EXPECT_EQ(right.check(), qstrcmp(right.key, "ADD") == 0 || qstrcmp(right.key, "PRT") == 0) << right.key;
    EXPECT_EQ(xUserName(), u"이순신");
    EXPECT_EQ(xUserID(), u"LEE");
  }

  // The user is still held and lacks five of the rights, so this shows the switch outranks the
  // list.
  setPassNoUse(QStringLiteral("Y"));  // rights not enforced: every right
  for (const Right& right : kRights) EXPECT_TRUE(right.check()) << right.key;

  releaseLoggedInUser();  // nobody logged in: the session keys rule again
  setPassNoUse(QStringLiteral("N"));
  setSession(QStringLiteral("SUP=N\r\nID=kim\r\n"));
  EXPECT_FALSE(xCanSUP());
  EXPECT_TRUE(xCanAdd());
  EXPECT_EQ(xUserID(), u"KIM");
}

}  // namespace
