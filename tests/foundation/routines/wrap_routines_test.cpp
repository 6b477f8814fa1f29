/*
 * Checks how memo lines are joined into one text and how long texts are broken into lines, either
 * by byte width or at <br> markers. Lines in the wrapped results are parted by a carriage return
 * and a line feed.
 */
#include "foundation/routines/wrap_routines.h"
#include "tests/support/qstring_printing.h"

#include <gtest/gtest.h>

namespace {

TEST(WrapRoutines, TakesTextsOfControls) {
  // A text that starts with blanks comes back starting with a dot, without its trailing blanks.
  // The tab in the next line does not count as a blank and stays.
  EXPECT_EQ(u8(xMessageText(u"  hello  ")), ". hello");
  EXPECT_EQ(u8(xMessageText(u"abc\t ")), "abc\t");
  EXPECT_EQ(u8(xMessageText(u"   ")), "");

  const QStringList lines = {QStringLiteral(" a "), QString(), QStringLiteral("  "), QStringLiteral("b\t")};
  // Width 0 joins the trimmed lines with commas and skips blank ones. Otherwise each line is
  // filled to a multiple of the width: at 4, the 6 bytes of 가나다 become 8.
  EXPECT_EQ(u8(xMemoToText(lines, 0)), "a,b");
  const QStringList memo = {QStringLiteral("ab"), QString(), QStringLiteral("가나다"), QStringLiteral("abcd"),
                            QStringLiteral("  ")};
  EXPECT_EQ(u8(xMemoToText(memo, 4)), u8(QStringLiteral("ab  \n가나다  \nabcd")));
  // The trimmed lines are joined without a separator to abcd before the wrap at 3.
  EXPECT_EQ(u8(xMemoWrap({QStringLiteral(" ab "), QStringLiteral("cd")}, 3)), "abc\r\nd");
}

struct WrapRoutinesCase {
  QString s;
  int width;
  QString want;
};

// A last line that is exactly full still gets its line break, and blanks left over after it are
// dropped. Width 0 gives an empty text.
TEST(WrapRoutines, WrapsByBytes) {
  const WrapRoutinesCase cases[] = {
      {QStringLiteral("ABCDEFG"), 3, QStringLiteral("ABC\r\nDEF\r\nG")},
      {QStringLiteral("ABCDEF"), 3, QStringLiteral("ABC\r\nDEF\r\n")},
      {QStringLiteral("ABC   "), 3, QStringLiteral("ABC\r\n")},
      {QStringLiteral("AB가나"), 3, QStringLiteral("AB\r\n가\r\n나")},
      {QStringLiteral("AB똠CD"), 3, QStringLiteral("AB\r\n똠C\r\nD")},
      // A width too narrow for a character still moves on, one character a line.
      {QStringLiteral("가나"), 1, QStringLiteral("가\r\n나\r\n")},
      {QStringLiteral("ABC"), 0, QString()},
      // An emoji is one character two bytes wide, never parted.
      {QStringLiteral("a😀b"), 2, QStringLiteral("a\r\n😀\r\nb")},
      {QStringLiteral("😀😀"), 1, QStringLiteral("😀\r\n😀\r\n")},
  };
  for (const WrapRoutinesCase& c : cases)
    EXPECT_EQ(u8(xWrapBytes(c.s, c.width)), u8(c.want)) << u8(c.s) << " " << c.width;
}

// Text before a marker is cut to the width and its rest is lost, while the text after the last
// marker stays whole, however long. At width 0 nothing is cut and the marker is kept, in capitals.
TEST(WrapRoutines, WrapsAtBreakMarkers) {
  const WrapRoutinesCase cases[] = {
      {QStringLiteral("one<br>two<BR>three"), 10, QStringLiteral("one\r\ntwo\r\nthree")},
      {QStringLiteral("ABCDEFGH<Br>tail text long"), 5, QStringLiteral("ABCDE\r\ntail text long")},
      {QStringLiteral("가나다라<br>x"), 5, QStringLiteral("가나\r\nx")},
      {QStringLiteral("ABCDEFGHIJKLMN똠Z<br>"), 16, QStringLiteral("ABCDEFGHIJKLMN똠\r\n")},
      {QStringLiteral("a<br>b"), 0, QStringLiteral("a<BR>b")},
      {QStringLiteral("ab😀cd<br>x"), 3, QStringLiteral("ab\r\nx")},
  };
  for (const WrapRoutinesCase& c : cases)
    EXPECT_EQ(u8(xWrapBreaks(c.s, c.width)), u8(c.want)) << u8(c.s) << " " << c.width;
}

TEST(WrapRoutines, ChoosesTheWrapByMarkers) {
  EXPECT_EQ(u8(xWrapText(u"ab<br>cd", 10)), "ab\r\ncd");
  EXPECT_EQ(u8(xWrapText(u"abcdef", 4)), "abcd\r\nef");
}

}  // namespace
