/*
 * Checks the ini functions that read, set, remove and rewrite settings by running them on real
 * files in a temporary folder and comparing the exact bytes left on disk. A typical test lays down
 * a known file with put, calls an ini function, then looks at the result through bytesOf, through
 * a read, or through the kind and text of the Failure thrown. The later tests install a write
 * point hook, which is called at named stages of a save, to end the process, swap the file or
 * pause a thread there. That hook outlives the test that sets it, so a test that installs it in
 * its own process has to clear it again.
 */
#include "platform/failure.h"
#include "platform/ini/ini_file.h"
#include "platform/text/cp949.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// GoogleTest builds a new fixture for each test, so each starts with an empty folder of its own
// and may reuse names such as SET.INI. The folder goes when QTemporaryDir is destroyed.
class IniFileTest : public ::testing::Test {
 protected:
  // Only joins the strings and checks nothing, so a test can also name a file in a missing folder
  // or in one spelled in another case.
  QString path(const QString& name) const { return m_dir.path() + u'/' + name; }

  // WriteOnly truncates, so calling this again in a loop resets the file to its starting state.
  // Text mode is left off to keep CRLF and LF as given. A failed ASSERT returns from this helper
  // only; the calling test goes on with the failure recorded.
  void put(const QString& name, const QByteArray& bytes) const {
    QFile file(path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }

  // A file that cannot be opened gives the same empty array as an empty file, so a test that must
  // prove absence asks for existence or lists the folder instead.
  QByteArray bytesOf(const QString& name) const {
    QFile file(path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // Hidden is needed because names with a leading dot, such as .SETTINGS.LCK, would otherwise be
  // left out and a stray one would go unnoticed.
  QStringList files() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden); }

  QTemporaryDir m_dir;
};

TEST_F(IniFileTest, ReadsTheWayWindowsDoes) {
  // The last line has no line end on purpose, and the third section repeats the name of the first
  // in another case.
  put(QStringLiteral("SLUSER.INI"),
      "orphan=before any section\r\n"
      "[Server]\r\n"
      "ServerName = d:\\data  \r\n"
      "Empty=\r\n"
      "Spaced   =\t two words   \r\n"
      "Quoted=\" padded \"\r\n"
      "Single='x'\r\n"
      "Half=\"x\r\n"
      "NoEquals\r\n"
      ";Hidden=1\r\n"
      "Dup=first\r\n"
      "Dup=second\r\n"
      "Color=1\r\n"
      "  [ next ]  ; trailing text\r\n"
      "Key=next\r\n"
      "[SERVER]\r\n"
      "Later=never read\r\n"
      "Dup=third");
  // Differs from every value in the file, so a key that is present but empty cannot be mistaken
  // for one that was not found.
  const QString def = QStringLiteral("default");
  // Names are compared without case and with outer blanks trimmed, on both sides: " next " finds
  // "[ next ]". A value loses its outer blanks and then one matching pair of quotes, so `" padded
  // "` keeps its inner spaces while the unpaired quote in `"x` stays. A key with an empty value
  // yields an empty string, not the default.
  struct Case {
    const char* section;
    const char* key;
    QString value;
  } cases[] = {
      {"SERVER", "SERVERNAME", QStringLiteral("d:\\data")},
      {"server", "empty", QString()},
      {"Server", "spaced", QStringLiteral("two words")},
      {"Server", "Quoted", QStringLiteral(" padded ")},
      {"Server", "Single", QStringLiteral("x")},
      {"Server", "Half", QStringLiteral("\"x")},
      {"Server", "NoEquals", def},
      {"Server", "Hidden", def},
      {"Server", ";Hidden", def},
      {"Server", "Dup", QStringLiteral("first")},
      {"Server", "COLOR", QStringLiteral("1")},
      {"NEXT", "key", QStringLiteral("next")},
      {" next ", " Key\t", QStringLiteral("next")},
      {"Server", "Later", def},  // only the first section of a name is used
      {"", "orphan", def},
      {"Missing", "Key", def},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ini::readValue(path(QStringLiteral("SLUSER.INI")), QString::fromUtf8(c.section),
                             QString::fromUtf8(c.key), def),
              c.value)
        << c.section << " / " << c.key;
  // A missing file, and on the next line a missing folder, count as having no keys: the reader
  // returns the default and throws nothing.
  EXPECT_EQ(ini::readValue(path(QStringLiteral("NONE.INI")), QStringLiteral("A"), QStringLiteral("B"), def), def);
  EXPECT_EQ(ini::readValue(path(QStringLiteral("NO/NONE.INI")), QStringLiteral("A"), QStringLiteral("B"), def), def);
}

TEST_F(IniFileTest, WritingOneKeyKeepsEveryOtherByte) {
  // Holds what a parse and rewrite would lose: uneven spacing, a line without an equals sign, a
  // duplicate key, comments, and a last line without a line end.
  const QByteArray original =
      "; written by another program\r\n"
      "\r\n"
      "[Server]\r\n"
      "Spaced   =   old\r\n"
      "odd line\r\n"
      "Color=1\r\n"
      "Dup=first\r\n"
      "Dup=second\r\n"
      "\r\n"
      "; about the next section\r\n"
      "[Other]\r\n"
      "K=v";
  // A changed value keeps the key's spelling and the spacing around the equals sign. A new key
  // goes after the last line of its section that is not blank or a comment, so New lands behind
  // Dup=second and not below the comment about [Other]. When the text to extend ends in "K=v",
  // that line is ended first, and a new section gets a blank line before its header.
  struct Case {
    const char* section;
    const char* key;
    const char* value;
    QByteArray before;  // the part of the file that changes ...
    QByteArray after;   // ... and what it becomes
  } cases[] = {
      {"SERVER", "spaced", "new", "Spaced   =   old", "Spaced   =   new"},
      {"server", "COLOR", "7", "Color=1", "Color=7"},
      {"Server", "Dup", "x", "Dup=first", "Dup=x"},
      {"Server", "New", "1", "Dup=second\r\n", "Dup=second\r\nNew=1\r\n"},
      {"Other", "New", "", "K=v", "K=v\r\nNew=\r\n"},
      {"Third", "A", "b", "K=v", "K=v\r\n\r\n[Third]\r\nA=b\r\n"},
  };
  for (const Case& c : cases) {
    put(QStringLiteral("SET.INI"), original);
    ini::writeValue(path(QStringLiteral("SET.INI")), QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                    QString::fromUtf8(c.value));
    // Built from the original by swapping one stretch, so the comparison covers the untouched
    // bytes as well. indexOf finds the first match, which is the copy of a repeated key that a
    // reader sees.
    QByteArray expected = original;
    expected.replace(original.indexOf(c.before), c.before.size(), c.after);
    EXPECT_EQ(bytesOf(QStringLiteral("SET.INI")), expected) << c.section << " / " << c.key;
    EXPECT_EQ(ini::readValue(path(QStringLiteral("SET.INI")), QString::fromUtf8(c.section),
                             QString::fromUtf8(c.key), QStringLiteral("?")),
              QString::fromUtf8(c.value));
  }
}

TEST_F(IniFileTest, RemovingOneKeyTakesOnlyItsLine) {
  const QByteArray original =
      "[Server]\r\n"
      "Color=1\r\n"
      "Dup=first\r\n"
      "Dup=second\r\n"
      "[Other]\r\n"
      "K=v";
  // The whole line goes with its line end. "K=v" is last and has none, so just its three bytes go
  // and the file then ends after "[Other]\r\n". Once the first Dup is gone, a reader would find
  // Dup=second.
  struct Case {
    const char* section;
    const char* key;
    QByteArray removed;  // the bytes that go; none when nothing matches
  } cases[] = {
      {"server", "COLOR", "Color=1\r\n"},
      {"Server", "Dup", "Dup=first\r\n"},  // the first of a name, as reading sees it
      {"Other", "K", "K=v"},
      {"Other", "Color", ""},
      {"Missing", "K", ""},
  };
  for (const Case& c : cases) {
    put(QStringLiteral("SET.INI"), original);
    ini::removeValue(path(QStringLiteral("SET.INI")), QString::fromUtf8(c.section), QString::fromUtf8(c.key));
    QByteArray expected = original;
    if (!c.removed.isEmpty()) expected.remove(original.indexOf(c.removed), c.removed.size());
    EXPECT_EQ(bytesOf(QStringLiteral("SET.INI")), expected) << c.section << " / " << c.key;
  }
  // Removing from a file that does not exist is no error and must not create it.
  ini::removeValue(path(QStringLiteral("NONE.INI")), QStringLiteral("A"), QStringLiteral("B"));
  EXPECT_FALSE(QFile::exists(path(QStringLiteral("NONE.INI"))));
}

TEST_F(IniFileTest, FollowsTheLineEndsOfTheFile) {
  // New lines take the line end already used in the file, so no CR may appear here, not even in
  // the blank line and header added for [B].
  put(QStringLiteral("LF.INI"), "[A]\nx=1\n");
  ini::writeValue(path(QStringLiteral("LF.INI")), QStringLiteral("A"), QStringLiteral("y"), QStringLiteral("2"));
  ini::writeValue(path(QStringLiteral("LF.INI")), QStringLiteral("B"), QStringLiteral("z"), QStringLiteral("3"));
  EXPECT_EQ(bytesOf(QStringLiteral("LF.INI")), "[A]\nx=1\ny=2\n\n[B]\nz=3\n");

  // With no line to copy from, in an empty file or a new one, CRLF is used, and the first section
  // gets no blank line before it.
  put(QStringLiteral("EMPTY.INI"), {});
  ini::writeValue(path(QStringLiteral("EMPTY.INI")), QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"));
  ini::writeValue(path(QStringLiteral("NEW.INI")), QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"));
  EXPECT_EQ(bytesOf(QStringLiteral("EMPTY.INI")), "[S]\r\nK=v\r\n");
  EXPECT_EQ(bytesOf(QStringLiteral("NEW.INI")), "[S]\r\nK=v\r\n");
}

TEST_F(IniFileTest, StoresKoreanAsCp949) {
  const QString file = path(QStringLiteral("KO.INI"));
  // The syllable 똠 is in CP949 but not in the KS X 1001 set behind plain EUC-KR, so a narrower
  // codec would fail here. Section, key and value are all encoded.
  ini::writeValue(file, QStringLiteral("설정"), QStringLiteral("이름"), QStringLiteral("홍길동 똠방각하"));
  EXPECT_EQ(bytesOf(QStringLiteral("KO.INI")), cp949::encode(u"[설정]\r\n이름=홍길동 똠방각하\r\n"));
  EXPECT_EQ(ini::readValue(file, QStringLiteral("설정"), QStringLiteral("이름"), {}), QStringLiteral("홍길동 똠방각하"));
}

TEST_F(IniFileTest, GivesBackEveryValueExactly) {
  const QString file = path(QStringLiteral("RT.INI"));
  // Each value replaces the last one under the same key. Since reading trims blanks and strips one
  // pair of quotes, a value with outer blanks or its own pair of quotes has to be stored inside an
  // extra pair to survive. The default "?" would expose a key that went missing.
  for (const QString& value : {QString(), QStringLiteral(" padded "), QStringLiteral("\ttab"), QStringLiteral("  "),
                              QStringLiteral("\"quoted\""), QStringLiteral("'single'"), QStringLiteral("\""),
                              QStringLiteral("a=b"), QStringLiteral("; not a comment"), QStringLiteral("[x]")}) {
    ini::writeValue(file, QStringLiteral("S"), QStringLiteral("K"), value);
    EXPECT_EQ(ini::readValue(file, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("?")), value)
        << value.toStdString();
  }
  // The loop proves only that write and read agree; this pins the form on disk, which other
  // programs read too.
  ini::writeValue(file, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral(" padded "));
  EXPECT_EQ(bytesOf(QStringLiteral("RT.INI")), "[S]\r\nK=\" padded \"\r\n");
}

TEST_F(IniFileTest, RefusesWhatWouldNotReadBackAndLeavesTheFile) {
  const QByteArray original = "[S]\r\nK=old\r\n";
  // Every row would change its meaning or be lost on the way back. A line break ends the value
  // early, the emoji and the Thai letter have no CP949 code, "a=b" would read as key a, ";K" as a
  // comment and "[K]" as a header, and a blank key trims to nothing.
  struct Case {
    QString section, key, value;
  } cases[] = {
      {QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("two\nlines")},
      {QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("two\r\nlines")},
      {QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("cr\r")},
      {QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("이모지 😀")},
      {QStringLiteral("S"), QStringLiteral("New"), QStringLiteral("\u0E01")},
      {QStringLiteral("S"), QStringLiteral("a=b"), QStringLiteral("v")},
      {QStringLiteral("S"), QStringLiteral(";K"), QStringLiteral("v")},
      {QStringLiteral("S"), QStringLiteral("[K]"), QStringLiteral("v")},
      {QStringLiteral("S"), QStringLiteral(" "), QStringLiteral("v")},
      {QStringLiteral("a]b"), QStringLiteral("K"), QStringLiteral("v")},
      {QString(), QStringLiteral("K"), QStringLiteral("v")},
      {QStringLiteral("S\nT"), QStringLiteral("K"), QStringLiteral("v")},
  };
  put(QStringLiteral("SET.INI"), original);
  for (const Case& c : cases) {
    // Each row is tried on a file that exists and on one that does not, since a refusal must
    // neither alter the first nor create the second.
    for (const QString& name : {QStringLiteral("SET.INI"), QStringLiteral("NEW.INI")}) {
      try {
        ini::writeValue(path(name), c.section, c.key, c.value);
        ADD_FAILURE() << "written: " << c.key.toStdString() << "=" << c.value.toStdString();
      } catch (const Failure& f) {
        EXPECT_EQ(f.kind(), Failure::Kind::InvalidArgument) << f.text().toStdString();
      }
    }
  }
  EXPECT_EQ(bytesOf(QStringLiteral("SET.INI")), original);
  // The list has no .SETTINGS.LCK either, though a completed save leaves one, so the arguments are
  // refused before the lock file is made.
  EXPECT_EQ(files(), QStringList{QStringLiteral("SET.INI")});  // no new file, no temporary left behind
}

// Many keys in one go: the same file as key by key, or none of it when one
// of them cannot be written.
TEST_F(IniFileTest, ManyKeysAtOnceAsOneByOne) {
  const QByteArray original = "; kept\r\n[A]\r\nx = 1\r\n";
  put(QStringLiteral("ONE.INI"), original);
  put(QStringLiteral("MANY.INI"), original);
  // The order matters: B does not exist until the second entry adds it, the third goes back to A,
  // and "b" must then join the new B instead of adding another section. The result is "x = 2" and
  // "Y=3" under [A], then a [B] with the quoted " 귀하" and an empty Z.
  const QList<ini::Assignment> values = {{QStringLiteral("A"), QStringLiteral("X"), QStringLiteral("2")},
                                         {QStringLiteral("B"), QStringLiteral("호칭"), QStringLiteral(" 귀하")},
                                         {QStringLiteral("A"), QStringLiteral("Y"), QStringLiteral("3")},
                                         {QStringLiteral("b"), QStringLiteral("Z"), QString()}};
  for (const ini::Assignment& v : values) ini::writeValue(path(QStringLiteral("ONE.INI")), v.section, v.key, v.value);
  ini::writeValues(path(QStringLiteral("MANY.INI")), values);
  EXPECT_EQ(bytesOf(QStringLiteral("MANY.INI")), bytesOf(QStringLiteral("ONE.INI")));
  // The third field is the default for its key, and results come back in the order asked, so a
  // missing key or section still fills its place in the list.
  EXPECT_EQ(ini::readValues(path(QStringLiteral("MANY.INI")),
                            {{QStringLiteral("a"), QStringLiteral("x"), QStringLiteral("?")},
                             {QStringLiteral("B"), QStringLiteral("호칭"), QStringLiteral("?")},
                             {QStringLiteral("B"), QStringLiteral("none"), QStringLiteral("?")},
                             {QStringLiteral("C"), QStringLiteral("Z"), QStringLiteral("?")}}),
            QStringList({"2", " 귀하", "?", "?"}));

  // The first assignment is valid by itself, so an X of 9 in the file would show that entries were
  // saved before the whole list was checked.
  EXPECT_THROW(ini::writeValues(path(QStringLiteral("MANY.INI")),
                                {{QStringLiteral("A"), QStringLiteral("X"), QStringLiteral("9")},
                                 {QStringLiteral("A"), QStringLiteral("a=b"), QStringLiteral("9")}}),
               Failure);
  EXPECT_EQ(bytesOf(QStringLiteral("MANY.INI")), bytesOf(QStringLiteral("ONE.INI")));
}

// Keys rewritten in one pass: each stands once, where a reader finds it,
// with its value or not at all, whatever the number of its copies and the
// sections of its name; every other line stays, and a file with nothing to
// change is not written.
TEST_F(IniFileTest, RewritingKeysLeavesEachOnceWhereItIsRead) {
  // [A] and "[ a ]" are one name to a reader, who uses only the first, so x=3 and y=4 can never be
  // read. The x under [B] is there to show that other sections are left alone.
  const QByteArray original =
      "orphan=1\r\n"
      "[A]\r\n"
      "x=1\r\n"
      "keep=k\r\n"
      "X = 2\r\n"
      "[B]\r\n"
      "x=other section\r\n"
      "[ a ]\r\n"
      "x=3\r\n"
      "y=4\r\n";
  // A key with std::nullopt is to be removed; one with a value, even an empty one, is to be kept
  // with that value.
  const auto kept = [](const char* section, const char* key, std::optional<QString> value) {
    return ini::KeptKey{QString::fromUtf8(section), QString::fromUtf8(key), std::move(value)};
  };
  const struct {
    const char* what;
    QList<ini::KeptKey> keys;
    QByteArray expected;
  } cases[] = {
      {"every copy but the first in the first section goes, which takes the value",
       {kept("a", "X", QStringLiteral("v"))},
       "orphan=1\r\n[A]\r\nx=v\r\nkeep=k\r\n[B]\r\nx=other section\r\n[ a ]\r\ny=4\r\n"},
      {"a key without a value loses every copy",
       {kept("A", "x", std::nullopt)},
       "orphan=1\r\n[A]\r\nkeep=k\r\n[B]\r\nx=other section\r\n[ a ]\r\ny=4\r\n"},
      {"a copy only in a later section of the name goes; the value joins the first",
       {kept("A", "y", QStringLiteral("5"))},
       "orphan=1\r\n[A]\r\nx=1\r\nkeep=k\r\nX = 2\r\ny=5\r\n[B]\r\nx=other section\r\n[ a ]\r\nx=3\r\n"},
      {"a missing section is added as a write adds it",
       {kept("C", "z", QStringLiteral(" 6"))},
       original + "\r\n[C]\r\nz=\" 6\"\r\n"},
      {"several keys at once, a key before any section untouched",
       {kept("A", "x", std::nullopt), kept("A", "keep", std::nullopt), kept("B", "x", QStringLiteral("b")),
        kept("", "orphan", std::nullopt)},
       "orphan=1\r\n[A]\r\n[B]\r\nx=b\r\n[ a ]\r\ny=4\r\n"},
  };
  // The file is laid down afresh for each row, so no row depends on what an earlier one left.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    put(QStringLiteral("SET.INI"), original);
    ini::rewriteKeys(path(QStringLiteral("SET.INI")), c.keys);
    EXPECT_EQ(bytesOf(QStringLiteral("SET.INI")), c.expected);
  }

  // Nothing to change: the file is not replaced.
  put(QStringLiteral("SET.INI"), original);
  struct stat before {};
  ASSERT_EQ(::stat(QFile::encodeName(path(QStringLiteral("SET.INI"))).constData(), &before), 0);
  // One key is already absent and the other already has its value, so both requests are met before
  // anything is done.
  ini::rewriteKeys(path(QStringLiteral("SET.INI")), {kept("A", "none", std::nullopt), kept("A", "keep", QStringLiteral("k"))});
  struct stat after {};
  ASSERT_EQ(::stat(QFile::encodeName(path(QStringLiteral("SET.INI"))).constData(), &after), 0);
  // A save puts a new file in place under the name, which would show as another inode number even
  // with equal content. Comparing bytes alone could not tell the two apart.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(bytesOf(QStringLiteral("SET.INI")), original);
}

// A file is never written past what the readers read: one of exactly 1 MiB
// is read, and a write that would grow it past that is refused, leaving it.
TEST_F(IniFileTest, NoWriteTakesAFilePastTheCeiling) {
  QByteArray full = "[A]\r\nx=1\r\n";
  // The first two lines take 10 bytes and the closing CRLF 2, so 1048564 semicolons fill the file
  // to 1048576 bytes as one long comment line.
  full += QByteArray((1 << 20) - full.size() - 2, ';') + "\r\n";
  ASSERT_EQ(full.size(), 1 << 20);
  put(QStringLiteral("FULL.INI"), full);
  EXPECT_EQ(ini::readValue(path(QStringLiteral("FULL.INI")), QStringLiteral("A"), QStringLiteral("x"), {}), u"1");
  const QString file = path(QStringLiteral("FULL.INI"));
  // Both writes go over by little: "12" for "1" adds one byte, and a new line "y=2\r\n" adds five.
  // The list type is spelled out because a braced list of different lambdas has no common type to
  // deduce.
  for (const std::function<void()>& write : std::initializer_list<std::function<void()>>{
           [&] { ini::writeValue(file, QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("12")); },
           [&] { ini::rewriteKeys(file, {{QStringLiteral("A"), QStringLiteral("y"), QStringLiteral("2")}}); }}) {
    try {
      write();
      ADD_FAILURE() << "a file past 1 MiB was written";
    } catch (const Failure& f) {
      EXPECT_EQ(f.kind(), Failure::Kind::IoError);
      EXPECT_EQ(f.text(), QStringLiteral("설정 파일을 저장할 수 없습니다: %1 (저장하면 크기가 1MB를 넘습니다)").arg(file));
    }
    EXPECT_EQ(bytesOf(QStringLiteral("FULL.INI")), full);
  }
  // Kept the same length, it is written.
  ini::writeValue(file, QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("2"));
  // Replacing "1" with "2" leaves the size at the limit itself, which is still allowed.
  EXPECT_EQ(bytesOf(QStringLiteral("FULL.INI")).size(), 1 << 20);
}

TEST_F(IniFileTest, FindsFilesAndFoldersInAnyCase) {
  ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("Log")));
  put(QStringLiteral("Log/sluser.ini"), "[PASS]\r\nPassNoUse=N\r\n");
  // Neither the folder nor the file exists in this spelling, so on a file system that tells case
  // apart a plain open would fail.
  const QString spelled = path(QStringLiteral("LOG/SLUSER.INI"));
  EXPECT_EQ(ini::readValue(spelled, QStringLiteral("PASS"), QStringLiteral("PassNoUse"), {}), QStringLiteral("N"));
  ini::writeValue(spelled, QStringLiteral("PASS"), QStringLiteral("PassNoUse"), QStringLiteral("Y"));
  // The write has to land in the file found, not in a second one named SLUSER.INI that would then
  // compete with it.
  EXPECT_EQ(bytesOf(QStringLiteral("Log/sluser.ini")), "[PASS]\r\nPassNoUse=Y\r\n");
  // A new file takes the caller's spelling.
  ini::writeValue(path(QStringLiteral("LOG/SlNew.Ini")), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("c"));
  // Hidden files are not asked for here, so the lock file does not appear in the list. The new
  // file is in "Log", so the folder was matched without case even though the file was not there
  // yet.
  EXPECT_EQ(QDir(path(QStringLiteral("Log"))).entryList(QDir::Files),
            (QStringList{QStringLiteral("SlNew.Ini"), QStringLiteral("sluser.ini")}));
}

TEST_F(IniFileTest, ReportsIoFailuresWithTheFileName) {
  // A missing folder is a failure only for a write; a read from one gives the default. A folder in
  // place of the file fails both ways.
  struct Case {
    QString file;
    bool write;
  } cases[] = {
      {path(QStringLiteral("MISSING/SET.INI")), true},
      {m_dir.path(), false},  // a folder where a file should be
      {m_dir.path(), true},
  };
  for (const Case& c : cases) {
    try {
      if (c.write)
        ini::writeValue(c.file, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"));
      else
        ini::readValue(c.file, QStringLiteral("S"), QStringLiteral("K"), {});
      ADD_FAILURE() << "no failure for " << c.file.toStdString();
    } catch (const Failure& f) {
      EXPECT_EQ(f.kind(), Failure::Kind::IoError);
      // The message must hold the path as the caller passed it, so that the user can tell which
      // file is meant.
      EXPECT_TRUE(f.text().contains(c.file)) << f.text().toStdString();
    }
  }
}

// Only a regular file of at most 1 MiB is a settings file: a link to a
// device, a FIFO or a larger file is refused at once (never read to its end,
// never waited on), and a file of binary bytes reads as one without keys.
TEST_F(IniFileTest, RefusesWhatIsNoSettingsFileWithoutHanging) {
  // Nobody ever opens the other end, so a plain blocking open for reading would wait forever and
  // hang the test instead of failing it.
  ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral("FIFO.INI"))).constData(), 0600), 0);
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path(QStringLiteral("ZERO.INI"))));
  // The key stands at the very start, so a reader that just stopped at the limit would return "v"
  // instead of refusing the file.
  put(QStringLiteral("LARGE.INI"), "[S]\r\nK=v\r\n" + QByteArray(2 << 20, ';'));
  QByteArray binary;
  for (int i = 0; i < 4096; ++i)
    for (int b = 255; b >= 0; --b) binary.append(char(b));  // exactly 1 MiB, NUL bytes and stray lead bytes
  put(QStringLiteral("BINARY.INI"), binary);
  // One byte more than the file before it, which places the limit exactly: 1048576 bytes are read,
  // 1048577 are refused.
  put(QStringLiteral("OVER.INI"), binary + '\n');

  const struct {
    const char* name;
    bool refused;
  } cases[] = {{"FIFO.INI", true}, {"ZERO.INI", true}, {"LARGE.INI", true}, {"OVER.INI", true}, {"BINARY.INI", false}};
  for (const auto& c : cases) {
    const QString file = path(QString::fromLatin1(c.name));
    try {
      // For a refused file this call throws, and the checks go on in the handler. If it returns
      // instead, the next line reports the row by name.
      EXPECT_EQ(ini::readValue(file, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("default")), u"default");
      EXPECT_FALSE(c.refused) << c.name;
      // Skips the write below, which is meant only for files that were refused.
      continue;
    } catch (const Failure& f) {
      EXPECT_TRUE(c.refused) << f.text().toStdString();
      EXPECT_EQ(f.kind(), Failure::Kind::IoError);
      EXPECT_TRUE(f.text().startsWith(QStringLiteral("설정 파일을 읽을 수 없습니다: ") + file)) << f.text().toStdString();
    }
    // A write reads the file first, and is refused the same way.
    EXPECT_THROW(ini::writeValue(file, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("w")), Failure) << c.name;
  }
  // A save that replaced the name would have turned the link into a regular file.
  EXPECT_TRUE(QFileInfo(path(QStringLiteral("ZERO.INI"))).isSymLink());  // left as it was
}

// Whatever stands where the lock file belongs and is no plain file stops
// every save of the folder's settings until it is taken away: the refusal
// names the lock file and says to remove it, and never writes through it.
TEST_F(IniFileTest, ALockFileThatIsNoPlainFileIsNamedInTheRefusal) {
  const QString lock = path(QStringLiteral(".SETTINGS.LCK"));
  // Serves as the link's target: its content would change if the lock file were opened for writing
  // through the link.
  put(QStringLiteral("ELSEWHERE"), "kept");
  const struct {
    const char* what;
    // Puts the obstacle at the lock's path and returns whether that worked, so a failed setup is
    // not taken for a result.
    std::function<bool()> plant;
  } cases[] = {
      {"link", [&] { return QFile::link(path(QStringLiteral("ELSEWHERE")), lock); }},
      {"dangling link", [&] { return QFile::link(path(QStringLiteral("GONE")), lock); }},
      {"folder", [&] { return QDir(m_dir.path()).mkdir(QStringLiteral(".SETTINGS.LCK")); }},
      {"FIFO", [&] { return ::mkfifo(QFile::encodeName(lock).constData(), 0600) == 0; }},
  };
  const QString file = path(QStringLiteral("SET.INI"));
  for (const auto& c : cases) {
    ASSERT_TRUE(c.plant()) << c.what;
    try {
      ini::writeValue(file, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"));
      ADD_FAILURE() << "saved beside a " << c.what;
    } catch (const Failure& f) {
      EXPECT_EQ(f.kind(), Failure::Kind::IoError);
      EXPECT_TRUE(f.text().contains(lock)) << c.what << ": " << f.text().toStdString();
      EXPECT_TRUE(f.text().contains(QStringLiteral("지우거나 옮긴 뒤 다시 하십시오"))) << f.text().toStdString();
    }
    // The settings file did not exist before, so a refused save must not have created it.
    EXPECT_FALSE(QFileInfo::exists(file)) << c.what;
    EXPECT_EQ(bytesOf(QStringLiteral("ELSEWHERE")), "kept") << c.what;
    // The path must be free before the next row plants its own obstacle. QFile::remove takes the
    // links and the FIFO, and removes a link without touching its target; the folder needs rmdir.
    ASSERT_TRUE(QFile::remove(lock) || QDir(m_dir.path()).rmdir(QStringLiteral(".SETTINGS.LCK"))) << c.what;
  }
  // Once it is taken away the save goes through.
  ini::writeValue(file, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"));
  EXPECT_EQ(ini::readValue(file, QStringLiteral("S"), QStringLiteral("K"), {}), u"v");
}

// A write cut off at any point (the process gone, as at a power cut or a
// kill) leaves the file as it was or as it was being written, never half of
// it; nothing it wrote stays beside it under a name, but for a write cut
// off the moment its content got its temporary name, whose temporary the
// next write of the file removes.
TEST_F(IniFileTest, AWriteCutOffAtAnyPointLeavesTheFileWholeAndNoTemporary) {
  const QByteArray original = "[S]\r\nK=old\r\n";
  // Static because the hook is a lambda without captures. The child gets its own copy at the fork,
  // so it must be set before that.
  static const char* stopAt = nullptr;
  const struct {
    const char* point;
    bool leftUntilTheNextWrite;
  } cases[] = {{"read", false}, {"written", false}, {"named", true}};
  // Whatever is left besides the settings file and the lock file, which stays after a save, counts
  // as a temporary.
  const auto temporaries = [this] {
    QStringList left = files();
    left.removeAll(QStringLiteral("SET.INI"));
    left.removeAll(QStringLiteral(".SETTINGS.LCK"));
    return left;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.point);
    put(QStringLiteral("SET.INI"), original);
    stopAt = c.point;
    // The write runs in a child so that it can be ended midway for real. The hook is set after the
    // fork, in the child's memory only, so the parent's own write further down runs through.
    const pid_t child = ::fork();
    if (child == 0) {
      ini::setWritePointHook([](const QString&, const char* point) {
        // _exit runs no destructors, so the interrupted write cannot tidy up after itself, and the
        // child does not delete the temporary folder the parent still uses. Status 0 means the
        // chosen point was reached; 1 means the write returned first.
        if (qstrcmp(point, stopAt) == 0) ::_exit(0);
      });
      ini::writeValue(path(QStringLiteral("SET.INI")), QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("new"));
      ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write ended before it was cut off";
    // Both whole versions are accepted; what is ruled out is a mixture or a shortened file.
    EXPECT_TRUE(bytesOf(QStringLiteral("SET.INI")) == original ||
                bytesOf(QStringLiteral("SET.INI")) == QByteArray("[S]\r\nK=new\r\n"));
    EXPECT_EQ(temporaries().size(), c.leftUntilTheNextWrite ? 1 : 0) << temporaries().join(u' ').toStdString();
    // Sets a different key, so this is an ordinary save that also has to clear what the
    // interrupted one left behind.
    ini::writeValue(path(QStringLiteral("SET.INI")), QStringLiteral("S"), QStringLiteral("L"), QStringLiteral("x"));
    EXPECT_EQ(temporaries(), QStringList());
  }
}

// A person's editor, which takes no lock, replaces the file while a write
// holds it, after the write read it: the write reads it again and makes
// its change on the person's, so neither change is lost. A file replaced
// round after round is left as the person left it, and the refusal names it.
TEST_F(IniFileTest, AFileReplacedByHandDuringAWriteKeepsTheHandsChange) {
  // These are static because the hook and the write lambdas capture nothing and reach them
  // directly.
  static QString target;
  static const char* replaceAt = nullptr;
  static int replacements = 0;  // the rounds the person replaces the file in
  static int made = 0;
  ini::setWritePointHook([](const QString& path, const char* point) {
    // A write that starts over passes the same point again, so the hook fires once per round until
    // the wanted number is made. After that it lets the write finish.
    if (qstrcmp(point, replaceAt) != 0 || made == replacements || path != target) return;
    ++made;
    // H carries the number of the round, so the final content tells which replacement survived.
    const QByteArray hand = "[S]\r\nK=old\r\nH=" + QByteArray::number(made) + "\r\n";
    // Written beside the target and renamed over it, so the name suddenly refers to another file,
    // as with editors that save this way. The rename also leaves no .edit file for the listing at
    // the end to find.
    QFile edited(target + QStringLiteral(".edit"));
    ASSERT_TRUE(edited.open(QIODevice::WriteOnly));
    edited.write(hand);
    edited.close();
    ASSERT_EQ(::rename(QFile::encodeName(edited.fileName()).constData(), QFile::encodeName(target).constData()), 0);
  });
  // Clears the hook on an early return from a failed ASSERT too; otherwise it would go on acting
  // in later tests.
  const auto guard = qScopeGuard([] { ini::setWritePointHook(nullptr); });
  target = path(QStringLiteral("SET.INI"));
  const struct {
    const char* name;
    std::function<void()> write;
    QByteArray after;  // the file after one replacement by hand
  } writes[] = {
      {"a key set", [] { ini::writeValue(target, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("new")); },
       "[S]\r\nK=new\r\nH=1\r\n"},
      {"a key removed", [] { ini::removeValue(target, QStringLiteral("S"), QStringLiteral("K")); }, "[S]\r\nH=1\r\n"},
      {"keys rewritten", [] { ini::rewriteKeys(target, {{QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("new")}}); },
       "[S]\r\nK=new\r\nH=1\r\n"},
      {"values decided", [] {
         // The callback receives the current values in the order of the keys asked for and returns
         // what to store. The result must be "old+", so its change may be applied only once, even
         // when the write has to start over.
         ini::updateValues(target, {{QStringLiteral("S"), QStringLiteral("K"), QString()}}, [](const QStringList& now) {
           return QList<ini::Assignment>{{QStringLiteral("S"), QStringLiteral("K"), now[0] + QStringLiteral("+")}};
         });
       },
       "[S]\r\nK=old+\r\nH=1\r\n"},
  };
  // Every kind of write is run against a replacement at every point, once with a single
  // replacement and once with three.
  for (const char* point : {"read", "written", "named"})
    for (const auto& w : writes)
      for (const int rounds : {1, 3}) {
        SCOPED_TRACE(std::string(w.name) + ", replaced by hand at " + point + " in " + std::to_string(rounds) + " rounds");
        put(QStringLiteral("SET.INI"), "[S]\r\nK=old\r\n");
        // The counters are reset before each write, since the hook compares made with replacements
        // to decide whether to step in.
        replaceAt = point;
        replacements = rounds;
        made = 0;
        if (rounds == 1) {
          w.write();
          EXPECT_EQ(bytesOf(QStringLiteral("SET.INI")), w.after);
        } else {
          try {
            w.write();
            ADD_FAILURE() << "written over a file replaced in every round";
          } catch (const Failure& failure) {
            EXPECT_EQ(failure.kind(), Failure::Kind::IoError);
            EXPECT_TRUE(failure.text().contains(target)) << failure.text().toStdString();
          }
          // H=3 shows that the write made three attempts and gave up. A fourth would have met no
          // replacement and succeeded, so raising the number of attempts means raising the 3 in
          // the loop and here.
          EXPECT_EQ(bytesOf(QStringLiteral("SET.INI")), QByteArray("[S]\r\nK=old\r\nH=3\r\n"));
        }
        // After success and refusal alike only the lock file may stay beside the settings.
        EXPECT_EQ(files(), (QStringList{QStringLiteral(".SETTINGS.LCK"), QStringLiteral("SET.INI")}));
      }
}

// Two writers of one file, one held between its read and its write (as on
// a slow share): the other waits for it, and neither change is lost.
TEST_F(IniFileTest, TwoWritersAtOnceKeepBothChanges) {
  put(QStringLiteral("SET.INI"), "[S]\r\nA=1\r\nB=1\r\n");
  // Starts as the id of no thread, so the hook pauses nobody until the first writer has entered
  // its own id.
  static std::atomic<std::thread::id> held;
  static std::atomic_bool read{false};
  ini::setWritePointHook([](const QString&, const char* point) {
    // Only the first writer is held, and only after its read; the second passes through the same
    // hook without a pause.
    if (std::this_thread::get_id() != held.load() || qstrcmp(point, "read") != 0) return;
    // Set before the sleep, so that the main thread starts its write while the first is still
    // held. Both writers are threads of one process, so the waiting has to work within a process;
    // a lock owned by the process as a whole, such as a classic fcntl lock, would not provide
    // that.
    read = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  });
  std::thread first([this] {
    // Must come before the write, or the hook would not recognise this thread and the main thread
    // would wait for the flag forever.
    held = std::this_thread::get_id();
    ini::writeValue(path(QStringLiteral("SET.INI")), QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("2"));
  });
  while (!read) std::this_thread::yield();
  ini::writeValue(path(QStringLiteral("SET.INI")), QStringLiteral("S"), QStringLiteral("B"), QStringLiteral("2"));
  // The first writer may still be running when the second returns, so it is joined before the hook
  // is cleared and the file compared.
  first.join();
  ini::setWritePointHook(nullptr);
  EXPECT_EQ(bytesOf(QStringLiteral("SET.INI")), QByteArray("[S]\r\nA=2\r\nB=2\r\n"));
}

}  // namespace
