/*
 * Checks the edits made to a PostScript job's text and the reading of a printer's PPD. The font
 * test builds a job with font(), passes it through nameFontsApart and reads the names back with
 * fontNames. The title and PPD tests work on literal strings, so no printer is needed.
 */
#include "platform/print/cups_queue.h"
#include "platform/print/postscript_job.h"

#include <gtest/gtest.h>

namespace {

// How cairo writes an embedded font: one resource for each half of it.
QByteArray font(const char* name) {
  return QByteArray("%%BeginResource: font ") + name + "\n11 dict begin\n/FontType 42 def\n/FontName /" + name +
         " def\n/PaintType 0 def\ncurrentdict end definefont pop\n%%EndResource\n";
}

QList<QByteArray> fontNames(const QByteArray& postScript) {
  QList<QByteArray> names;
  // "/FontName /" is 11 characters long and " def" is 4, so "/FontName /A def", 16 long, gives
  // mid(11, 1), which is "A".
  for (const QByteArray& line : postScript.split('\n'))
    if (line.startsWith("/FontName /"))
      names.append(line.mid(11, line.size() - 15));
  return names;
}

TEST(PostScriptFontsTest, EachFontGetsANameOfItsOwn) {
  struct Case {
    const char* what;
    QList<QByteArray> names;
    QList<QByteArray> expected;
  };
  // A new name must also miss those already given out: the second A becomes A-2, so the font that
  // came in as A-2 turns into A-2-2.
  const Case cases[] = {
      {"one font in halves", {"NanumGothicCoding", "NanumGothicCoding"}, {"NanumGothicCoding", "NanumGothicCoding-2"}},
      {"three halves", {"A", "A", "A"}, {"A", "A-2", "A-3"}},
      {"different fonts", {"A", "B"}, {"A", "B"}},
      {"a later font already named so", {"A", "A", "A-2"}, {"A", "A-2", "A-2-2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QByteArray postScript = "%!PS-Adobe-3.0\n%%BeginSetup\n";
    for (const QByteArray& name : c.names) postScript += font(name.constData());
    postScript += "%%EndSetup\n(2025) show\n";
    const QByteArray named = nameFontsApart(postScript);
    EXPECT_EQ(fontNames(named), c.expected);
    EXPECT_TRUE(named.endsWith("%%EndSetup\n(2025) show\n"));
  }
  EXPECT_EQ(nameFontsApart("%!PS\n(no fonts) show\n"), "%!PS\n(no fonts) show\n");
}

TEST(PostScriptFontsTest, TheTitleGoesInTheSetupAsUnicode) {
  const QByteArray postScript = "%!PS-Adobe-3.0\n%%BeginSetup\n%%EndSetup\n%%Page: 1 1\n";
  const QByteArray titled = withDocumentTitle(postScript, QStringLiteral("고지서 A"));
  EXPECT_TRUE(titled.contains("%%BeginSetup\n/pdfmark where"));
  // The hex is UTF-16BE after the byte order mark FEFF: 고 is ACE0, 지 C9C0, 서 C11C, then 0020 for
  // the space and 0041 for A.
  EXPECT_TRUE(titled.contains("[ /Title <FEFFACE0C9C0C11C00200041> /DOCINFO pdfmark\n%%EndSetup\n")) << titled.constData();
  EXPECT_EQ(withDocumentTitle("%!PS\n", QStringLiteral("고지서")), "%!PS\n");
  EXPECT_EQ(withDocumentTitle(postScript, QString()), postScript);
}

TEST(PostScriptQueueTest, TheDriversFiltersTellWhetherItTakesPostScript) {
  struct Case {
    const char* what;
    const char* ppd;
    int level;
  };
  // The level is LanguageLevel when the PPD names no filter or only one taking PostScript; another
  // filter, even beside a PostScript one, gives 0. Lines starting with *% do not count as filters.
  const Case cases[] = {
      {"a PostScript printer", "*PPD-Adobe: \"4.3\"\n*LanguageLevel: \"3\"\n", 3},
      {"its filter only in a comment (a PDF printer)",
       "*PPD-Adobe: \"4.3\"\n*% cupsFilter: \"application/vnd.cups-raster 0 x\"\n*LanguageLevel: \"2\"\n", 2},
      {"a filter from PostScript", "*LanguageLevel: \"2\"\n*cupsFilter: \"application/vnd.cups-postscript 0 foomatic-rip\"\n",
       2},
      {"a raster driver", "*LanguageLevel: \"3\"\n*cupsFilter2: \"application/vnd.cups-raster application/x 0 rastertox\"\n",
       0},
      {"PostScript and PDF", "*cupsFilter: \"application/vnd.cups-postscript 0 a\"\n*cupsFilter: \"application/pdf 0 b\"\n",
       0},
      {"no PPD", "", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(postScriptLevelOfPpd(c.ppd), c.level) << c.what;
}

}  // namespace
