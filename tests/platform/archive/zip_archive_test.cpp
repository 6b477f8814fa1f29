/*
 * Checks writing, listing, testing and extracting of encrypted zip archives in both directions:
 * other tools open what this code writes, and this code reads what 7z, zip and Python write. The
 * fixture lays out a small data folder and keeps its contents and the source list in one order,
 * which the cases compare against. Reading reports an outcome with the entry it stopped at, while
 * a failed listing or write raises a Failure. Several cases also look at the folder afterwards,
 * since a refused or stopped job must leave nothing behind. The programs 7z, zip and
 * /usr/bin/python3 have to be installed.
 */
#include "platform/archive/zip_archive.h"

#include "tests/support/failure_kind.h"
#include "tests/support/run_program.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kPassword = QStringLiteral("90817263");

QByteArray readBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Makes the parent folders first, since names such as COIN/COIN2024.DBF lie in folders not there
// yet. A failed ASSERT ends this helper only.
void writeBytes(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Each case gets its own temporary folder: sources under data/, archives and staging folders
// beside it. The folder is removed with the fixture.
class ZipArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QByteArray binary;
    // Gives the same bytes on every run, more than 64 KiB of them. They step through 0 to 250 and
    // repeat after 251 bytes (0, 138, 25, ...), so the data also deflates well.
    for (int i = 0; i < 70000; ++i) binary.append(static_cast<char>((i * 7919) % 251));
    // One file for each kind of trouble: a large binary, a subfolder, a non-ASCII name with bytes
    // that are not UTF-8, and an empty file.
    m_files = {{QStringLiteral("ILM.DBF"), binary},
               {QStringLiteral("COIN/COIN2024.DBF"), QByteArray("coin rows")},
               {QStringLiteral("SYS/이력서.TXT"), QByteArray("\xC7\xD1\xB1\xDB template")},
               {QStringLiteral("LOG/EMPTY.INI"), QByteArray()}};
    for (const auto& [name, bytes] : m_files) {
      writeBytes(source(name), bytes);
      // Added in the order of m_files, so the entry at index i can be checked against m_files[i].
      m_sources.append({source(name), name});
    }
  }

  QString source(const QString& name) const { return m_dir.filePath(QStringLiteral("data/") + name); }
  QString path(const QString& name) const { return m_dir.filePath(name); }

  // Writes to the same backup.zip each time, so a second call in a case replaces the first
  // archive.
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
    // With -c, Python's argv[1] is the target and the names start at argv[2]. The entries are
    // neither encrypted nor compressed, and each holds the single byte x.
    EXPECT_EQ(runProgram(QStringLiteral("/usr/bin/python3"), QStringList{"-c", script, target} + names).first, 0);
    return target;
  }

  QTemporaryDir m_dir;
  QList<std::pair<QString, QByteArray>> m_files;
  QList<archive::ZipSource> m_sources;
};

TEST_F(ZipArchiveTest, OtherToolsOpenTheAesArchiveWithItsPasswordOnly) {
  const QString target = writeArchive();
  // No password is passed: the names can be listed without one, and only the contents are
  // encrypted.
  const auto [listCode, listing] = runProgram(QStringLiteral("7z"), {QStringLiteral("l"), QStringLiteral("-slt"), target});
  ASSERT_EQ(listCode, 0) << listing.toStdString();
  for (const auto& [name, bytes] : m_files)
    EXPECT_TRUE(listing.contains(QStringLiteral("Path = ") + name)) << name.toStdString();
  // One AES-256 line for each file, so the empty one has to be encrypted as well.
  EXPECT_EQ(listing.count(QStringLiteral("Method = AES-256")), m_files.size()) << listing.toStdString();
  EXPECT_FALSE(listing.contains(QStringLiteral("ZipCrypto")));
  // 7z prints the archive's own path, which lies in the temporary folder. With that removed, a
  // path left over would mean an entry carries the local folder in its name.
  EXPECT_FALSE(QString(listing).remove(target).contains(m_dir.path())) << listing.toStdString();

  const QString out = path(QStringLiteral("7z-out"));
  const auto [goodCode, goodText] =
      runProgram(QStringLiteral("7z"), {QStringLiteral("x"), QStringLiteral("-p") + kPassword, QStringLiteral("-o") + out, target});
  EXPECT_EQ(goodCode, 0) << goodText.toStdString();
  for (const auto& [name, bytes] : m_files) EXPECT_EQ(readBytes(out + QLatin1Char('/') + name), bytes) << name.toStdString();
  EXPECT_NE(runProgram(QStringLiteral("7z"), {QStringLiteral("t"), QStringLiteral("-pwrong"), target}).first, 0);

  const QList<archive::ZipEntry> entries = archive::listZip(target);
  ASSERT_EQ(entries.size(), m_files.size());
  for (qsizetype i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].name, m_files[i].first);
    EXPECT_EQ(entries[i].size, m_files[i].second.size());
    // Only the day is compared, as a zip's basic time field counts in steps of two seconds and
    // would not match the file's time exactly.
    EXPECT_EQ(entries[i].modified.date(), QFileInfo(source(m_files[i].first)).lastModified().date());
  }
}

// Archives of the traditional encryption, made before by this program and
// by stock zip tools, still read.
TEST_F(ZipArchiveTest, ReadsArchivesOfTheTraditionalEncryption) {
  const QString old = path(QStringLiteral("old.zip"));
  QStringList names;
  for (const auto& [name, bytes] : m_files) names.append(name);
  QProcess zip;
  // Run inside data/, so the names go into the archive relative, as m_files has them.
  zip.setWorkingDirectory(m_dir.filePath(QStringLiteral("data")));
  zip.start(QStringLiteral("zip"), QStringList{QStringLiteral("-q"), QStringLiteral("-P"), kPassword, old} + names);
  ASSERT_TRUE(finishedProgram(zip));
  ASSERT_EQ(zip.exitCode(), 0);
  // Makes sure zip really used the traditional encryption; otherwise the rest would prove nothing
  // about it.
  ASSERT_TRUE(runProgram(QStringLiteral("7z"), {QStringLiteral("l"), QStringLiteral("-slt"), old}).second.contains(QStringLiteral("ZipCrypto")));

  const archive::ReadResult result = archive::extractZip(old, kPassword, path(QStringLiteral("staging")));
  EXPECT_EQ(result.outcome, archive::ReadOutcome::Complete);
  for (const auto& [name, bytes] : m_files) EXPECT_EQ(readBytes(path(QStringLiteral("staging/") + name)), bytes);
  // This encryption checks a password by one byte, so about one wrong
  // password in 256 gets past an entry's check: every one of these is still
  // told as a wrong password, not as damage.
  for (int i = 0; i < 2000; ++i) {
    // With 2000 tries, about 8 wrong passwords (2000 / 256) pass a given entry's check byte,
    // enough to reach the harder path on each run.
    const QString wrong = QStringLiteral("wrong%1").arg(i);
    ASSERT_EQ(archive::testZip(old, wrong).outcome, archive::ReadOutcome::WrongPassword) << wrong.toStdString();
  }
}

// 7-Zip's AES entries carry no CRC (the field is 0): their authentication
// code vouches for them, stored or deflated, and a changed byte or another
// password is still refused.
TEST_F(ZipArchiveTest, ReadsAesArchivesWithoutCrcsAsOtherToolsWriteThem) {
  QStringList names;
  for (const auto& [name, bytes] : m_files) names.append(name);
  // -mx0 stores the data and -mx5 deflates it. The level is part of each file name, so the two
  // passes do not share an archive or a staging folder.
  for (const char* level : {"-mx0", "-mx5"}) {
    SCOPED_TRACE(level);
    const QString made = path(QStringLiteral("7z%1.zip").arg(QLatin1String(level)));
    QProcess sevenZip;
    sevenZip.setWorkingDirectory(m_dir.filePath(QStringLiteral("data")));
    sevenZip.start(QStringLiteral("7z"), QStringList{QStringLiteral("a"), QStringLiteral("-tzip"),
                                                     QStringLiteral("-mem=AES256"), QLatin1String(level),
                                                     QStringLiteral("-p") + kPassword, made} + names);
    ASSERT_TRUE(finishedProgram(sevenZip));
    ASSERT_EQ(sevenZip.exitCode(), 0) << sevenZip.readAllStandardOutput().toStdString();

    const QString staging = path(QStringLiteral("staging%1").arg(QLatin1String(level)));
    const archive::ReadResult result = archive::extractZip(made, kPassword, staging);
    EXPECT_EQ(result.outcome, archive::ReadOutcome::Complete) << result.entryName.toStdString();
    for (const auto& [name, bytes] : m_files) EXPECT_EQ(readBytes(staging + u'/' + name), bytes) << name.toStdString();
    EXPECT_EQ(archive::testZip(made, QStringLiteral("wrong")).outcome, archive::ReadOutcome::WrongPassword);

    // One byte changed in the middle of ILM.DBF's encrypted data.
    QByteArray bytes = readBytes(made);
    // A local header has 30 fixed bytes and then the name, so the header starts 30 before it. A
    // name not found gives -31, which the ASSERT catches.
    const qsizetype header = bytes.indexOf("ILM.DBF") - 30;  // the local header comes first
    ASSERT_GE(header, 0);
    // Reads a little-endian number from its highest byte down: the bytes 07 00 give 7.
    const auto le = [&](qsizetype at, int size) {
      quint32 value = 0;
      for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<quint8>(bytes[at + i]);
      return static_cast<qsizetype>(value);
    };
    // The data follows the fixed part, the name (length at 26) and the extra field (length at 28);
    // its packed size is at 18. With a 7-byte name and an 11-byte extra field it starts at header
    // + 48. Half the size further on lies clear of the salt and password check in front and the
    // authentication code at the end, so the password is still accepted and the change shows as
    // damage.
    const qsizetype at = header + 30 + le(header + 26, 2) + le(header + 28, 2) + le(header + 18, 4) / 2;
    // XOR with a value other than 0 is sure to change the byte, whatever it was.
    bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
    const QString damaged = path(QStringLiteral("damaged%1.zip").arg(QLatin1String(level)));
    writeBytes(damaged, bytes);
    const archive::ReadResult refused = archive::testZip(damaged, kPassword);
    EXPECT_EQ(refused.outcome, archive::ReadOutcome::Damaged);
    EXPECT_EQ(refused.entryName, QStringLiteral("ILM.DBF"));
  }
}

TEST_F(ZipArchiveTest, ExtractsEveryFileByteForByteWithProgress) {
  const QString target = writeArchive();
  QList<int> steps;
  const archive::ReadResult result =
      archive::extractZip(target, kPassword, path(QStringLiteral("staging")), {}, [&](int p) { steps.append(p); });
  EXPECT_EQ(result.outcome, archive::ReadOutcome::Complete);
  EXPECT_EQ(result.fileCount, m_files.size());
  for (const auto& [name, bytes] : m_files) EXPECT_EQ(readBytes(path(QStringLiteral("staging/") + name)), bytes);
  ASSERT_FALSE(steps.isEmpty());
  // Only the last step is fixed; how many come before it is left open.
  EXPECT_EQ(steps.last(), 100);
  EXPECT_EQ(archive::testZip(target, kPassword).outcome, archive::ReadOutcome::Complete);
}

TEST_F(ZipArchiveTest, WrongPasswordDamageAndUnsafeNamesAreRefused) {
  const QString good = writeArchive();
  EXPECT_EQ(archive::testZip(good, QStringLiteral("00000000")).outcome, archive::ReadOutcome::WrongPassword);
  EXPECT_EQ(archive::testZip(good, QString()).outcome, archive::ReadOutcome::WrongPassword);

  QByteArray bytes = readBytes(good);
  QByteArray flipped = bytes;
  // Inverting leaves no byte of the range as it was.
  for (int i = 200; i < 260; ++i) flipped[i] = static_cast<char>(~flipped[i]);  // inside ILM.DBF's data
  writeBytes(path(QStringLiteral("flipped.zip")), flipped);
  // The central directory stands at the end of a zip, so the first half has lost it.
  writeBytes(path(QStringLiteral("cut.zip")), bytes.left(bytes.size() / 2));
  writeBytes(path(QStringLiteral("text.zip")), QByteArray("not an archive"));
  for (const QString& name : {QStringLiteral("flipped.zip"), QStringLiteral("cut.zip"), QStringLiteral("text.zip")})
    EXPECT_EQ(archive::testZip(path(name), kPassword).outcome, archive::ReadOutcome::Damaged) << name.toStdString();
  // Listing has no outcome to return, so it raises: a file that is no archive is Corruption, a
  // file that is not there is NotFound.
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
  // ILM.DBF comes first and its name is fine, yet it is not there either: one unsafe name stops
  // the extraction before a file is written.
  EXPECT_TRUE(QDir(staging).isEmpty());
}

// Backslashes count as separators like slashes, and a trailing slash names a folder. Absolute
// paths, drive letters, and "..", "." or empty parts are refused, as is the empty name.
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
  // The missing file comes last, so the write fails after four good entries, when there is already
  // something to clean up.
  m_sources.append({path(QStringLiteral("data/MISSING.DBF")), QStringLiteral("MISSING.DBF")});
  EXPECT_EQ(failureOf([&] { archive::writeZip(target, m_sources, kPassword); }), Failure::Kind::IoError);
  EXPECT_EQ(readBytes(target), before);
  // Only files are listed, not the data folder, so a leftover temporary file would show up here.
  EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("backup.zip")});
  // An empty list and an unsafe entry name are refused as arguments, and the earlier archive stays
  // as it was in both cases.
  EXPECT_EQ(failureOf([&] { archive::writeZip(target, {}, kPassword); }), Failure::Kind::InvalidArgument);
  EXPECT_EQ(failureOf([&] {
              archive::writeZip(target, {{source(QStringLiteral("ILM.DBF")), QStringLiteral("../ILM.DBF")}}, kPassword);
            }),
            Failure::Kind::InvalidArgument);
  EXPECT_EQ(readBytes(target), before);
}

// A write the user stops leaves no half archive and no temporary file: a
// new target is not made, an earlier one stays whole.
TEST_F(ZipArchiveTest, AStoppedWriteLeavesTheTargetAsItWas) {
  const QString target = path(QStringLiteral("backup.zip"));
  for (const bool earlier : {false, true}) {
    SCOPED_TRACE(earlier ? "over an earlier archive" : "new");
    QFile::remove(target);
    if (earlier) writeArchive();
    const QByteArray before = earlier ? readBytes(target) : QByteArray();
    int asked = 0;
    // The first question lets the write go on and the second stops it, so it ends midway and
    // returns false.
    EXPECT_FALSE(archive::writeZip(target, m_sources, kPassword, {}, [&asked] { return ++asked > 1; }));
    EXPECT_GT(asked, 1);
    EXPECT_EQ(QFileInfo::exists(target), earlier);
    if (earlier) {
      EXPECT_EQ(readBytes(target), before);
    }
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), earlier ? QStringList{QStringLiteral("backup.zip")} : QStringList());
  }
  // A callback that does not stop changes nothing: the write returns true and all sources are in
  // the archive.
  EXPECT_TRUE(archive::writeZip(target, m_sources, kPassword, {}, [] { return false; }));
  EXPECT_EQ(archive::listZip(target).size(), m_sources.size());
}

// Sizes are counted as the bytes are inflated: an entry that grows past
// the size it declares is damaged, and no byte past the limit is written.
TEST_F(ZipArchiveTest, UnpackingStopsAtLyingSizesAndAtTheByteLimit) {
  const QString lying = path(QStringLiteral("lying.zip"));
  const QString script = QStringLiteral(
      "import struct, sys, zipfile\n"
      "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
      "    z.writestr('SMALL.DBF', b'small')\n"
      "    z.writestr('BIG.DBF', b'\\0' * 500000)\n"
      "data = bytearray(open(sys.argv[1], 'rb').read())\n"
      "for sig, at in ((b'PK\\3\\4', 22), (b'PK\\1\\2', 24)):\n"
      "    i = data.find(sig, data.find(sig) + 1)\n"
      "    struct.pack_into('<I', data, i + at, 100)\n"
      "open(sys.argv[1], 'wb').write(data)\n");
  // The script finds the second local header and the second central one, both BIG.DBF's, and sets
  // the unpacked size in each to 100. The data still inflates to 500000 bytes.
  ASSERT_EQ(runProgram(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, lying}).first, 0);
  // Listing takes the size from the headers as declared, so the lie shows only when the bytes are
  // inflated.
  ASSERT_EQ(archive::listZip(lying).last().size, 100);

  const QString good = writeArchive();
  qint64 total = 0;
  // 70000 + 9 + 13 + 0 = 70022 bytes.
  for (const auto& [name, bytes] : m_files) total += bytes.size();
  archive::ExtractOptions onlyCoin;
  onlyCoin.takes = [](const QString& name) { return name.startsWith(QStringLiteral("COIN/")); };
  archive::ExtractOptions below;
  // With 70021 allowed, ILM.DBF and the COIN file take 70009, and the 13 bytes of the SYS file go
  // one over. Its folder has been made by then, but LOG is not reached.
  below.byteLimit = total - 1;
  archive::ExtractOptions exact;
  // The limit itself is still allowed, and the empty LOG file after it adds nothing.
  exact.byteLimit = total;
  const struct {
    const char* label;
    QString archive;
    archive::ExtractOptions options;
    archive::ReadOutcome outcome;
    QString entry;
    QStringList staged;
  } cases[] = {
      {"lying size", lying, {}, archive::ReadOutcome::Damaged, QStringLiteral("BIG.DBF"), {QStringLiteral("SMALL.DBF")}},
      {"one byte short", good, below, archive::ReadOutcome::TooLarge, QStringLiteral("SYS/이력서.TXT"),
       {QStringLiteral("COIN"), QStringLiteral("ILM.DBF"), QStringLiteral("SYS")}},
      {"exact limit", good, exact, archive::ReadOutcome::Complete, {},
       {QStringLiteral("COIN"), QStringLiteral("ILM.DBF"), QStringLiteral("LOG"), QStringLiteral("SYS")}},
      {"taken entries only", good, onlyCoin, archive::ReadOutcome::Complete, {}, {QStringLiteral("COIN")}},
  };
  for (const auto& c : cases) {
    const QString staging = path(QStringLiteral("staging-") + QLatin1String(c.label));
    // Python wrote the lying archive without encryption, so it is read with no password.
    const archive::ReadResult result =
        archive::extractZip(c.archive, c.archive == good ? kPassword : QString(), staging, c.options);
    EXPECT_EQ(result.outcome, c.outcome) << c.label;
    EXPECT_EQ(result.entryName, c.entry) << c.label;
    // Looks at the top level only, folders and files together, sorted by name.
    EXPECT_EQ(QDir(staging).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name), c.staged) << c.label;
  }
}

}  // namespace
