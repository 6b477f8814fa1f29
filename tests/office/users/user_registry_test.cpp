// The user registry, its password hashes and the login that checks them
// and writes the session's user and rights.
#include "office/users/user_registry.h"

#include "office/agency/shell_table_layouts.h"
#include "tests/support/catalogue_fixture.h"
#include "platform/ini/ini_file.h"
#include "foundation/settings/session_rights.h"
#include "office/users/login_check.h"
#include "office/users/password_hash.h"
#include "tests/support/run_program.h"

#include <QProcess>

namespace {

// The stored form of password with the 3-byte salt salt, made by the
// reference implementation of Argon2 (the argon2 tool): two passes over
// 64 MiB, one lane, of the upper-cased password.
QString referenceHash(const QByteArray& salt, const QByteArray& password) {
  // Rebuilds what the register should store without using the register's own hashing code. It
  // returns a value, so its checks are EXPECT and not ASSERT, and a failed run still gives back a
  // short string that then fails to match.
  QProcess argon2;
  // The tool gets a 16-byte salt: the 3 stored bytes followed by the 13 characters of the fixed
  // text. The memory option is a power of two in KiB, so 16 means 65536 KiB, which is 64 MiB.
  argon2.start(QStringLiteral("argon2"), {QString::fromLatin1(salt) + QStringLiteral("SLPASS21.DBF-"), QStringLiteral("-id"),
                                          QStringLiteral("-t"), QStringLiteral("2"), QStringLiteral("-m"), QStringLiteral("16"),
                                          QStringLiteral("-p"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("16"),
                                          QStringLiteral("-r")});
  // The password goes in through standard input, which the tool reads to its end. Without closing
  // the write channel it would keep waiting for more.
  argon2.write(password);
  argon2.closeWriteChannel();
  EXPECT_TRUE(finishedProgram(argon2));
  // The tool prints 16 bytes as 32 hex digits, and the register keeps the first 6 of them.
  const QByteArray hash = QByteArray::fromHex(argon2.readAllStandardOutput().trimmed()).left(6);
  EXPECT_EQ(hash.size(), 6) << argon2.readAllStandardError().toStdString();
  const auto base64 = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;
  // Three salt bytes make 4 base64 characters and six hash bytes make 8, so with the two-character
  // prefix the form is 14 characters long. Both byte counts divide by three, so there is no
  // padding to lose.
  return QStringLiteral("$g") + QString::fromLatin1(salt.toBase64(base64) + hash.toBase64(base64));
}

// "SECRET7" as an earlier release stored it: PBKDF2-HMAC-SHA256, 32768
// iterations, salt "abc" (made with Python's hashlib).
const QString kEarlierForm = QStringLiteral("$FYWJj2ugDmirM");

// Gives each test an empty SLPASS21.DBF. The helpers open the table afresh on every call, so a
// test sees what was really written and not what an earlier handle still holds.
class UserRegistryTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    // The layouts have to be registered before the next line looks one up, because the result of
    // findTableLayout is dereferenced unchecked.
    registerShellTables();
    dbf::Table::create(registryPath(), findTableLayout(u"SLPASS21.DBF")->fields);
    // The session's data folder is this test's.
    writeFile(home() + QStringLiteral("LOG/SLUSER.INI"), QStringLiteral("[SERVER]\r\nServerName=%1\r\n").arg(dataFolder()));
  }

  QString registryPath() const { return dataPath(QStringLiteral("SLPASS21.DBF")); }

  // Appends rows holding the given words: name, ID, password, seven rights, active.
  void addRows(const QList<QStringList>& rows) {
    // Writes through a plain table and not through SaveUsers, so clear passwords, blank rights and
    // odd words reach the file exactly as given.
    dbf::Table table;
    table.setTableName(registryPath());
    table.open();
    for (const QStringList& words : rows) {
      table.append();
      // Words go in by field position: 3 for name, ID and password, then 7 rights and the active
      // word, 11 in all. A shorter list leaves the remaining fields of the new row unset.
      for (int i = 0; i < words.size(); ++i) table.setText(i, words[i]);
      table.commit();
    }
  }

  QList<tUserRec> load() {
    dbf::Table registry;
    openUserRegistry(dataFolder(), registry);
    return LoadUsers(registry);
  }

  void save(const QList<tUserRec>& users) {
    dbf::Table registry;
    openUserRegistry(dataFolder(), registry);
    SaveUsers(registry, users);
  }

  // The logged-in user is read through free functions such as xUserName(), so it lives outside the
  // fixture and would otherwise carry over into the next test.
  void TearDown() override {
    releaseLoggedInUser();
    CatalogueTest::TearDown();
  }

  // Asks for the outcome only and does not call startSession, unlike startSessionOf. ID and
  // password are read as Latin-1, so they have to stay within it.
  LoginResult logIn(const char* id, const char* password) {
    dbf::Table registry;
    openUserRegistry(dataFolder(), registry);
    return checkLogin(registry, QString::fromLatin1(id), QString::fromLatin1(password));
  }

  // Logs in as a granted user and starts the session.
  void startSessionOf(const char* id, const char* password) {
    dbf::Table registry;
    openUserRegistry(dataFolder(), registry);
    const LoginResult granted = checkLogin(registry, QString::fromLatin1(id), QString::fromLatin1(password));
    // A failed ASSERT leaves this helper but not the calling test, which goes on without a new
    // session.
    ASSERT_EQ(granted.outcome, LoginOutcome::Granted) << id;
    startSession(registry, granted, QString::fromLatin1(password));
  }

  // Slots count from 1 like the table's records, so slot 1 is the user at index 0 of load(). The
  // text is trimmed because a DBF field is padded with blanks to its width.
  QString storedPassword(int slot) {
    dbf::Table table;
    table.setTableName(registryPath());
    table.open();
    table.go(slot);
    return table.text(u"UserPass").trimmed();
  }

  // Turns a compact picture into the last eight words of a row: '+' is allowed, '-' is refused and
  // another character, such as a blank, is an empty word. The picture needs seven characters, or
  // the active word lands in a field for a right.
  static QStringList words(const char* rights, const char* active) {
    QStringList list;
    for (const char* c = rights; *c; ++c)
      list.append(*c == '+' ? kRightAllowed : *c == '-' ? kRightRefused : QString());
    list.append(QString::fromUtf8(active));
    return list;
  }
};

TEST_F(UserRegistryTest, HashesAreSaltedFitTheFieldAndAgreeWithTheReference) {
  const QString a = hashPassword(QStringLiteral("Secret7"));
  const QString b = hashPassword(QStringLiteral("Secret7"));
  // The same password gives two different forms because each has its own salt, yet both must still
  // match below.
  EXPECT_NE(a, b);
  EXPECT_EQ(a.size(), 14);
  EXPECT_TRUE(a.startsWith(u"$g")) << a.toStdString();  // Argon2id over 64 MiB
  // The hash was made from "Secret7", so matching it in capitals and in small letters shows that
  // case is folded on both sides.
  EXPECT_TRUE(passwordMatches(QStringLiteral("SECRET7"), a));
  EXPECT_TRUE(passwordMatches(QStringLiteral("secret7"), b));

  const QString reference = referenceHash("abc", "SECRET7");
  QString damaged = reference;
  // Positions 0 and 1 hold the prefix, 2 to 5 the salt and 6 to 13 the hash. Changing position 9
  // therefore leaves a well-formed entry with the right salt and a wrong hash, and choosing
  // between A and B makes sure the character really changes.
  damaged[9] = damaged[9] == u'A' ? u'B' : u'A';
  // The three answers are independent. With "$f" the salt and hash stay but the cost differs, so
  // it is a hash that no longer matches and is due for renewal. With "$z" it is no hash at all. An
  // empty entry matches nothing, not even an empty password, and has nothing to renew.
  const struct {
    QString stored;
    const char* password;
    bool matches, hash, needsNew;
  } cases[] = {
      {a, "secret8", false, true, false},
      {reference, "secret7", true, true, false},
      {reference, "SECRET8", false, true, false},
      {damaged, "Secret7", false, true, false},
      {kEarlierForm, "secret7", true, true, true},
      {kEarlierForm, "secret8", false, true, true},
      {QStringLiteral("$f") + reference.mid(2), "secret7", false, true, true},  // a lower cost
      {QStringLiteral("$z") + reference.mid(2), "secret7", false, false, true},  // no such letter
      {QStringLiteral("SECRET7  "), "secret7", true, false, true},  // kept in clear by an older register
      {QString(), "", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.toStdString() + " / " + c.password);
    EXPECT_EQ(passwordMatches(QString::fromLatin1(c.password), c.stored), c.matches);
    // Only this check gets the trimmed text; the other two take the entry with its trailing
    // blanks, as in the clear "SECRET7  " case.
    EXPECT_EQ(isPasswordHash(c.stored.trimmed()), c.hash);
    EXPECT_EQ(needsNewHash(c.stored), c.needsNew);
  }
}

TEST_F(UserRegistryTest, AnEmptyTableShowsTheAdministratorAndSavesThirtySlots) {
  QList<tUserRec> users = load();
  ASSERT_EQ(users.size(), kUserSlots);
  EXPECT_EQ(users[0].name, u"전산관리자");
  EXPECT_TRUE(users[0].id.isEmpty());
  // Index 6 is the administrator right, the last of the seven, stored in the field UserSup.
  EXPECT_EQ(users[0].rights[6], kRightAllowed);
  EXPECT_EQ(users[0].active, kSlotActive);
  EXPECT_TRUE(users[29].name.isEmpty());
  EXPECT_EQ(users[29].rights[0], kRightRefused);
  EXPECT_EQ(users[29].active, kSlotStopped);

  // A slot with rights but no ID is saved stopped, and without a password.
  users[1] = {QStringLiteral("김영희"), {}, hashPassword(QStringLiteral("x1")), {}, kSlotActive};
  // The braces above leave the rights empty, so they are filled here to make a slot that lacks
  // nothing but its ID.
  users[1].rights.fill(kRightAllowed);
  save(users);
  dbf::Table table;
  table.setTableName(registryPath());
  table.open();
  // The table had no rows before, so saving has to add a row for each slot, used or not.
  EXPECT_EQ(table.recordCount(), kUserSlots);
  // Record 2 holds users[1], since records count from 1.
  table.go(2);
  EXPECT_EQ(table.text(u"UserEna").trimmed(), kSlotStopped);
  EXPECT_TRUE(table.text(u"UserPass").trimmed().isEmpty());
  EXPECT_EQ(table.text(u"UserName").trimmed(), u"김영희");
}

TEST_F(UserRegistryTest, StoredWordsAreShownByTheirRulesAndRowOneAlwaysAsAdministrator) {
  addRows({QStringList{QStringLiteral("누구"), QStringLiteral("ADMIN"), QString()} + words("-------", "중지"),
           QStringList{QStringLiteral("이순신"), QStringLiteral("lee"), QString()} + words("       ", ""),
           QStringList{QStringLiteral("강감찬"), QStringLiteral("kang"), QString()} + words("+-+-+-+", "사용")});
  QList<tUserRec> users = load();
  EXPECT_EQ(users[0].name, u"전산관리자");
  EXPECT_EQ(users[0].id, u"ADMIN");
  // Row one was stored with every right refused and the stopped word, yet it loads as a full,
  // active administrator under the fixed name. Only its ID is taken from the table.
  for (const QString& right : users[0].rights) EXPECT_EQ(right, kRightAllowed);
  EXPECT_EQ(users[0].active, kSlotActive);
  // Blank rights read as allowed, but the administrator right as refused.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(users[1].rights[i], kRightAllowed);
  EXPECT_EQ(users[1].rights[6], kRightRefused);
  // A blank active word stays blank on loading and does not turn into either of the two words.
  EXPECT_EQ(users[1].active, u"");
  EXPECT_EQ(users[2].rights[1], kRightRefused);

  // Saving writes back the words as they were read, so the defaults applied on loading become real
  // text in the table: row two's blank rights are now stored as allowed, and its administrator
  // right as refused.
  save(users);
  dbf::Table table;
  table.setTableName(registryPath());
  table.open();
  table.go(1);
  EXPECT_EQ(table.text(u"UserSup").trimmed(), kRightAllowed);
  EXPECT_EQ(table.text(u"UserEna").trimmed(), kSlotActive);
  table.go(2);
  EXPECT_EQ(table.text(u"UserAdd").trimmed(), kRightAllowed);
  EXPECT_EQ(table.text(u"UserSup").trimmed(), kRightRefused);
}

TEST_F(UserRegistryTest, LabelsToggleBetweenTheirTwoWords) {
  EXPECT_EQ(toggledRight(kRightAllowed), kRightRefused);
  EXPECT_EQ(toggledRight(kRightRefused), kRightAllowed);
  // A word that is neither of the two toggles as if it had been allowed. The empty active word
  // below behaves the same way and becomes stopped.
  EXPECT_EQ(toggledRight(QStringLiteral("??")), kRightRefused);
  EXPECT_EQ(toggledActive(kSlotActive), kSlotStopped);
  EXPECT_EQ(toggledActive(kSlotStopped), kSlotActive);
  EXPECT_EQ(toggledActive(QString()), kSlotStopped);
}

TEST_F(UserRegistryTest, SwitchesDefaultAndRoundTrip) {
  RegistrySwitches switches = readRegistrySwitches(dataFolder());
  EXPECT_TRUE(switches.passNoUse);
  EXPECT_FALSE(switches.seekLogOk);
  // Both values are the opposite of the defaults just checked, so a read that ignored the file
  // would fail.
  writeRegistrySwitches(dataFolder(), {false, true});
  switches = readRegistrySwitches(dataFolder());
  EXPECT_FALSE(switches.passNoUse);
  EXPECT_TRUE(switches.seekLogOk);
  EXPECT_EQ(ini::readValue(dataFolder() + QStringLiteral("/LOG/SLUSER.INI"), QStringLiteral("PASS"),
                           QStringLiteral("PassNoUse"), {}),
            u"N");
}

// An older register kept passwords in clear, and an earlier release in a
// weaker form: the first login stores them anew, saving the registry hashes
// what is in clear, and no password stays in clear in the table file.
TEST_F(UserRegistryTest, OldFormsAreHashedAnewAtTheFirstLogin) {
  addRows({QStringList{QStringLiteral("관리자"), QStringLiteral("ADMIN"), QStringLiteral("ZQXADMIN99")} +
               words("+++++++", "사용"),
           QStringList{QStringLiteral("직원"), QStringLiteral("clerk"), QStringLiteral("ZQXCLERK42")} +
               words("+++++++", "사용"),
           QStringList{QStringLiteral("옛식"), QStringLiteral("old"), kEarlierForm} + words("+++++++", "사용")});
  // The typed case differs from the stored one in the password here and in the ID on the next
  // line, and both logins must still be granted.
  startSessionOf("clerk", "zqxclerk42");
  startSessionOf("OLD", "Secret7");
  for (const int slot : {2, 3}) {
    EXPECT_TRUE(storedPassword(slot).startsWith(u"$g")) << slot;
    EXPECT_FALSE(needsNewHash(storedPassword(slot))) << slot;
  }
  EXPECT_EQ(storedPassword(1), u"ZQXADMIN99");  // not logged in yet
  // These logins run against the new hashes. The wrong passwords differ from the right ones in the
  // last character alone.
  EXPECT_EQ(logIn("clerk", "ZQXCLERK42").outcome, LoginOutcome::Granted);
  EXPECT_EQ(logIn("clerk", "ZQXCLERK43").outcome, LoginOutcome::Refused);
  EXPECT_EQ(logIn("old", "secret7").outcome, LoginOutcome::Granted);
  EXPECT_EQ(logIn("old", "secret8").outcome, LoginOutcome::Refused);

  QList<tUserRec> users = load();
  // This password is hashed before saving, as a new entry would be, while the administrator's is
  // still in clear in the loaded list and must be hashed by the save itself.
  users[3] = {QStringLiteral("신입"), QStringLiteral("new"), hashPassword(QStringLiteral("ZQXNEW77")), {}, kSlotActive};
  users[3].rights.fill(kRightAllowed);
  save(users);
  // The whole file is searched, so a clear password left anywhere in it would be found, not just
  // one in the current text of a field.
  const QByteArray bytes = bytesOf(registryPath());
  for (const char* clear : {"ZQXADMIN99", "ZQXCLERK42", "ZQXNEW77", "zqxclerk42"})
    EXPECT_FALSE(bytes.contains(clear)) << clear;
  // The administrator never logged in before the save, so this shows that the hash made by saving
  // fits the old password.
  EXPECT_EQ(logIn("admin", "zqxadmin99").outcome, LoginOutcome::Granted);
  EXPECT_EQ(logIn("NEW", "zqxnew77").outcome, LoginOutcome::Granted);
}

TEST_F(UserRegistryTest, LoginAcceptsOnlyAnActiveSlotWithItsPassword) {
  QList<tUserRec> users = load();
  users[0].id = QStringLiteral("admin");
  users[0].password = hashPassword(QStringLiteral("root1"));
  users[1] = {QStringLiteral("이순신"), QStringLiteral("Lee"), hashPassword(QStringLiteral("Ship12")), {}, kSlotActive};
  // The order is add, change, delete, print, COS, CMS, SUP. The mixed values let the checks after
  // the login notice two rights that were swapped.
  users[1].rights = {kRightAllowed, kRightAllowed, kRightRefused, kRightAllowed,
                     kRightRefused, kRightAllowed, kRightRefused};
  users[2] = {QStringLiteral("정지됨"), QStringLiteral("gone"), hashPassword(QStringLiteral("pass3")), {}, kSlotStopped};
  users[2].rights.fill(kRightAllowed);
  users[3] = {QStringLiteral("무암호"), QStringLiteral("nopass"), {}, {}, kSlotActive};
  users[3].rights.fill(kRightAllowed);
  save(users);

  // IDs are compared without regard to case or outer blanks. Stopped is reported only with the
  // right password: "gone" with "pass4" is merely Refused. A slot without a password refuses even
  // an empty one.
  const struct {
    const char* id;
    const char* password;
    LoginOutcome outcome;
  } cases[] = {
      {"lee", "SHIP12", LoginOutcome::Granted},  {" LEE ", "ship12", LoginOutcome::Granted},
      {"lee", "ship13", LoginOutcome::Refused},  {"lee", "", LoginOutcome::Refused},
      {"kim", "ship12", LoginOutcome::Refused},  {"", "", LoginOutcome::Refused},
      {"gone", "pass3", LoginOutcome::Stopped},  {"gone", "pass4", LoginOutcome::Refused},
      {"nopass", "", LoginOutcome::Refused},     {"ADMIN", "root1", LoginOutcome::Granted},
  };
  for (const auto& c : cases) EXPECT_EQ(logIn(c.id, c.password).outcome, c.outcome) << c.id << "/" << c.password;

  // The granted user becomes the session's, and the rights are enforced.
  writeRegistrySwitches(dataFolder(), {false, false});
  // Passwords are switched off by default, so the switch is turned over first. If that did not
  // take effect, the checks of single rights below would prove nothing, hence ASSERT.
  ASSERT_FALSE(xPassNoUse());
  startSessionOf("lee", "ship12");
  EXPECT_EQ(xUserName(), u"이순신");
  // The slot holds "Lee" and "lee" was typed, but the session gets the ID in capitals.
  EXPECT_EQ(xUserID(), u"LEE");
  EXPECT_TRUE(xCanAdd());
  EXPECT_TRUE(xCanChange());
  EXPECT_FALSE(xCanDelete());
  EXPECT_TRUE(xCanPrint());
  EXPECT_FALSE(xCanCOS());
  EXPECT_TRUE(xCanCMS());
  EXPECT_FALSE(xCanSUP());
  // The session keys are written for whatever else reads them.
  EXPECT_EQ(ini::readValue(home() + QStringLiteral("LOG/SLSTRING.INI"), QStringLiteral("PASS"), QStringLiteral("SUP"), {}), u"N");

  // The second login comes without a release in between and must replace the first user's rights.
  // The three checked here are the ones refused to the user before.
  startSessionOf("admin", "root1");
  EXPECT_TRUE(xCanDelete() && xCanCOS() && xCanSUP());
  EXPECT_EQ(xUserName(), u"전산관리자");
}

}  // namespace
