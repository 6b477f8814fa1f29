/*
 * Checks the reading and writing of files that belong to records, and the joining of a file name
 * to its folder. The first tests plant links, FIFOs, devices and folders where a regular file is
 * expected, and then follow one regular file from missing to replaced to too large. The last test
 * needs no file: it checks which names may be joined to a folder. A refusal is a Failure whose
 * text is checked as well as its type.
 */
#include "platform/fs/record_file.h"

#include "platform/failure.h"
#include "tests/support/planted_files.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Fixture with two separate folders: m_data, where the functions work, and m_elsewhere, which they
// must not reach through a link.
class RecordFileTest : public ::testing::Test {
 protected:
  QString inside(const QString& name) const { return m_data.filePath(name); }
  QString outside(const QString& name) const { return m_elsewhere.filePath(name); }

  // The file is flushed and closed when it goes out of scope. A failed ASSERT here ends put() but
  // not the calling test.
  static void put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  static QByteArray bytesOf(const QString& path) {
    // The marker tells a missing file from an empty one.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
  }

  void SetUp() override { put(outside(QStringLiteral("secret.txt")), "outside"); }

  // m_data and m_elsewhere take their paths from the temporary folders, so each folder has to be
  // declared before its QDir.
  QTemporaryDir m_root;
  QDir m_data{m_root.path()};
  QTemporaryDir m_other;
  QDir m_elsewhere{m_other.path()};
};

// Nothing but a regular file is read or written: the refusal says why, the
// read never blocks or runs without end, and nothing outside the folder is
// created or changed.
TEST_F(RecordFileTest, LinksFifosDevicesAndFoldersAreRefusedForReadAndWrite) {
  for (const PlantedFile& planted : kPlantedFiles) {
    SCOPED_TRACE(planted.what);
    // The length of the description makes the file name, so two planted kinds with descriptions of
    // equal length would collide.
    const QString path = inside(QStringLiteral("M%1.OLE").arg(QString::fromLatin1(planted.what).size()));
    plantFile(planted, path, m_elsewhere.path());
    // Reading comes first, then writing to the same planted entry, which the failed read must have
    // left in place.
    for (const bool write : {false, true}) {
      try {
        if (write)
          fs::writeRecordFile(path, QByteArray("new picture"));
        else
          fs::readRecordFile(path, fs::kPictureCeiling);
        ADD_FAILURE() << (write ? "written" : "read");
      } catch (const Failure& failure) {
        EXPECT_EQ(failure.kind(), Failure::Kind::IoError);
        EXPECT_TRUE(failure.text().contains(QString::fromUtf8(planted.reason))) << failure.text().toStdString();
        EXPECT_TRUE(failure.text().contains(path)) << failure.text().toStdString();
      }
    }
    EXPECT_THROW(fs::openRecordFile(path), Failure);
    // Something exists at the path, so it is not missing, and it is not a regular file either.
    EXPECT_FALSE(fs::isRegularOrMissing(path));
  }
  // A write that followed a link out of the folder would have created new.jpg or changed
  // secret.txt.
  EXPECT_FALSE(QFile::exists(outside(QStringLiteral("new.jpg"))));
  EXPECT_EQ(bytesOf(outside(QStringLiteral("secret.txt"))), QByteArray("outside"));
  // QDir::System brings in FIFOs, devices and dangling links, which Files alone leaves out;
  // folders are not listed. A temporary file from a refused write would make it more than four,
  // and Hidden finds one whose name starts with a dot.
  EXPECT_EQ(QDir(m_data).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 4)
      << "no temporary file left behind";
}

TEST_F(RecordFileTest, RegularFilesAreReadUpToTheirCeilingAndReplacedWhole) {
  const QString memo = inside(QStringLiteral("K1.TXT"));
  // A missing file is an empty result for reading but a failure for opening, and it counts as a
  // place that may be written.
  EXPECT_EQ(fs::readRecordFile(memo, fs::kMemoCeiling), std::nullopt);
  EXPECT_THROW(fs::openRecordFile(memo), Failure);
  EXPECT_TRUE(fs::isRegularOrMissing(memo));

  fs::writeRecordFile(memo, QByteArray("first"));
  // Sets a known mode, so that the check below shows it was carried over to the new content.
  ASSERT_EQ(::chmod(QFile::encodeName(memo).constData(), 0640), 0);
  QBuffer source;
  // 3 << 20 is 3145728 bytes: above the memo ceiling, which the message gives as 1MB, and below
  // the picture ceiling. The same file is thus refused under one and read under the other.
  source.setData(QByteArray(3 << 20, 'x'));
  source.open(QIODevice::ReadOnly);
  // This overload takes its content from an open device instead of a byte array.
  fs::writeRecordFile(memo, source);
  struct stat info;
  ASSERT_EQ(::stat(QFile::encodeName(memo).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u) << "a replaced file keeps its mode";
  EXPECT_EQ(QFileInfo(memo).size(), 3 << 20);
  EXPECT_TRUE(fs::isRegularFile(memo));

  try {
    fs::readRecordFile(memo, fs::kMemoCeiling);
    ADD_FAILURE() << "a file over the ceiling was read";
  } catch (const Failure& failure) {
    EXPECT_TRUE(failure.text().contains(u"1MB")) << failure.text().toStdString();
  }
  EXPECT_EQ(fs::readRecordFile(memo, fs::kPictureCeiling)->size(), 3 << 20);
  // Opening takes no ceiling, so the size does not matter here.
  EXPECT_EQ(fs::openRecordFile(memo)->size(), 3 << 20);
}

TEST(PathInFolder, OnlyAPlainNameStaysInItsFolder) {
  // A name is refused when it is empty, a dot or two dots, or holds a slash, a backslash, a colon
  // or a control character. Dots inside a name are harmless, so a..b is taken. The explicit length
  // 3 keeps the NUL inside its string, and 256 characters are one more than common file systems
  // allow.
  const struct {
    QString name;
    bool taken;
  } cases[] = {
      {QStringLiteral("M123.OLE"), true},  {QStringLiteral("홍길동_이력서.hwp"), true},
      {QStringLiteral("a..b"), true},      {QStringLiteral("../../evil"), false},
      {QStringLiteral("a/b"), false},      {QStringLiteral("..\\evil"), false},
      {QStringLiteral(".."), false},       {QStringLiteral("."), false},
      {QString(), false},                  {QStringLiteral("C:evil"), false},
      {QString::fromUtf16(u"a\0b", 3), false}, {QStringLiteral("a\tb"), false},
      {QString(256, u'x'), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    if (c.taken) {
      EXPECT_EQ(fs::pathInFolder(QStringLiteral("/data/IMAGE"), c.name, QStringLiteral("코드")),
                QStringLiteral("/data/IMAGE/") + c.name);
    } else {
      try {
        fs::pathInFolder(QStringLiteral("/data/IMAGE"), c.name, QStringLiteral("코드"));
        ADD_FAILURE() << "taken";
      } catch (const Failure& failure) {
        EXPECT_EQ(failure.kind(), Failure::Kind::InvalidArgument);
        // The third argument says where the name came from, and the message starts with it.
        EXPECT_TRUE(failure.text().startsWith(u"코드에 파일 이름으로 쓸 수 없는")) << failure.text().toStdString();
      }
    }
  }
}

}  // namespace
