/*
 * Checks helpers that pad, cut, copy, split, trim, search and count texts. Widths and positions
 * are in bytes, where an ASCII letter takes one and a Hangul syllable or an emoji takes two, so
 * many cases place a limit in the middle of a character and pin which side gives way. The tests
 * share no state. Most of them loop over a local table of inputs and wanted results, and both
 * sides of a text comparison go through u8.
 */
#include "foundation/routines/text_routines.h"
#include "tests/support/qstring_printing.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A width that ends inside a character leaves that character out and fills the byte with a blank:
// 가나다 cut to 5 keeps 가나 (4 bytes) and adds one blank. A two-byte pad works the same way: A in 4
// leaves 3 bytes, which take one 가 and a blank in front. xCenter puts the same number of blanks on
// both sides, so AB in 7 has 5 to spare, gets 2 and 2, and comes back 6 bytes wide.
TEST(TextRoutines, PadsAndCutsToAByteWidth) {
  struct Case {
    const char* what;
    // The helpers take different arguments, so each row wraps its call in a function that is run
    // by the loop below.
    std::function<QString()> run;
    QString want;
  } cases[] = {
      {"pad left", [] { return xPadLeft(u"7", 3, u'0'); }, QStringLiteral("007")},
      {"cut keeps the left part", [] { return xPadLeft(u"ABCDE", 3, u'0'); }, QStringLiteral("ABC")},
      {"pad code 0 is a blank", [] { return xPadLeft(u"AB", 4, QChar(0)); }, QStringLiteral("  AB")},
      {"pad right", [] { return xPadRight(u"AB", 4, u'*'); }, QStringLiteral("AB**")},
      {"Hangul counts two", [] { return xPadLeft(u"가", 5, u'0'); }, QStringLiteral("000가")},
      {"cut inside Hangul", [] { return xPadLeft(u"가나다", 5); }, QStringLiteral("가나 ")},
      {"cut inside 똠", [] { return xPadRight(u"A똠B", 2); }, QStringLiteral("A ")},
      {"two-byte pad", [] { return xPadLeft(u"A", 4, u'가'); }, QStringLiteral(" 가A")},
      {"center", [] { return xCenter(u"AB", 7); }, QStringLiteral("  AB  ")},
      {"center Hangul", [] { return xCenter(u"가나", 8); }, QStringLiteral("  가나  ")},
      {"center too narrow", [] { return xCenter(u"ABC", 1); }, QStringLiteral("ABC")},
      {"int pad", [] { return xIntToStrPad(42, 5, u'0'); }, QStringLiteral("00042")},
      {"int too wide keeps the left part", [] { return xIntToStrPad(10000, 4); }, QStringLiteral("1000")},
      {"float shortest text", [] { return xFloatToStrPad(0.1 + 0.2, 5); }, QStringLiteral("  0.3")},
      {"float whole", [] { return xFloatToStrPad(1500.0, 6, u'0'); }, QStringLiteral("001500")},
      {"spaces", [] { return xSpaces(3) + u'|' + xSpaces(-1); }, QStringLiteral("   |")},
      {"repeat", [] { return xRepeatStr(u"가b", 3) + xRepeatStr(u"x", 0); }, QStringLiteral("가b가b가b")},
      {"blank leading zeros", [] { return xBlankLeadingZeros(u"007"); }, QStringLiteral("  7")},
      {"keeps the last zero", [] { return xBlankLeadingZeros(u"000"); }, QStringLiteral("  0")},
      {"inner zeros stay", [] { return xBlankLeadingZeros(u"0100"); }, QStringLiteral(" 100")},
  };
  for (const Case& c : cases) EXPECT_EQ(u8(c.run()), u8(c.want)) << c.what;
}

// The minus sign uses up width too: -999 needs four bytes and just fits, while -1000 needs five.
TEST(TextRoutines, TellsWhetherANumberFitsItsWidth) {
  EXPECT_TRUE(xIntFitsWidth(9999, 4));
  EXPECT_FALSE(xIntFitsWidth(10000, 4));
  EXPECT_TRUE(xIntFitsWidth(-999, 4));
  EXPECT_FALSE(xIntFitsWidth(-1000, 4));
  // 2 bytes for 가, 1 for A and 2 for 똠.
  EXPECT_EQ(xByteLen(u"가A똠"), 5);
}

// A copy that starts inside the text is filled with blanks to the count, as AB from 2 for 3 gives
// B and two blanks, but a start beyond the end gives an empty text. A count of 0 means the whole
// text here, and a start of 0 acts like 1.
TEST(TextRoutines, CopiesBytesWithPadding) {
  struct Case {
    QString s;
    // Both are bytes and from counts from 1, so in 가나다 the syllable 나 starts at 3.
    int from, count;
    QString want;
  } cases[] = {
      {QStringLiteral("ABCDEF"), 2, 3, QStringLiteral("BCD")},
      {QStringLiteral("AB"), 2, 3, QStringLiteral("B  ")},
      {QStringLiteral("ABC"), 1, 0, QStringLiteral("ABC")},
      {QStringLiteral("AB"), 5, 2, QString()},
      {QStringLiteral("ABC"), 0, 2, QStringLiteral("AB")},
      {QStringLiteral("가나다"), 3, 2, QStringLiteral("나")},
      // Halves of a character at either end become blanks: the width holds.
      {QStringLiteral("가나다"), 2, 4, QStringLiteral(" 나 ")},
      {QStringLiteral("A똠B"), 2, 2, QStringLiteral("똠")},
      {QStringLiteral("A똠B"), 1, 2, QStringLiteral("A ")},
      {QStringLiteral("A똠B"), 3, 2, QStringLiteral(" B")},
  };
  for (const Case& c : cases)
    EXPECT_EQ(u8(xCopyPad(c.s, c.from, c.count)), u8(c.want)) << u8(c.s) << " " << c.from << " " << c.count;
}

// The head takes up to width bytes counted from from, and the tail takes what follows; text before
// from lands in neither, as AB does in the case that starts at 3. A width of 0 puts the whole text
// in the head. With a width of 1 a leading Hangul syllable does not fit, so the head is empty and
// the tail is the full text: a caller that loops on the tail would make no progress.
TEST(TextRoutines, SplitsWithoutBreakingACharacter) {
  struct Case {
    QString s;
    int from, width;
    QString head, tail;
  } cases[] = {
      // The 16th and 17th bytes are one character: the head stops at 15.
      {QStringLiteral("ABCDEFGHIJKLMNO가나"), 1, 16, QStringLiteral("ABCDEFGHIJKLMNO"),
       QStringLiteral("가나")},
      // 똠 ends on the 16th byte; its second byte is the letter "c".
      {QStringLiteral("ABCDEFGHIJKLMN똠X"), 1, 16, QStringLiteral("ABCDEFGHIJKLMN똠"), QStringLiteral("X")},
      {QStringLiteral("ABCDEFGHIJKLMNO똠X"), 1, 16, QStringLiteral("ABCDEFGHIJKLMNO"), QStringLiteral("똠X")},
      // Line breaks among the first bytes do not use up the width.
      {QStringLiteral("AB\r\nCDEF"), 1, 4, QStringLiteral("AB\r\nCD"), QStringLiteral("EF")},
      {QStringLiteral("ABC\r\nDEF"), 1, 3, QStringLiteral("ABC"), QStringLiteral("\nDEF")},
      {QStringLiteral("ABCDEF"), 3, 2, QStringLiteral("CD"), QStringLiteral("EF")},
      {QStringLiteral("가나다"), 1, 0, QStringLiteral("가나다"), QString()},
      {QStringLiteral("가나"), 1, 1, QString(), QStringLiteral("가나")},
  };
  for (const Case& c : cases) {
    // Both outputs start with old text, so the cases that want an empty head or tail prove that
    // xSplitAt overwrites them.
    QString head = QStringLiteral("stale"), tail = QStringLiteral("stale");
    xSplitAt(c.s, c.from, c.width, head, tail);
    EXPECT_EQ(u8(head), u8(c.head)) << u8(c.s) << " width " << c.width;
    EXPECT_EQ(u8(tail), u8(c.tail)) << u8(c.s) << " width " << c.width;
  }
}

// An emoji is one character two bytes wide: a cut, pad or copy keeps its
// surrogate pair together or leaves it out whole.
TEST(TextRoutines, KeepsCharactersOutsideTheBasicPlaneWhole) {
  struct Case {
    const char* what;
    std::function<QString()> run;
    QString want;
  } cases[] = {
      {"byte length", [] { return QString::number(xByteLen(u"a😀b")); }, QStringLiteral("4")},
      {"cut after the emoji", [] { return xPadRight(u"a😀b", 3); }, QStringLiteral("a😀")},
      {"cut inside the emoji", [] { return xPadRight(u"a😀b", 2); }, QStringLiteral("a ")},
      {"pad", [] { return xPadLeft(u"😀", 4, u'*'); }, QStringLiteral("**😀")},
      {"centre", [] { return xCenter(u"😀", 6); }, QStringLiteral("  😀  ")},
      {"copy the emoji", [] { return xCopyPad(u"a😀b", 2, 2); }, QStringLiteral("😀")},
      {"copy from its second byte", [] { return xCopyPad(u"a😀b", 3, 2); }, QStringLiteral(" b")},
      {"split before it",
       [] {
         // The emoji would occupy bytes 3 and 4, past the width of 3, so the head ends after two
         // bytes. Joining the parts with a bar lets one wanted text check both.
         QString head, tail;
         xSplitAt(u"ab😀cd", 1, 3, head, tail);
         return head + u'|' + tail;
       },
       QStringLiteral("ab|😀cd")},
  };
  for (const Case& c : cases) EXPECT_EQ(u8(c.run()), u8(c.want)) << c.what;
}

TEST(TextRoutines, TestsAndExtractsDigits) {
  // An empty text has no character that fails the test, so it passes; code that goes on to convert
  // the text to a number has to deal with the empty one itself.
  EXPECT_TRUE(xIsDigits(u""));
  EXPECT_TRUE(xIsDigits(u"0123"));
  EXPECT_FALSE(xIsDigits(u"12a"));
  EXPECT_FALSE(xIsDigits(u"１２"));  // full-width digits are not digits

  // A text without digits gives "0" and not an empty text. With keepSign a minus is kept when it
  // stands before the first digit, even after a blank; the one inside 1-2 is dropped.
  struct Case {
    QString s;
    bool keepSign;
    QString want;
  } cases[] = {
      {QStringLiteral("a1b2"), false, QStringLiteral("12")},
      {QStringLiteral("abc"), false, QStringLiteral("0")},
      {QStringLiteral(" -1,234"), true, QStringLiteral("-1234")},
      {QStringLiteral("-12"), false, QStringLiteral("12")},
      {QStringLiteral("1-2"), true, QStringLiteral("12")},
  };
  for (const Case& c : cases) EXPECT_EQ(u8(xDigitsOnly(c.s, c.keepSign)), u8(c.want)) << u8(c.s);
}

TEST(TextRoutines, TellsBlankTexts) {
  EXPECT_TRUE(xIsBlank(u""));
  EXPECT_TRUE(xIsBlank(u" \t\r\n\x01"));
  // Dots are not simply ignored: with four blanks before the first dot the text counts as blank,
  // with two, as in the next line, it does not.
  EXPECT_TRUE(xIsBlank(u"    .  .  "));
  EXPECT_FALSE(xIsBlank(u"  .  .  "));
  EXPECT_FALSE(xIsBlank(u" 가 "));
  EXPECT_EQ(u8(trimSpaceAndControls(u"\x01 a b\t\r\n")), "a b");
  // Just the right end is trimmed here, so the leading blank stays.
  EXPECT_EQ(u8(trimRightSpaceAndControls(u" a \n")), " a");
}

// The search goes on behind each replacement: aaa with a turned into aa gives six letters, where
// scanning the inserted text again would never end. An empty search text leaves the input as it
// is.
TEST(TextRoutines, ReplacesIgnoringAsciiCase) {
  struct Case {
    QString s, find, replacement, want;
  } cases[] = {
      {QStringLiteral("a.Name.NAME"), QStringLiteral(".name"), QStringLiteral("X"), QStringLiteral("aXX")},
      {QStringLiteral("aaa"), QStringLiteral("a"), QStringLiteral("aa"), QStringLiteral("aaaaaa")},
      {QStringLiteral("abc"), QString(), QStringLiteral("X"), QStringLiteral("abc")},
      {QStringLiteral("가나다가"), QStringLiteral("가"), QStringLiteral("마"), QStringLiteral("마나다마")},
      {QStringLiteral("x<Br>y<bR>"), QStringLiteral("<br>"), QStringLiteral("<BR>"),
       QStringLiteral("x<BR>y<BR>")},
  };
  for (const Case& c : cases) EXPECT_EQ(u8(xReplaceAll(c.s, c.find, c.replacement)), u8(c.want)) << u8(c.s);
}

TEST(TextRoutines, CountsListEntriesAndChooses) {
  aString99 list;
  EXPECT_EQ(xCountStrings(list), 0);
  list[0] = QStringLiteral("a");
  list[1] = QStringLiteral(" ");
  // Counting stops at the first empty entry. Index 2 is empty, so this one is not reached and the
  // count is 2; the single blank at index 1 does count as an entry.
  list[3] = QStringLiteral("after the gap");
  EXPECT_EQ(xCountStrings(list), 2);
  // With no empty entry left, the count has to stop at the size of the list.
  list.fill(QStringLiteral("x"));
  EXPECT_EQ(xCountStrings(list), 99);

  // The two choices may differ in type: a QString here beside a plain literal.
  EXPECT_EQ(xIIF(true, QStringLiteral("yes"), "no"), QStringLiteral("yes"));
  EXPECT_EQ(xIIF(false, 1, 2), 2);
  EXPECT_EQ(xMax(-3, 2), 2);
}

}  // namespace
