/*
 * The tests drive the memo, list, image and folder routines against real files below home() and
 * compare the resulting bytes or entries. Most cases write a file, call one routine, then read the
 * folder or file back independently, so a mistake shared by saving and loading still shows.
 * Failures are provoked with real obstacles, such as a file in the folder's place or a folder
 * without write permission. The last checks in those cases make sure the earlier data survived.
 */
#include "foundation/records/record_files.h"

#include "platform/failure.h"
#include "tests/support/program_folder_fixture.h"

#include <QDateTime>

namespace {

class RecordFilesTest : public ProgramFolderTest {
 protected:
  // An unopenable file gives the same empty array as an empty one, so tests that care about
  // presence ask QFileInfo::exists as well.
  static QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // ASSERT_TRUE needs a void function and leaves only this helper, so the calling test goes on
  // after a failed open. The folder must already exist.
  static void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }
  QString memoPath() const { return home() + QStringLiteral("MEMO/ILM-A001.TXT"); }
};

TEST_F(RecordFilesTest, MemoIsWrittenAsCp949WithCrlfAndReadBackFromCrlfOrLf) {
  const QString memo = QStringLiteral("첫 줄\n\nthird");
  ASSERT_TRUE(xSaveMemo(memo, memoPath()));  // creates the MEMO folder
  // Each line ends in CRLF, the last one too, although the memo itself has no final line break.
  // Loading takes that last break off again, which is why the loaded text equals the original.
  EXPECT_EQ(bytesOf(memoPath()), cp949::encode(QStringLiteral("첫 줄\r\n\r\nthird\r\n")));

  QString loaded = QStringLiteral("old");
  EXPECT_TRUE(xLoadMemo(loaded, memoPath()));
  EXPECT_EQ(loaded, memo);

  // Mixed line ends in one file: a bare LF and a CRLF must both come back as a single LF.
  writeBytes(memoPath(), cp949::encode(QStringLiteral("가\nb\r\nc")));
  xLoadMemo(loaded, memoPath());
  EXPECT_EQ(loaded, u"가\nb\nc");
}

TEST_F(RecordFilesTest, ClearedMemoRemovesTheFileAndMissingFileClearsTheMemo) {
  ASSERT_TRUE(xSaveMemo(QStringLiteral("text"), memoPath()));
  // False here means that no memo is stored after the call, not that something went wrong; errors
  // arrive as Failure.
  EXPECT_FALSE(xSaveMemo(QString(), memoPath()));
  EXPECT_FALSE(QFileInfo::exists(memoPath()));
  EXPECT_FALSE(xSaveMemo(QString(), memoPath()));  // nothing to remove

  // A non-empty start value shows that loading a missing file clears the variable instead of
  // leaving it alone.
  QString loaded = QStringLiteral("left over");
  EXPECT_TRUE(xLoadMemo(loaded, memoPath()));
  EXPECT_TRUE(loaded.isEmpty());
}

TEST_F(RecordFilesTest, MemoFolderIsCreatedOneLevelOnly) {
  // Two levels, A and A/B, are missing. The save must throw without leaving a half-made A behind.
  const QString deep = home() + QStringLiteral("A/B/M.TXT");
  EXPECT_THROW(xSaveMemo(QStringLiteral("x"), deep), Failure);
  EXPECT_FALSE(QFileInfo::exists(home() + QStringLiteral("A")));

  // A file standing where the folder should be: a clear failure, the file kept.
  writeFile(home() + QStringLiteral("MEMO"), QStringLiteral("not a folder"));
  EXPECT_THROW(xSaveMemo(QStringLiteral("x"), memoPath()), Failure);
  EXPECT_EQ(bytesOf(home() + QStringLiteral("MEMO")), "not a folder");
}

TEST_F(RecordFilesTest, UnwritableMemoFolderFailsClearlyAndKeepsTheOldMemo) {
  ASSERT_TRUE(xSaveMemo(QStringLiteral("old text"), memoPath()));
  const QString folder = home() + QStringLiteral("MEMO");
  // Without write permission on the folder its entries can be neither added nor removed, while the
  // old memo stays readable.
  QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  QFile probe(folder + QStringLiteral("/probe"));
  // The probe finds out whether the permission bits have any effect. If the file opens, the
  // failure below could not be provoked, so the folder is put back and the test skipped.
  if (probe.open(QIODevice::WriteOnly)) {  // permissions do not bind this user (root)
    probe.remove();
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    GTEST_SKIP() << "folder permissions are not enforced for this user";
  }
  try {
    xSaveMemo(QStringLiteral("new text"), memoPath());
    ADD_FAILURE() << "no Failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.kind(), Failure::Kind::IoError);
    EXPECT_TRUE(failure.text().contains(memoPath())) << failure.text().toStdString();
  }
  EXPECT_THROW(xSaveMemo(QString(), memoPath()), Failure);  // clearing cannot remove it either
  // Write permission comes back before the remaining checks, so the folder's contents can be
  // removed again afterwards.
  QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  QString loaded;
  xLoadMemo(loaded, memoPath());
  EXPECT_EQ(loaded, u"old text");
  // The memo must be the only file left: a failed save may not leave a partial or temporary file
  // next to it.
  EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("ILM-A001.TXT")});
}

TEST_F(RecordFilesTest, MemoTextCp949CannotHoldIsRefusedBeforeWriting) {
  ASSERT_TRUE(xSaveMemo(QStringLiteral("old"), memoPath()));
  // The emoji has no CP949 code. The old bytes must still be there, so the text has to be
  // converted before the old file is touched.
  EXPECT_THROW(xSaveMemo(QStringLiteral("emoji \U0001F600"), memoPath()), Failure);
  EXPECT_EQ(bytesOf(memoPath()), "old\r\n");
}

TEST_F(RecordFilesTest, LoadListTellsWhetherTheFileHasLines) {
  // A missing file and an empty one both give false and an empty list. A lone CRLF counts as one
  // empty line and gives true.
  const struct {
    const char* bytes;  // nullptr: no file
    QStringList lines;
    bool result;
  } cases[] = {
      {nullptr, {}, false},
      {"", {}, false},
      {"one\r\ntwo\n", {QStringLiteral("one"), QStringLiteral("two")}, true},
      {"\r\n", {QString()}, true},
  };
  const QString path = home() + QStringLiteral("LIST.TXT");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes ? c.bytes : "(missing)");
    // Clears away the previous case's file, otherwise the missing-file case would depend on its
    // place in the table.
    QFile::remove(path);
    if (c.bytes) writeBytes(path, c.bytes);
    QStringList list{QStringLiteral("stale")};
    EXPECT_EQ(xLoadList(list, path), c.result);
    EXPECT_EQ(list, c.lines);
  }
}

TEST_F(RecordFilesTest, DeleteImagesRemovesEveryPictureOfTheBareKey) {
  const QString folder = home() + QStringLiteral("Image/");
  // Extensions match in any letter case, and the three names cover .jpg, .jpeg and .wmf.
  const QStringList doomed{QStringLiteral("A12.jpg"), QStringLiteral("A12.JPEG"), QStringLiteral("A12.wmf")};
  // Near misses: another extension, a longer key that starts with A12, another key, and a key with
  // a letter in front.
  const QStringList kept{QStringLiteral("A12.png"), QStringLiteral("A123.jpg"), QStringLiteral("B12.bmp"),
                         QStringLiteral("MA12.OLE")};
  for (const QString& name : doomed + kept) writeFile(folder + name, QStringLiteral("x"));

  // The blank and the star are dropped, leaving A12. Taken as a wildcard, the star would also
  // delete A123.jpg.
  EXPECT_TRUE(xDeleteImages(QStringLiteral("A 12*")));
  QStringList left = QDir(folder).entryList(QDir::Files, QDir::Name);
  QStringList expected = kept;
  expected.sort();
  EXPECT_EQ(left, expected);
  EXPECT_TRUE(xDeleteImages(QStringLiteral("A12")));  // nothing left to delete
}

TEST_F(RecordFilesTest, ListDirectoryTakesFoldersAndNonEmptyFiles) {
  const QString folder = home() + QStringLiteral("list");
  writeFile(folder + QStringLiteral("/empty.txt"), QString());
  writeFile(folder + QStringLiteral("/ten.txt"), QStringLiteral("0123456789"));
  writeFile(folder + QStringLiteral("/NOEXT"), QStringLiteral("abc"));
  // Fourteen Hangul syllables take 28 bytes, the eight letters 8 and the extension 4. Cut to 32
  // bytes, the name keeps the syllables and abcd.
  const QString longName = QStringLiteral("가나다라마바사아자차카타파하abcdefgh.txt");  // 40 bytes
  writeFile(folder + u'/' + longName, QStringLiteral("1"));
  ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("sub")));

  // Starts with one default entry, so a listing that appended without clearing first would show a
  // surplus name.
  aDirectory list{DirectoryEntry{}};
  xListDirectory(folder + QStringLiteral("/*.*"), list);
  QStringList names;
  for (const DirectoryEntry& e : list) names << e.Name.trimmed();
  // empty.txt is missing because files of size zero are left out. The positions matter: list[3]
  // and list[4] below rely on this order.
  EXPECT_EQ(names, (QStringList{QStringLiteral("."), QStringLiteral(".."), QStringLiteral("NOEXT"),
                                QStringLiteral("sub"), QStringLiteral("ten.txt"),
                                QStringLiteral("가나다라마바사아자차카타파하abcd")}));
  // Names are padded to a fixed 32 bytes, not characters: ten.txt carries 25 blanks, which is why
  // the names are trimmed before comparing.
  for (const DirectoryEntry& e : list) EXPECT_EQ(cp949::byteWidth(e.Name), 32);

  const DirectoryEntry& sub = list[3];
  EXPECT_EQ(sub.Kind, u"D");
  EXPECT_EQ(sub.Size, 0);
  const DirectoryEntry& ten = list[4];
  EXPECT_EQ(ten.Kind, u"F");
  EXPECT_EQ(ten.Size, 10);
  const QDateTime written = QFileInfo(folder + QStringLiteral("/ten.txt")).lastModified();
  EXPECT_EQ(ten.Date, written.toString(QStringLiteral("yyyy.MM.dd")));
  EXPECT_EQ(ten.Time, written.toString(QStringLiteral("HH:mm")));

  // The upper-case pattern finds the lower-case names. Of the three .txt files the empty one drops
  // out, leaving two.
  xListDirectory(folder + QStringLiteral("/*.TXT"), list);
  ASSERT_EQ(list.size(), 2);
  EXPECT_EQ(list[0].Name.trimmed(), u"ten.txt");

  xListDirectory(home() + QStringLiteral("missing/*.*"), list);
  EXPECT_TRUE(list.isEmpty());
}

}  // namespace
