/*
 * Checks that a secret store keeps its values from one object to the next, hides them on disk and
 * refuses input it cannot hold. Each test gets a fresh temporary folder, and storeFile names the
 * file in it, so that a test can inspect, replace or loosen it behind the store's back. The bus
 * address is set once for the suite, before a store is made.
 */
#include "platform/secret/secret_store.h"

#include "tests/support/failure_kind.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace {

// No session bus answers in these tests, so the store keeps its values in
// its file and never touches a real keyring.
class SecretStoreTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus"); }

  QString storeFile() const { return QDir(m_folder.path()).filePath(SecretStore::fileName()); }

  QTemporaryDir m_folder;
};

TEST_F(SecretStoreTest, KeepsValuesByKeyAndGivesTheDefaultForOthers) {
  // The test has not created LOG, so the store must cope with a path that does not exist yet.
  SecretStore store(m_folder.path() + QStringLiteral("/LOG"));
  EXPECT_EQ(store.value(QStringLiteral("BackupPassword"), QStringLiteral("90817263")), QStringLiteral("90817263"));

  // The =, tab and newline would upset a plain key=value file of lines, so they show that values
  // come back exactly.
  store.setValue(QStringLiteral("BackupPassword"), QStringLiteral("새 암호 = x\t\n"));
  store.setValue(QStringLiteral("WebBackupUser"), QString());
  store.setValue(QStringLiteral("BackupPassword"), QStringLiteral("두번째 = x\t\n"));

  // A second object shares none of the first one's members, so what it returns was read from
  // storage.
  const SecretStore reread(m_folder.path() + QStringLiteral("/LOG"));
  EXPECT_EQ(reread.value(QStringLiteral("BackupPassword"), QStringLiteral("d")), QStringLiteral("두번째 = x\t\n"));
  // A stored empty value is not a missing one, so the default is not given.
  EXPECT_EQ(reread.value(QStringLiteral("WebBackupUser"), QStringLiteral("user")), QString());
  EXPECT_EQ(reread.value(QStringLiteral("Other"), QStringLiteral("d")), QStringLiteral("d"));
}

TEST_F(SecretStoreTest, FileIsReadableByTheUserOnlyAndHoldsNoValueInClear) {
  SecretStore store(m_folder.path());
  store.setValue(QStringLiteral("WebBackupPassword"), QStringLiteral("mint7261"));

  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(storeFile()).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  QFile file(storeFile());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_FALSE(file.readAll().contains("mint7261"));
  EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files), QStringList{SecretStore::fileName()});
}

TEST_F(SecretStoreTest, RefusesBadKeysAndForeignFiles) {
  SecretStore store(m_folder.path());
  EXPECT_EQ(failureOf([&] { store.setValue(QString(), QStringLiteral("x")); }), Failure::Kind::InvalidArgument);
  EXPECT_EQ(failureOf([&] { store.setValue(QStringLiteral("a\tb"), QStringLiteral("x")); }),
            Failure::Kind::InvalidArgument);

  // The store object already exists when its file is replaced, so the Corruption below shows that
  // the file is read on use, not only at construction.
  QFile file(storeFile());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[SECRETS]\nBackupPassword=1234\n");
  file.close();
  EXPECT_EQ(failureOf([&] { store.value(QStringLiteral("BackupPassword"), QString()); }), Failure::Kind::Corruption);
  EXPECT_EQ(failureOf([&] { store.setValue(QStringLiteral("BackupPassword"), QStringLiteral("x")); }),
            Failure::Kind::Corruption);
}

// A copy or another tool's unpacking leaves the file readable by all; the
// store's next use, read or write, takes it back to the user's own.
TEST_F(SecretStoreTest, FileLeftReadableByOthersIsMadePrivateAgain) {
  // Gives 0 if stat fails, since info starts zeroed, and that fails the comparison with 0600 too.
  const auto mode = [this] {
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(storeFile()).constData(), &info), 0);
    return info.st_mode & 0777;
  };
  SecretStore store(m_folder.path());
  store.setValue(QStringLiteral("BackupPassword"), QStringLiteral("secret"));
  const struct {
    const char* label;
    std::function<void()> use;
  } uses[] = {
      {"read", [&] { EXPECT_EQ(store.value(QStringLiteral("BackupPassword"), {}), QStringLiteral("secret")); }},
      {"write", [&] { store.setValue(QStringLiteral("Other"), QStringLiteral("x")); }},
  };
  for (const auto& use : uses) {
    // Loosened again in each round, because the use before has already made the file private.
    ASSERT_EQ(::chmod(QFile::encodeName(storeFile()).constData(), 0644), 0);
    use.use();
    EXPECT_EQ(mode(), 0600u) << use.label;
  }
}

}  // namespace
