#include "archive/zip_archive.h"

#include "failure_kind.h"
#include "run_program.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kPassword = QStringLiteral("90817263");

QByteArray readBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeBytes(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

class ZipArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QByteArray binary;
    for (int i = 0; i < 70000; ++i) binary.append(static_cast<char>((i * 7919) % 251));
    m_files = {{QStringLiteral("ILM.DBF"), binary},
               {QStringLiteral("COIN/COIN2024.DBF"), QByteArray("coin rows")},
               {QStringLiteral("SYS/이력서.TXT"), QByteArray("\xC7\xD1\xB1\xDB template")},
               {QStringLiteral("LOG/EMPTY.INI"), QByteArray()}};
    for (const auto& [name, bytes] : m_files) {
      writeBytes(source(name), bytes);
      m_sources.append({source(name), name});
    }
  }

  QString source(const QString& name) const { return m_dir.filePath(QStringLiteral("data/") + name); }
  QString path(const QString& name) const { return m_dir.filePath(name); }

  QString writeArchive() {
    const QString target = path(QStringLiteral("backup.zip"));
    archive::writeZip(target, m_sources, kPassword);
    return target;
  }

  // An archive made by another tool with the entry names given.
  QString foreignArchive(const QStringList& names) {
    const QString target = path(QStringLiteral("foreign.zip"));
    const QString script = QStringLiteral(
        "import sys, zipfile\n"
        "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
        "    for n in sys.argv[2:]: z.writestr(n, 'x')\n");
    EXPECT_EQ(runProgram(QStringLiteral("/usr/bin/python3"), QStringList{"-c", script, target} + names).first, 0);
    return target;
  }

  QTemporaryDir m_dir;
  QList<std::pair<QString, QByteArray>> m_files;
  QList<archive::ZipSource> m_sources;
};

TEST_F(ZipArchiveTest, OtherToolsListAndTestTheArchiveWithItsPassword) {
  const QString target = writeArchive();
  const auto [listCode, listing] = runProgram(QStringLiteral("unzip"), {QStringLiteral("-l"), target});
  ASSERT_EQ(listCode, 0) << listing.toStdString();
  for (const auto& [name, bytes] : m_files) EXPECT_TRUE(listing.contains(QStringLiteral(" ") + name)) << name.toStdString();
  EXPECT_FALSE(QString(listing).remove(target).contains(m_dir.path())) << listing.toStdString();

  const auto [goodCode, goodText] = runProgram(QStringLiteral("unzip"), {QStringLiteral("-t"), QStringLiteral("-P"), kPassword, target});
  EXPECT_EQ(goodCode, 0) << goodText.toStdString();
  EXPECT_NE(runProgram(QStringLiteral("unzip"), {QStringLiteral("-t"), QStringLiteral("-P"), QStringLiteral("wrong"), target}).first, 0);
  EXPECT_NE(runProgram(QStringLiteral("unzip"), {QStringLiteral("-t"), QStringLiteral("-P"), QString(), target}).first, 0);

  const QList<archive::ZipEntry> entries = archive::listZip(target);
  ASSERT_EQ(entries.size(), m_files.size());
  for (qsizetype i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].name, m_files[i].first);
    EXPECT_EQ(entries[i].size, m_files[i].second.size());
    EXPECT_EQ(entries[i].modified.date(), QFileInfo(source(m_files[i].first)).lastModified().date());
  }
}

TEST_F(ZipArchiveTest, ExtractsEveryFileByteForByteWithProgress) {
  const QString target = writeArchive();
  QList<int> steps;
  const archive::ReadResult result =
      archive::extractZip(target, kPassword, path(QStringLiteral("staging")), [&](int p) { steps.append(p); });
  EXPECT_EQ(result.outcome, archive::ReadOutcome::Complete);
  EXPECT_EQ(result.fileCount, m_files.size());
  for (const auto& [name, bytes] : m_files) EXPECT_EQ(readBytes(path(QStringLiteral("staging/") + name)), bytes);
  ASSERT_FALSE(steps.isEmpty());
  EXPECT_EQ(steps.last(), 100);
  EXPECT_EQ(archive::testZip(target, kPassword).outcome, archive::ReadOutcome::Complete);
}

TEST_F(ZipArchiveTest, WrongPasswordDamageAndUnsafeNamesAreRefused) {
  const QString good = writeArchive();
  EXPECT_EQ(archive::testZip(good, QStringLiteral("00000000")).outcome, archive::ReadOutcome::WrongPassword);
  EXPECT_EQ(archive::testZip(good, QString()).outcome, archive::ReadOutcome::WrongPassword);

  QByteArray bytes = readBytes(good);
  QByteArray flipped = bytes;
  for (int i = 200; i < 260; ++i) flipped[i] = static_cast<char>(~flipped[i]);  // inside ILM.DBF's data
  writeBytes(path(QStringLiteral("flipped.zip")), flipped);
  writeBytes(path(QStringLiteral("cut.zip")), bytes.left(bytes.size() / 2));
  writeBytes(path(QStringLiteral("text.zip")), QByteArray("not an archive"));
  for (const QString& name : {QStringLiteral("flipped.zip"), QStringLiteral("cut.zip"), QStringLiteral("text.zip")})
    EXPECT_EQ(archive::testZip(path(name), kPassword).outcome, archive::ReadOutcome::Damaged) << name.toStdString();
  EXPECT_EQ(failureOf([&] { archive::listZip(path(QStringLiteral("text.zip"))); }), Failure::Kind::Corruption);
  EXPECT_EQ(failureOf([&] { archive::listZip(path(QStringLiteral("none.zip"))); }), Failure::Kind::NotFound);

  // An archive made without the password does not pass for one made with it.
  const QString clear = foreignArchive({QStringLiteral("ILM.DBF")});
  EXPECT_EQ(archive::testZip(clear, kPassword).outcome, archive::ReadOutcome::WrongPassword);
  EXPECT_EQ(archive::testZip(clear, QString()).outcome, archive::ReadOutcome::Complete);

  const QString staging = path(QStringLiteral("staging"));
  const QString unsafe = foreignArchive({QStringLiteral("ILM.DBF"), QStringLiteral("../outside.txt")});
  const archive::ReadResult result = archive::extractZip(unsafe, QString(), staging);
  EXPECT_EQ(result.outcome, archive::ReadOutcome::UnsafeEntry);
  EXPECT_EQ(result.entryName, QStringLiteral("../outside.txt"));
  EXPECT_FALSE(QFile::exists(path(QStringLiteral("outside.txt"))));
  EXPECT_TRUE(QDir(staging).isEmpty());
}

TEST(ZipEntryNameTest, OnlyRelativeNamesInsideTheFolderAreSafe) {
  const struct {
    const char* name;
    bool safe;
  } cases[] = {{"ILM.DBF", true},       {"COIN/C2024.DBF", true}, {"COIN\\C2024.DBF", true}, {"SYS/", true},
               {"", false},             {"../x", false},          {"a/../../x", false},      {"..\\x", false},
               {"/etc/passwd", false},  {"\\x", false},           {"C:x", false},            {"a//b", false},
               {"a/./b", false},        {"..", false}};
  for (const auto& c : cases)
    EXPECT_EQ(archive::isSafeEntryName(QString::fromUtf8(c.name)), c.safe) << c.name;
}

TEST_F(ZipArchiveTest, FailedWriteKeepsTheEarlierArchiveWhole) {
  const QString target = writeArchive();
  const QByteArray before = readBytes(target);
  m_sources.append({path(QStringLiteral("data/MISSING.DBF")), QStringLiteral("MISSING.DBF")});
  EXPECT_EQ(failureOf([&] { archive::writeZip(target, m_sources, kPassword); }), Failure::Kind::IoError);
  EXPECT_EQ(readBytes(target), before);
  EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("backup.zip")});
  EXPECT_EQ(failureOf([&] { archive::writeZip(target, {}, kPassword); }), Failure::Kind::InvalidArgument);
  EXPECT_EQ(failureOf([&] {
              archive::writeZip(target, {{source(QStringLiteral("ILM.DBF")), QStringLiteral("../ILM.DBF")}}, kPassword);
            }),
            Failure::Kind::InvalidArgument);
  EXPECT_EQ(readBytes(target), before);
}

}  // namespace
