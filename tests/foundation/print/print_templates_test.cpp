/*
 * Tests the two steps that turn a template file into printed lines. xLoadPrintForm reads the file
 * into a list of fixed size, moves its cut markers down and reports what it could not use;
 * xFillTemplate then puts values in place of the tokens of a single line while keeping the
 * columns. Widths are counted in CP949 bytes, so a Hangul letter takes two columns.
 */
#include "foundation/print/print_templates.h"

#include <gtest/gtest.h>

#include "tests/support/program_folder_fixture.h"
#include "foundation/widgets/message_boxes.h"

namespace {

// --- Filling ------------------------------------------------------------------

struct FillCase {
  const char* name;
  QString line;
  // Applied in list order, each on the result of the one before.
  TemplateEntries entries;
  // When set, blanks are written over the span instead of the value.
  bool blank;
  QString expected;
};

TemplateEntries one(const char* token, const QString& value) {
  return {{QString::fromUtf8(token), value, {}}};
}

TEST(FillTemplate, KeepsTheColumnsOfTheTemplate) {
  // A value uses its token's width first and then the blanks behind it. In the first case the
  // token and its blanks span 11 columns; the 8-byte value leaves 3 blanks, and X stays in place.
  // Only when the blanks run out does the line grow. A shorter value is padded: the 2 bytes of one
  // Hangul letter over a 5-byte token leave 3 blanks. .SUM10 is listed ahead of .SUM1 because the
  // shorter token also matches the start of the longer one.
  const QList<FillCase> cases = {
      {"value takes the blanks after its token", QStringLiteral(".NAME      X"),
       one(".NAME", QStringLiteral("ABCDEFGH")), false, QStringLiteral("ABCDEFGH   X")},
      {"too few blanks: the line grows", QStringLiteral(".NAMEx"), one(".NAME", QStringLiteral("ABCDEFGH")),
       false, QStringLiteral("ABCDEFGHx")},
      {"short value is padded to the token", QStringLiteral("[.NAME]"), one(".NAME", QStringLiteral("AB")),
       false, QStringLiteral("[AB   ]")},
      {"token found in any letter case", QStringLiteral("[.name|.Name]"), one(".NAME", QStringLiteral("AB")),
       false, QStringLiteral("[AB   |AB   ]")},
      {"widths count CP949 bytes", QStringLiteral(".NM    |"), one(".NM", QStringLiteral("홍길동")), false,
       QStringLiteral("홍길동 |")},
      {"Hangul value shorter than its token", QStringLiteral(".NAME|"), one(".NAME", QStringLiteral("김")),
       false, QStringLiteral("김   |")},
      {"blank flag blanks the span the value would take", QStringLiteral(".NAME      X"),
       one(".NAME", QStringLiteral("ABCDEFGH")), true, QStringLiteral("           X")},
      {"blank flag on a short value blanks the token", QStringLiteral("[.PG]"),
       one(".PG", QStringLiteral("1")), true, QStringLiteral("[   ]")},
      {"a value holding its token is not expanded again", QStringLiteral("a.PG  |"),
       one(".PG", QStringLiteral("x.PGx")), false, QStringLiteral("ax.PGx|")},
      {"later entries see the earlier results",
       QStringLiteral(".A|"),
       {{QStringLiteral(".A"), QStringLiteral(".B"), {}}, {QStringLiteral(".B"), QStringLiteral("x"), {}}},
       false,
       QStringLiteral("x |")},
      {"longer token listed first wins",
       QStringLiteral(".SUM10 .SUM1"),
       {{QStringLiteral(".SUM10"), QStringLiteral("10"), {}},
        {QStringLiteral(".SUM1"), QStringLiteral("1"), {}}},
       false,
       QStringLiteral("10     1    ")},
      {"an empty token changes nothing", QStringLiteral("a b"), one("", QStringLiteral("zz")), false,
       QStringLiteral("a b")},
  };
  // The case name is printed on failure, since all cases share this one line.
  for (const FillCase& c : cases) EXPECT_EQ(xFillTemplate(c.line, c.entries, c.blank), c.expected) << c.name;
}

// --- Loading ------------------------------------------------------------------

class LoadPrintForm : public ProgramFolderTest {
 protected:
  QString sysFile(const QString& name) const { return home() + QStringLiteral("DATA/sys/") + name; }

  // Writes the lines joined by CRLF.
  QString writeTemplate(const QString& name, const QStringList& lines) const {
    const QString path = sysFile(name);
    // The last line also ends in CRLF.
    writeFile(path, lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    return path;
  }

  // Captures the message boxes, so a test can check both that one appeared and that none did.
  ScriptedMessageBoxes m_boxes;
};

TEST_F(LoadPrintForm, ShortTemplateLeavesTheRestEmpty) {
  const QString path = writeTemplate(QStringLiteral("SLPRT#05.TXT"),
                                     {QStringLiteral("제목 .TITLE"), QStringLiteral("b"), QStringLiteral("c"),
                                      QStringLiteral("d"), QStringLiteral("e")});
  QStringList lines;
  // The last argument is the highest index, not a count: 9 gives ten lines, and those beyond the
  // template's five are empty.
  ASSERT_TRUE(xLoadPrintForm(path, lines, 9));
  ASSERT_EQ(lines.size(), 10);
  EXPECT_EQ(lines[0], QStringLiteral("제목 .TITLE"));
  EXPECT_EQ(lines[4], QStringLiteral("e"));
  for (int i = 5; i <= 9; ++i) EXPECT_TRUE(lines[i].isEmpty()) << i;
  EXPECT_TRUE(m_boxes.shown().isEmpty());
}

TEST_F(LoadPrintForm, MovesCutMarkersDownTheTemplate) {
  QStringList text(12, QStringLiteral("x"));
  // .FCUT moves five lines down, so index 1 reaches 6. The .WCUT at index 2 moves four and lands
  // on the same line, hence the two markers there in that order.
  text[1] = QStringLiteral("a.FCUTb.fcut");  // capitals detect it; every spelling goes
  text[2] = QStringLiteral(".WCUT here");
  // Small letters alone do not count as a marker, so this line stays untouched.
  text[3] = QStringLiteral("only .wcut in small letters");
  // 7 + 5 = 12 is past the last index, 11: the marker is removed from its line and appears
  // nowhere.
  text[7] = QStringLiteral(".FCUT too low");       // its target lies beyond the array
  text[8] = QStringLiteral(".FCUT not examined");  // below the last line examined
  const QString path = writeTemplate(QStringLiteral("CUT.TXT"), text);

  QStringList lines;
  ASSERT_TRUE(xLoadPrintForm(path, lines, 11));
  QStringList expected(12, QStringLiteral("x"));
  expected[1] = QStringLiteral("ab");
  expected[2] = QStringLiteral(" here");
  expected[3] = text[3];
  expected[6] = QStringLiteral("x#FCUT#WCUT");  // FCUT 5 below on this platform, WCUT 4 below
  expected[7] = QStringLiteral(" too low");
  expected[8] = text[8];
  EXPECT_EQ(lines, expected);
}

TEST_F(LoadPrintForm, WordCutGoesFourLinesDown) {
  QStringList text(8, QString());
  // Index 1 + 4 = 5, where the marker is appended behind the text already there.
  text[1] = QStringLiteral("합계.WCUT");
  text[5] = QStringLiteral("끝");
  QStringList lines;
  ASSERT_TRUE(xLoadPrintForm(writeTemplate(QStringLiteral("W.TXT"), text), lines, 7));
  EXPECT_EQ(lines[1], QStringLiteral("합계"));
  EXPECT_EQ(lines[5], QStringLiteral("끝#WCUT"));
}

TEST_F(LoadPrintForm, MissingTemplateSaysSoAndKeepsTheLines) {
  QStringList lines = {QStringLiteral("kept")};
  const QString path = sysFile(QStringLiteral("NONE.TXT"));
  EXPECT_FALSE(xLoadPrintForm(path, lines, 3));
  // The caller's list is not cleared on failure; the return value alone tells that nothing was
  // loaded.
  EXPECT_EQ(lines, QStringList{QStringLiteral("kept")});
  ASSERT_EQ(m_boxes.shown().size(), 1);
  EXPECT_EQ(m_boxes.shown()[0].message,
            QStringLiteral("출력양식이 존재하지않습니다: ") + path +
                QStringLiteral("\r\r홈페이지를 방문해서 출력양식을 다운받으십시오.\r"
                               "출력양식을 설치해야만 인쇄작업이 가능합니다.\r"));
}

TEST_F(LoadPrintForm, FindsTheTemplateInAnyLetterCase) {
  writeTemplate(QStringLiteral("IKPRT#3B.TXT"), {QStringLiteral("구인")});
  QStringList lines;
  // The name asked for differs from the stored one in letter case only, so a plain open would fail
  // on a case-sensitive file system. Highest index 0 asks for a single line.
  ASSERT_TRUE(xLoadPrintForm(sysFile(QStringLiteral("iKPrt#3B.txt")), lines, 0));
  EXPECT_EQ(lines, QStringList{QStringLiteral("구인")});
}

TEST_F(LoadPrintForm, OverlongLineIsCutAtACharacterAndReported) {
  // 253 ASCII bytes and a Hangul letter: byte 254 would split it.
  const QString longLine = QString(253, u'a') + QStringLiteral("가나");
  QStringList lines;
  ASSERT_TRUE(
      xLoadPrintForm(writeTemplate(QStringLiteral("L.TXT"), {QStringLiteral("ok"), longLine}), lines, 1));
  // The limit is 254 bytes. 253 letters and the 2 bytes of the next character make 255, so that
  // character is dropped whole and 253 bytes remain.
  EXPECT_EQ(lines[1], QString(253, u'a'));
  ASSERT_EQ(m_boxes.shown().size(), 1);
  EXPECT_TRUE(m_boxes.shown()[0].message.endsWith(QStringLiteral("줄번호: 2")))
      << m_boxes.shown()[0].message.toStdString();
}

}  // namespace
