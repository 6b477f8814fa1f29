/*
 * Pins down the edit mask language and the editing built on it, mostly through tables of cases run
 * by one loop per test. EditMask parses a mask and converts between values and display texts;
 * MaskedText keeps a display text with a selection and applies keys and pastes to it through such
 * a mask. Positions count bytes in CP949, so a Hangul syllable takes two, and the lengths, carets
 * and selections expected here follow from that. Free functions cover number formats and plain
 * text, which need no mask. The editing tests share Step, EditCase and run(), which replays a list
 * of steps and then checks text and selection.
 */
#include "foundation/edit/edit_format.h"
#include "foundation/edit/edit_mask.h"
#include "foundation/edit/masked_text.h"
#include "tests/support/qstring_printing.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(EditMask, ReadsTheMaskLanguage) {
  struct Case {
    // A mask may carry two more parts after semicolons: the first says whether literals stay in
    // the value ("0" leaves them out), the second gives the blank character. Without them literals
    // are kept and the blank is a space. A leading "!" makes the mask right to left.
    QString mask;
    // Counts display positions, not mask characters. "9999년99월" gives 4 + 2 + 2 + 2 = 10, since
    // each Hangul literal takes two.
    int positions;
    bool keepsLiterals;
    QChar blank;
    bool rightToLeft;
  } cases[] = {
      {QStringLiteral("9999.99.99"), 10, true, u' ', false},
      {QStringLiteral("999-99-99999"), 12, true, u' ', false},
      {QStringLiteral("##:##"), 5, true, u' ', false},
      {QStringLiteral("####-####-####-####"), 19, true, u' ', false},
      {QStringLiteral("###-##########"), 14, true, u' ', false},
      {QStringLiteral(">LL<ll"), 4, true, u' ', false},  // directives take no position
      {QStringLiteral("\\99\\\\9"), 4, true, u' ', false},  // "\9" literal, "\\" a literal backslash
      {QStringLiteral("9999년99월"), 10, true, u' ', false},  // a Hangul literal takes two
      {QStringLiteral("99-99;0;_"), 5, false, u'_', false},
      {QStringLiteral("99-99;1;*"), 5, true, u'*', false},
      {QStringLiteral("99;0"), 2, false, u' ', false},
      {QStringLiteral("!999"), 3, true, u' ', true},
      {QStringLiteral("9;"), 2, true, u' ', false},  // too short for a field part
  };
  for (const Case& c : cases) {
    const EditMask mask(c.mask);
    EXPECT_EQ(mask.positionCount(), c.positions) << u8(c.mask);
    EXPECT_EQ(mask.keepsLiterals(), c.keepsLiterals) << u8(c.mask);
    EXPECT_EQ(mask.blank(), c.blank) << u8(c.mask);
    EXPECT_EQ(mask.isRightToLeft(), c.rightToLeft) << u8(c.mask);
  }
  // This mask reads as literal 9, a digit position, literal backslash, a digit position. Position
  // 0 looks like a digit position but is fixed text because of the escape.
  const EditMask escaped(u"\\99\\\\9");
  EXPECT_TRUE(escaped.isLiteral(0));
  EXPECT_EQ(escaped.literalAt(0), u'9');
  EXPECT_FALSE(escaped.isLiteral(1));
  EXPECT_EQ(escaped.literalAt(2), u'\\');
  // The literals of this mask are at 4 and 7. The search begins after the given position, so from
  // 5 it finds 7, and from 7 itself it finds none and returns -1.
  EXPECT_EQ(EditMask(u"9999.99.99").nextLiteral(5), 7);
  EXPECT_EQ(EditMask(u"9999.99.99").nextLiteral(7), -1);
}

TEST(EditMask, AcceptsWhatEachPositionTakes) {
  // An empty optional means refusal, which keeps it apart from a space that is accepted and
  // stored.
  const std::optional<QChar> refused;
  struct Case {
    QString mask;
    int position;
    QChar typed;
    std::optional<QChar> stored;
  } cases[] = {
      {QStringLiteral("9"), 0, u'5', u'5'},
      {QStringLiteral("0"), 0, u'5', u'5'},
      {QStringLiteral("9"), 0, u'a', refused},
      {QStringLiteral("9"), 0, u' ', refused},
      {QStringLiteral("99"), 0, u'가', refused},
      {QStringLiteral("#"), 0, u' ', u' '},
      {QStringLiteral("#"), 0, u'+', u'+'},
      {QStringLiteral("#"), 0, u'-', u'-'},
      {QStringLiteral("#"), 0, u'x', refused},
      {QStringLiteral("L"), 0, u'7', refused},
      {QStringLiteral("A"), 0, u'7', u'7'},
      {QStringLiteral("A"), 0, u'-', refused},
      {QStringLiteral("C"), 0, u'-', u'-'},
      {QStringLiteral("C"), 0, u'\t', refused},
      {QStringLiteral(">L"), 0, u'a', u'A'},
      {QStringLiteral("<C"), 0, u'A', u'a'},
      {QStringLiteral("<>l"), 0, u'a', u'a'},
      {QStringLiteral(">9<a"), 1, u'B', u'b'},
      {QStringLiteral("LL"), 0, u'가', u'가'},
      {QStringLiteral("Cc"), 0, u'가', u'가'},
      {QStringLiteral("L9"), 0, u'가', refused},  // a two-byte letter needs two positions
      {QStringLiteral("CC"), 1, u'가', refused},
      {QStringLiteral("CC"), 0, u'ก', refused},  // not in CP949
      {QStringLiteral("99-99"), 2, u'x', u'-'},
      {QStringLiteral("99"), 2, u'1', refused},
  };
  // accept() returns the character to store, which need not be the one typed: ">L" turns "a" into
  // "A", and a literal position gives its literal, so "x" at position 2 of "99-99" yields "-".
  // Hangul needs two letter positions in a row, so it is refused at position 1 of "CC", where only
  // one is left. A position past the end refuses everything.
  for (const Case& c : cases)
    EXPECT_EQ(EditMask(c.mask).accept(c.position, c.typed), c.stored)
        << u8(c.mask) << " at " << c.position << ": " << u8(QString(c.typed));
}

TEST(EditMask, TurnsValuesIntoDisplayTextsAndBack) {
  struct Case {
    const char* what;
    // The display is what fit() makes of the value, and read is the value taken back from that
    // display. They differ where the mask has its own blank, which reads back as a space, or
    // leaves its literals out of the value.
    QString mask, value, display, read;
  } cases[] = {
      {"a date", QStringLiteral("9999.99.99"), QStringLiteral("2024.01.05"), QStringLiteral("2024.01.05"),
       QStringLiteral("2024.01.05")},
      {"an empty date", QStringLiteral("9999.99.99"), QString(), QStringLiteral("    .  .  "),
       QStringLiteral("    .  .  ")},
      {"short fields are padded", QStringLiteral("9999.99.99"), QStringLiteral("2024.1.5"),
       QStringLiteral("2024.1 .5 "), QStringLiteral("2024.1 .5 ")},
      {"digits without dots fill the year only", QStringLiteral("9999.99.99"), QStringLiteral("20240105"),
       QStringLiteral("2024.  .  "), QStringLiteral("2024.  .  ")},
      {"other separators fare the same", QStringLiteral("9999.99.99"), QStringLiteral("2024-01-05"),
       QStringLiteral("2024.  .  "), QStringLiteral("2024.  .  ")},
      {"business number", QStringLiteral("999-99-99999"), QStringLiteral("123-45-67890"),
       QStringLiteral("123-45-67890"), QStringLiteral("123-45-67890")},
      {"phone", QStringLiteral("###-##########"), QStringLiteral("010-1234-5678"),
       QStringLiteral("010-1234-5678 "), QStringLiteral("010-1234-5678 ")},
      {"time", QStringLiteral("##:##"), QStringLiteral("9:3"), QStringLiteral("9 :3 "), QStringLiteral("9 :3 ")},
      {"Hangul fits by bytes", QStringLiteral("CCCCCC"), QStringLiteral("홍길동"), QStringLiteral("홍길동"),
       QStringLiteral("홍길동")},
      {"a cut never splits Hangul", QStringLiteral("CCC"), QStringLiteral("홍길"), QStringLiteral("홍 "),
       QStringLiteral("홍 ")},
      {"Hangul literal", QStringLiteral("9999년99월"), QStringLiteral("2024년1월"),
       QStringLiteral("2024년1 월"), QStringLiteral("2024년1 월")},
      {"own blank", QStringLiteral("99-99;1;_"), QStringLiteral("1-2"), QStringLiteral("1_-2_"),
       QStringLiteral("1 -2 ")},
      {"literals left out of the value", QStringLiteral("99-99;0;_"), QStringLiteral("123"),
       QStringLiteral("12-3_"), QStringLiteral("123")},
      {"right to left", QStringLiteral("!999-99"), QStringLiteral("12345-6"), QStringLiteral("345- 6"),
       QStringLiteral("345- 6")},
  };
  for (const Case& c : cases) {
    const EditMask mask(c.mask);
    // fit() lines the value up by its literals. In "2024.1.5" each dot ends a field, so the short
    // ones are padded to "2024.1 .5 ". "20240105" has no dots, so the year field takes four digits
    // and the rest is dropped. In a right-to-left mask the fields keep their ends: "12345-6" in
    // "!999-99" becomes "345- 6".
    const QString display = mask.fit(c.value);
    EXPECT_EQ(u8(display), u8(c.display)) << c.what;
    EXPECT_EQ(u8(mask.read(display)), u8(c.read)) << c.what;
  }
}

TEST(EditMask, FormatsRawValues) {
  struct Case {
    QString mask, raw, display;
  } cases[] = {
      {QStringLiteral("9999.99.99"), QStringLiteral("20240105"), QStringLiteral("2024.01.05")},
      {QStringLiteral("9999.99.99"), QString(), QStringLiteral("    .  .  ")},
      {QStringLiteral("999-999"), QStringLiteral("1234567"), QStringLiteral("123-456")},  // the end is lost
      {QStringLiteral("!9999"), QStringLiteral("12"), QStringLiteral("  12")},
      {QStringLiteral("!99-99"), QStringLiteral("12345"), QStringLiteral("23-45")},
      {QStringLiteral("9999년99월"), QStringLiteral("202401"), QStringLiteral("2024년01월")},
      {QStringLiteral("C-CC"), QStringLiteral("가"), QStringLiteral(" -가")},  // Hangul goes past the literal
  };
  // Unlike fit(), format() takes a raw value without literals and spreads it over the input
  // positions, so "20240105" fills the whole date. What does not fit is lost at the end, or at the
  // start for "!": "12345" in "!99-99" gives "23-45". In "C-CC" a syllable cannot use the single
  // position before the dash, so that one stays blank.
  for (const Case& c : cases)
    EXPECT_EQ(u8(EditMask(c.mask).format(c.raw, u' ')), u8(c.display)) << u8(c.mask) << " " << u8(c.raw);
  // strip() undoes format(): literals go, and so do the blanks on the padded side. That is the end
  // normally and the start for "!", so "_1_" keeps its last blank, returned as a space.
  EXPECT_EQ(u8(EditMask(u"###-###").strip(u"123-45 ")), "12345");
  EXPECT_EQ(u8(EditMask(u"!999;1;_").strip(u"_1_")), "1 ");
}

TEST(EditMask, FindsUnfilledRequiredPositions) {
  struct Case {
    QString mask, display;
    // The first required position still blank, counted with the literals, or -1. "12-3 " gives 4
    // because the dash holds position 2.
    int unfilled;
  } cases[] = {
      {QStringLiteral("0000"), QStringLiteral("12  "), 2},
      {QStringLiteral("0000"), QStringLiteral("1234"), -1},
      {QStringLiteral("9999"), QStringLiteral("    "), -1},
      {QStringLiteral("00-00"), QStringLiteral("12-3 "), 4},
      {QStringLiteral("CC"), QStringLiteral("  "), 0},  // the blank is a space
      {QStringLiteral("CC;1;_"), QStringLiteral("  "), -1},  // a space is a character at "C"
      {QStringLiteral("00;1;_"), QStringLiteral("1 "), 1},
      {QStringLiteral("LL"), QStringLiteral("가"), -1},
      {QStringLiteral("00;1;_"), QStringLiteral("1_"), 1},
      {QStringLiteral("0000"), QString(), -1},
  };
  // "0", "L" and "C" demand input, while "9" may stay blank. Whether a space counts as filled
  // depends on the mask's blank: with "_" as the blank, a space satisfies "C" but still not "0",
  // which needs a digit. An empty display reports nothing unfilled.
  for (const Case& c : cases)
    EXPECT_EQ(EditMask(c.mask).firstUnfilled(c.display), c.unfilled) << u8(c.mask) << " " << u8(c.display);
}

TEST(EditMask, TellsWhichDisplayTextsItHolds) {
  struct Case {
    QString mask, display;
    bool held;
  } cases[] = {
      {QStringLiteral("9999.99.99"), QStringLiteral("2024.01.05"), true},
      {QStringLiteral("9999.99.99"), QStringLiteral("2024.1 .  "), true},
      {QStringLiteral("9999.99.99"), QStringLiteral("2024.01.0x"), false},
      {QStringLiteral("9999.99.99"), QStringLiteral("2024-01-05"), false},
      {QStringLiteral("9999.99.99"), QStringLiteral("2024.01.0"), false},
      {QStringLiteral("9999.99.99"), QStringLiteral("2024.01.055"), false},
      {QStringLiteral(">LL"), QStringLiteral("ab"), false},
      {QStringLiteral(">LL"), QStringLiteral("AB"), true},
      {QStringLiteral("LL"), QStringLiteral("가"), true},
      {QStringLiteral("L9"), QStringLiteral("가"), false},
  };
  // holds() only checks and converts nothing, so "ab" fails for ">LL", where the stored text would
  // be "AB". The length must match exactly and the literals must be in place, but unfilled
  // positions are allowed, as in "2024.1 .  ".
  for (const Case& c : cases)
    EXPECT_EQ(EditMask(c.mask).holds(c.display), c.held) << u8(c.mask) << " " << u8(c.display);
}

// The masks whose edits hold dates or months, which the frame checks.
TEST(EditMask, KnowsDateMasks) {
  // A date is four digit positions, then two, then optionally two more. The kind of digit
  // position, the separator, "!" and the blank character make no difference.
  for (const char* mask : {"9999.99.99", "####.##.##", "!9999.99.99;1; ", "0000-00-00", "9999.99"})
    EXPECT_TRUE(EditMask(QString::fromLatin1(mask)).isDate()) << mask;
  // "9999.99.99;0" has the right groups but fails because its value would lack the separators. The
  // others have wrong group sizes, or letters where the year belongs.
  for (const char* mask : {"999-99-99999", "99:99", "9999.99.99;0", "999999.99", "9999.999", "LLLL.99.99", ""})
    EXPECT_FALSE(EditMask(QString::fromLatin1(mask)).isDate()) << mask;
}

TEST(EditByteLayout, MapsCharactersToBytePositions) {
  // The bytes lie as A at 0, 가 at 1 and 2, B at 3. So character 2 begins at byte 3, both bytes of
  // 가 map back to character 1, and a position past the end gives the text's length, 3.
  const QString text = QStringLiteral("A가B");
  EXPECT_EQ(toBytePositions(text).size(), 4);
  EXPECT_EQ(fromBytePositions(toBytePositions(text)), text);
  EXPECT_EQ(bytePosition(text, 2), 3);
  EXPECT_EQ(charIndex(text, 1), 1);
  EXPECT_EQ(charIndex(text, 2), 1);  // the second byte of 가
  EXPECT_EQ(charIndex(text, 3), 2);
  EXPECT_EQ(charIndex(text, 9), 3);
}

TEST(EditFormat, FormatsNumbersAndChecksPlainAndNumberInput) {
  EXPECT_EQ(editModeOf(u""), EditMode::Plain);
  EXPECT_EQ(editModeOf(u"9999.99.99"), EditMode::Mask);
  EXPECT_EQ(editModeOf(u"999,999"), EditMode::Number);
  // Commas make a number format only when they separate groups of three, so "99,99" is a mask with
  // a literal comma.
  EXPECT_EQ(editModeOf(u"99,99"), EditMode::Mask);

  struct Number {
    QString format, value, display;
  } numbers[] = {
      {QStringLiteral("999,999,999"), QStringLiteral("7654321"), QStringLiteral("  7,654,321")},
      {QStringLiteral("999,999,999"), QStringLiteral("-4321"), QStringLiteral("     -4,321")},
      {QStringLiteral("999,999,999"), QString(), QStringLiteral("           ")},
      {QStringLiteral("999,999,999"), QStringLiteral("4,321"), QStringLiteral("      4,321")},
      {QStringLiteral("999,999,999"), QStringLiteral("98765432101"), QStringLiteral("98,765,432,101")},
      {QStringLiteral("9,999,999,999"), QStringLiteral("-1999999998"), QStringLiteral("-1,999,999,998")},
      {QStringLiteral("9,999"), QStringLiteral(" - "), QStringLiteral("    -")},
  };
  // The value loses its own commas, is grouped again and is aligned right to the width of the
  // format: "4,321" takes 5 of 11 places and gets 6 spaces in front. A number too long for the
  // format is shown in full, never cut. A lone minus survives, so a negative number can be begun.
  for (const Number& c : numbers)
    EXPECT_EQ(u8(formatNumberText(c.value, c.format)), u8(c.display)) << u8(c.format) << " " << u8(c.value);

  struct Input {
    QString text;
    // Counted in bytes, with 0 for no limit: "가나" is 4 bytes and just fits 4, while "가나다" is 6 and
    // exceeds 5.
    int maxLength;
    bool plain, number;  // number against "999,999"
  } inputs[] = {
      {QStringLiteral("123,456"), 0, true, true},
      {QStringLiteral("  -12"), 0, true, true},
      {QStringLiteral("1234567"), 0, true, false},  // more digits than the format keeps
      {QStringLiteral("12a"), 0, true, false},
      {QStringLiteral("1-2"), 0, true, false},
      {QStringLiteral("1.5"), 0, true, false},
      {QStringLiteral("가나"), 4, true, false},
      {QStringLiteral("가나다"), 5, false, false},  // six bytes
      {QStringLiteral("a\tb"), 0, false, false},
      {QStringLiteral("ก"), 0, false, false},
  };
  for (const Input& c : inputs) {
    EXPECT_EQ(acceptsPlainText(c.text, c.maxLength), c.plain) << u8(c.text);
    // Number input must be an optional minus in front of the digits, and no more digits than the
    // format has. "1234567" has seven against the six of "999,999", though as plain text it
    // passes.
    EXPECT_EQ(acceptsNumberText(c.text, u"999,999", c.maxLength), c.number) << u8(c.text);
  }
}

// --- Editing ---------------------------------------------------------------------

struct Step {
  // The Shift kinds extend the selection where the plain ones move the caret. Select sets a range
  // directly, as a test's starting point.
  enum Kind { Type, Paste, Left, Right, ShiftLeft, ShiftRight, Home, End, ShiftHome, ShiftEnd, Delete, Backspace, Select };
  Kind kind;
  QString text = {};
  bool accepted = true;  // for Type and Paste
  int from = 0, to = 0;  // for Select
};

// Passing false for accepted states that the text must be refused, which run() checks against the
// return value.
Step type(const QString& text, bool accepted = true) { return {Step::Type, text, accepted}; }
Step paste(const QString& text, bool accepted = true) { return {Step::Paste, text, accepted}; }
Step key(Step::Kind kind) { return {kind}; }
Step select(int from, int to) { return {Step::Select, {}, true, from, to}; }

struct EditCase {
  const char* what;
  QString mask, value;
  QList<Step> steps;
  QString display;
  // A range of byte positions whose end is excluded. A caret standing on a character shows as a
  // selection of that character, so 0, 1 is the caret on the first position and 2, 4 the caret on
  // a syllable. At the end of the text both are equal, as in 10, 10.
  int selectionStart, selectionEnd;
};

// Replays one case on a fresh MaskedText. Text and selection are compared only after the last
// step; on the way only the results of typing and pasting are checked.
void run(const EditCase& c) {
  const EditMask mask(c.mask);
  MaskedText text(mask, mask.fit(c.value));
  // Starts on the first position that takes input, which is 1 and not 0 when the mask opens with a
  // literal such as "(".
  text.placeCaret(text.nextEditPosition(0));
  for (const Step& step : c.steps) {
    switch (step.kind) {
      case Step::Type: EXPECT_EQ(text.type(step.text), step.accepted) << c.what << ": " << u8(step.text); break;
      case Step::Paste: EXPECT_EQ(text.paste(step.text), step.accepted) << c.what << ": " << u8(step.text); break;
      case Step::Left: text.moveLeft(false); break;
      case Step::Right: text.moveRight(false); break;
      case Step::ShiftLeft: text.moveLeft(true); break;
      case Step::ShiftRight: text.moveRight(true); break;
      case Step::Home: text.moveHome(false); break;
      case Step::End: text.moveEnd(false); break;
      case Step::ShiftHome: text.moveHome(true); break;
      case Step::ShiftEnd: text.moveEnd(true); break;
      case Step::Delete: text.erase(); break;
      case Step::Backspace: text.backspace(); break;
      case Step::Select: text.setSelection(step.from, step.to); break;
    }
  }
  EXPECT_EQ(u8(text.display()), u8(c.display)) << c.what;
  EXPECT_EQ(text.selectionStart(), c.selectionStart) << c.what;
  EXPECT_EQ(text.selectionEnd(), c.selectionEnd) << c.what;
}

// Ten positions with dots at 4 and 7, so input goes to 0-3, 5-6 and 8-9. The expected carets below
// follow from this.
const QString kDate = QStringLiteral("9999.99.99");
const QString kSomeDay = QStringLiteral("2024.01.05");

TEST(MaskedText, TypesOverTheCaretAndSkipsLiterals) {
  // Typing replaces and never shifts. "9:" in "##:##" puts 9 at 0, and the colon then jumps to 3,
  // past its own literal. Refused text changes nothing: "123" in "99" leaves both positions blank.
  // A syllable must not cut another in half, so 나 at 0 of "A가" is refused because it would cover
  // only the first byte of 가. A single letter over a syllable is allowed and blanks the second
  // byte.
  const EditCase cases[] = {
      {"time", QStringLiteral("##:##"), {}, {type(QStringLiteral("0930"))}, QStringLiteral("09:30"), 5, 5},
      {"a separator typed jumps past it", QStringLiteral("##:##"), {}, {type(QStringLiteral("9:"))},
       QStringLiteral("9 :  "), 3, 4},
      {"a letter in a digit field", QStringLiteral("999-999"), {}, {type(QStringLiteral("a"), false)},
       QStringLiteral("   -   "), 0, 1},
      {"date", kDate, {}, {type(QStringLiteral("20240105"))}, kSomeDay, 10, 10},
      {"month", QStringLiteral("9999.99"), {}, {type(QStringLiteral("202401"))}, QStringLiteral("2024.01"), 7, 7},
      {"business number", QStringLiteral("999-99-99999"), {}, {type(QStringLiteral("1234567890"))},
       QStringLiteral("123-45-67890"), 12, 12},
      {"card", QStringLiteral("####-####-####-####"), {}, {type(QStringLiteral("12345678"))},
       QStringLiteral("1234-5678-    -    "), 10, 11},
      {"typing overwrites", kDate, kSomeDay, {key(Step::Right), type(QStringLiteral("1"))},
       QStringLiteral("2124.01.05"), 2, 3},
      {"a wide selection is blanked first", kDate, kSomeDay, {select(0, 10), type(QStringLiteral("1"))},
       QStringLiteral("1   .  .  "), 1, 2},
      {"a refused key leaves the selection's text", kDate, kSomeDay, {select(0, 10), type(QStringLiteral("x"), false)},
       kSomeDay, 0, 10},
      {"past the end", QStringLiteral("99"), {}, {type(QStringLiteral("123"), false)}, QStringLiteral("  "), 0, 1},
      {"Hangul into digits", QStringLiteral("9999"), {}, {type(QStringLiteral("가"), false)}, QStringLiteral("    "),
       0, 1},
      {"Hangul takes two positions", QStringLiteral("CCCCCC"), {}, {type(QStringLiteral("홍길동"))},
       QStringLiteral("홍길동"), 6, 6},
      {"Hangul does not fit one position", QStringLiteral("CCCCC"), {},
       {type(QStringLiteral("홍길")), type(QStringLiteral("동"), false)}, QStringLiteral("홍길 "), 4, 5},
      {"Hangul would split the next one", QStringLiteral("CCCC"), QStringLiteral("A가"),
       {type(QStringLiteral("나"), false)}, QStringLiteral("A가 "), 0, 1},
      {"a letter over Hangul blanks its second byte", QStringLiteral("CCCC"), QStringLiteral("가나"),
       {type(QStringLiteral("x"))}, QStringLiteral("x 나"), 1, 2},
      {"Hangul over Hangul", QStringLiteral("CCCC"), QStringLiteral("가나"), {type(QStringLiteral("다"))},
       QStringLiteral("다나"), 2, 4},
      {"case directive", QStringLiteral(">LL"), {}, {type(QStringLiteral("ab"))}, QStringLiteral("AB"), 2, 2},
  };
  for (const EditCase& c : cases) run(c);
}

TEST(MaskedText, MovesTheCaretByEditPositions) {
  // Begins with a literal, so Home has to land on position 1.
  const QString phone = QStringLiteral("(999)999-9999");
  // Four steps right from 0 pass 1, 2 and 3 and land on 5, over the dot at 4. Shift keeps the far
  // edge of the caret's character: Shift+Left from 3-4 gives 2-4, and Shift+Home from 5-6 gives
  // 0-6. A range set inside syllables moves both ends back to a character start, so 1-3 over "가나"
  // becomes 0-2.
  const EditCase cases[] = {
      {"right skips the literal", kDate, kSomeDay, {key(Step::Right), key(Step::Right), key(Step::Right), key(Step::Right)},
       kSomeDay, 5, 6},
      {"left skips it back", kDate, kSomeDay, {select(5, 6), key(Step::Left)}, kSomeDay, 3, 4},
      {"left stops at the first", kDate, kSomeDay, {key(Step::Left)}, kSomeDay, 0, 1},
      {"home passes a leading literal", phone, {}, {key(Step::End), key(Step::Home)}, QStringLiteral("(   )   -    "),
       1, 2},
      {"end", kDate, kSomeDay, {key(Step::End)}, kSomeDay, 10, 10},
      {"left from the end", kDate, kSomeDay, {key(Step::End), key(Step::Left)}, kSomeDay, 9, 10},
      {"right over Hangul", QStringLiteral("CCCC"), QStringLiteral("가나"), {key(Step::Right)},
       QStringLiteral("가나"), 2, 4},
      {"shift right", kDate, kSomeDay, {key(Step::ShiftRight)}, kSomeDay, 0, 2},
      {"shift left", kDate, kSomeDay, {select(3, 4), key(Step::ShiftLeft)}, kSomeDay, 2, 4},
      {"shift home", kDate, kSomeDay, {select(5, 6), key(Step::ShiftHome)}, kSomeDay, 0, 6},
      {"shift end", kDate, kSomeDay, {select(5, 6), key(Step::ShiftEnd)}, kSomeDay, 5, 10},
      {"a selection on a second byte starts at its character", QStringLiteral("CCCC"), QStringLiteral("가나"),
       {select(1, 3)}, QStringLiteral("가나"), 0, 2},
  };
  for (const EditCase& c : cases) run(c);
}

TEST(MaskedText, DeletesWithoutShifting) {
  // Erased positions turn blank and the rest stays in place: deleting 2-7 clears 2, 3, 5 and 6 but
  // keeps the dot at 4. Backspace clears the character before the caret, unless more than one
  // character is selected; then it clears the selection. One selected syllable still counts as a
  // caret although it spans two positions, so Backspace on 나 at 2-4 erases 가.
  const EditCase cases[] = {
      {"delete at the caret", kDate, kSomeDay, {key(Step::Delete)}, QStringLiteral(" 024.01.05"), 0, 1},
      {"delete a selection keeps literals", kDate, kSomeDay, {select(2, 7), key(Step::Delete)},
       QStringLiteral("20  .  .05"), 2, 3},
      {"delete at the end", kDate, kSomeDay, {key(Step::End), key(Step::Delete)}, kSomeDay, 10, 10},
      {"backspace steps back over the literal", kDate, kSomeDay, {select(5, 6), key(Step::Backspace)},
       QStringLiteral("202 .01.05"), 3, 4},
      {"backspace at the first position", kDate, kSomeDay, {key(Step::Backspace)}, kSomeDay, 0, 1},
      {"backspace on a selection", kDate, kSomeDay, {select(0, 4), key(Step::Backspace)},
       QStringLiteral("    .01.05"), 0, 1},
      {"backspace over Hangul", QStringLiteral("CCCC"), QStringLiteral("가나"), {select(2, 4), key(Step::Backspace)},
       QStringLiteral("  나"), 0, 1},
  };
  for (const EditCase& c : cases) run(c);
}

TEST(MaskedText, PastesWholeOrNotAtAll) {
  // "#" also takes a minus, so the second dash of a mobile number is stored as input in the ten
  // positions after the literal. "1234-5678" fills nine of them and leaves the caret on the last.
  const QString phone = QStringLiteral("###-##########");
  // A paste is tried as a whole, so one bad character or one too many leaves text and selection
  // alone: "01051" from position 5 has five digits for four places. Literals may be present or
  // missing, but a wrong separator is refused. A trailing line break is ignored, and spaces leave
  // their positions blank. Only the mask is checked, not the calendar, so "2024.13.45" is
  // accepted.
  const EditCase cases[] = {
      {"digits take the literals in", kDate, {}, {paste(QStringLiteral("20240105"))}, kSomeDay, 10, 10},
      {"a date with its dots", kDate, {}, {paste(kSomeDay)}, kSomeDay, 10, 10},
      {"any digit at a digit position", kDate, {}, {paste(QStringLiteral("2024.13.45"))},
       QStringLiteral("2024.13.45"), 10, 10},
      {"other separators are refused", kDate, {}, {paste(QStringLiteral("2024-01-05"), false)},
       QStringLiteral("    .  .  "), 0, 1},
      {"longer than the field", kDate, {}, {paste(QStringLiteral("202401051"), false)}, QStringLiteral("    .  .  "),
       0, 1},
      {"from the caret on", kDate, {}, {select(5, 6), paste(QStringLiteral("0105"))}, QStringLiteral("    .01.05"),
       10, 10},
      {"longer than the rest of the field", kDate, kSomeDay, {select(5, 6), paste(QStringLiteral("01051"), false)},
       kSomeDay, 5, 6},
      {"a line break at the end", kDate, {}, {paste(QStringLiteral("2024.01.05\r\n"))}, kSomeDay, 10, 10},
      {"blanks stay unfilled", kDate, kSomeDay, {select(0, 10), paste(QStringLiteral("2024.1 .  "))},
       QStringLiteral("2024.1 .  "), 10, 10},
      {"a selection is replaced", kDate, kSomeDay, {select(0, 10), paste(QStringLiteral("1999"))},
       QStringLiteral("1999.  .  "), 5, 6},
      {"mobile number", phone, {}, {paste(QStringLiteral("010-1234-5678"))}, QStringLiteral("010-1234-5678 "), 13, 14},
      {"Hangul", QStringLiteral("LLLL"), {}, {paste(QStringLiteral("가나"))}, QStringLiteral("가나"), 4, 4},
      {"Hangul into one letter position", QStringLiteral("L9"), {}, {paste(QStringLiteral("가"), false)},
       QStringLiteral("  "), 0, 1},
      {"not in CP949", QStringLiteral("CCCC"), {}, {paste(QStringLiteral("aก"), false)}, QStringLiteral("    "), 0, 1},
  };
  for (const EditCase& c : cases) run(c);
}

}  // namespace
