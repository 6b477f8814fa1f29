/*
 * Checks that a caller's memo is found from a customer number and a one-letter kind, and survives
 * the trip to disk. Loading and saving share one naming rule, table prefix plus trimmed number, so
 * "        56" with kind Y reads MEMO/ILY-56.TXT. Text in memory breaks lines with \n, the CP949
 * file with \r\n.
 */
#include "callmark/calls/caller_memo.h"
#include "tests/support/program_folder_fixture.h"

#include "foundation/tables/catalogue_open.h"

#include <QDir>

namespace {

class CallerMemoTest : public ProgramFolderTest {
 protected:
  static QString data() { return openerDataFolder(); }
};

TEST_F(CallerMemoTest, EachKindReadsTheMemoFileOfItsTableAndRecordCode) {
  writeFile(data() + QStringLiteral("/MEMO/ILY-56.TXT"), QStringLiteral("구인 메모\r\n둘째 줄"));
  writeFile(data() + QStringLiteral("/MEMO/ILM-56.TXT"), QStringLiteral("구직 메모"));
  writeFile(data() + QStringLiteral("/MEMO/SLC-56.TXT"), QStringLiteral("업체 메모"));
  // Y and P share the ILY file, so both kinds must give the same text.
  EXPECT_EQ(LoadCallerMemo(data(), QStringLiteral("        56"), QStringLiteral("Y")), u"구인 메모\n둘째 줄");
  EXPECT_EQ(LoadCallerMemo(data(), QStringLiteral("        56"), QStringLiteral("P")), u"구인 메모\n둘째 줄");
  EXPECT_EQ(LoadCallerMemo(data(), QStringLiteral("        56"), QStringLiteral("M")), u"구직 메모");
  EXPECT_EQ(LoadCallerMemo(data(), QStringLiteral("56"), QStringLiteral("C")), u"업체 메모");
  // No file exists for 57. QString's == treats null and empty alike, so this accepts either.
  EXPECT_EQ(LoadCallerMemo(data(), QStringLiteral("        57"), QStringLiteral("Y")), QString());
}

TEST_F(CallerMemoTest, SavingCreatesTheMemoFolderAndReplacesTheFile) {
  ASSERT_TRUE(SaveCallerMemo(data(), QStringLiteral("첫 메모"), QStringLiteral("  A0012"), QStringLiteral("M")));
  ASSERT_TRUE(SaveCallerMemo(data(), QStringLiteral("고친 메모\n끝"), QStringLiteral("  A0012"), QStringLiteral("M")));
  // The second save must leave nothing of the first, and ends the last line with \r\n though the
  // text had none.
  EXPECT_EQ(bytesOf(data() + QStringLiteral("/MEMO/ILM-A0012.TXT")), cp949::encode(u"고친 메모\r\n끝\r\n"));
}

// The customer number comes from the shared call log: one that is not a
// record code reaches no file, in the MEMO folder or outside it.
TEST_F(CallerMemoTest, ANumberThatIsNoRecordCodeNamesNoFile) {
  writeFile(data() + QStringLiteral("/SECRET.TXT"), QStringLiteral("비밀"));
  for (const char* number : {"../SECRET", "..", "a/b", "a\\b", "56.TXT", "", "   "}) {
    SCOPED_TRACE(number);
    EXPECT_TRUE(callerMemoPath(data(), QString::fromLatin1(number), QStringLiteral("Y")).isEmpty());
    EXPECT_EQ(LoadCallerMemo(data(), QString::fromLatin1(number), QStringLiteral("Y")), QString());
    EXPECT_FALSE(SaveCallerMemo(data(), QStringLiteral("덮어쓰기"), QString::fromLatin1(number), QStringLiteral("Y")));
  }
  EXPECT_EQ(bytesOf(data() + QStringLiteral("/SECRET.TXT")), cp949::encode(u"비밀"));
  // A refused save must stop before it creates the folder.
  EXPECT_FALSE(QDir(data() + QStringLiteral("/MEMO")).exists());
}

}  // namespace
