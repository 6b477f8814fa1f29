// What a mailing label says and where its lines stand, without a printer.
#include "messaging/labels/label_composition.h"
#include "messaging/labels/label_geometry.h"
#include "messaging/labels/label_papers.h"
#include "messaging/labels/label_settings.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Checks, without a table or printer, how a label row becomes lines of text and where those lines
// are placed. Sample rows and a built-in paper, picked by its number from 1 and changed if need
// be, go through the composition functions to lines and through the geometry functions to pixel
// positions. Each test works on its own copies of rows and papers, so a changed option does not
// reach the next one. The two fixed pages make every expected pixel a number that can be worked
// out by hand.
TPaperData paper(int number, const std::function<void(TPaperData&)>& change = {}) {
  TPaperData p = builtInPapers().at(number - 1);
  if (change) change(p);
  return p;
}

// A job seeker: one address, a name.
LabelRow seeker() {
  LabelRow row;
  row.AddrChoice = QStringLiteral("1");
  row.WorkZip = QStringLiteral("123-456");
  row.WorkAddr1 = QStringLiteral("서울시 중구 세종대로");
  row.WorkAddr2 = QStringLiteral("110 한국빌딩 3층");
  // The trailing blanks have to go before the name is joined. The two blanks in the expected \"홍길동
  // 귀하\" are the separator and the leading blank of the default appellation.
  row.NameField = QStringLiteral("홍길동   ");
  // Padded on the left; the SEQOK case expects the number trimmed, as \"( 0001 )\".
  row.KeyField = QStringLiteral("      0001");
  return row;
}

// A company: site and head office, company name, representative, contact
// and the contact's title.
LabelRow company() {
  LabelRow row;
  // Selects both addresses. The composition cases pass the address number themselves, so this
  // matters only where labelAddresses or labelsOfRow picks.
  row.AddrChoice = QStringLiteral("3");
  row.WorkZip = QStringLiteral("04524");
  row.WorkAddr1 = QStringLiteral("서울시 중구");
  row.WorkAddr2 = QStringLiteral("공장동");
  row.HomeZip = QStringLiteral("06236");
  row.HomeAddr1 = QStringLiteral("서울시 강남구");
  row.HomeAddr2 = QStringLiteral("본사빌딩");
  row.WorkComp = QStringLiteral("(주)한국상사");
  row.WorkTitle = QStringLiteral("부장");
  row.RepField = QStringLiteral("김대표");
  row.ContactField = QStringLiteral("이담당");
  return row;
}

// An anniversary row: two addresses, company, department and title, no
// representative.
LabelRow anniversary() {
  LabelRow row = company();
  // Takes the value away instead of storing an empty text. With a representative the company stays
  // on the second address; without one, as here, the second address is treated as private and the
  // company line is blank.
  row.RepField.reset();
  row.ContactField.reset();
  row.NameField = QStringLiteral("박친구");
  row.WorkDept = QStringLiteral("총무부");
  return row;
}

struct CompositionCase {
  const char* what;
  LabelRow row;
  TPaperData paper;
  // 1 takes the Work fields, 2 the Home fields.
  int address;
  // In the usual order: first address line, second address line, company with department, name,
  // postcode. With AIROK the name comes first, the postcode joins the first address line and the
  // last two are empty.
  LabelLines lines;
};

TEST(LabelComposition, FiveLinesOfACell) {
  // Makes a change for paper() out of a pointer to a member, so one helper can switch on whichever
  // option a case names.
  const auto set = [](QString TPaperData::*option) { return [option](TPaperData& p) { p.*option = "Y"; }; };
  LabelRow titled = seeker();
  titled.WorkTitle = QStringLiteral("과장");
  LabelRow informed = seeker();
  informed.InfoField = QStringLiteral("VIP");
  const CompositionCase cases[] = {
      {"the default appellation keeps its leading blank", seeker(), paper(1), 1,
       {"서울시 중구 세종대로", "110 한국빌딩 3층", " ", "홍길동  귀하", "1 2 3 - 4 5 6"}},
      {"title before the name", titled, paper(1), 1,
       {"서울시 중구 세종대로", "110 한국빌딩 3층", " ", "과장 홍길동  귀하", "1 2 3 - 4 5 6"}},
      {"REVEOK: the name, a blank, the title, a blank and \" 귀하\"", titled, paper(1, set(&TPaperData::REVEOK)), 1,
       {"서울시 중구 세종대로", "110 한국빌딩 3층", " ", "홍길동 과장  귀하", "1 2 3 - 4 5 6"}},
      {"AIROK: three lines, the postcode as stored", titled, paper(1, set(&TPaperData::AIROK)), 1,
       {"과장 홍길동  귀하", "110 한국빌딩 3층", "서울시 중구 세종대로 123-456", "", ""}},
      {"SEQOK: the management number after the name", seeker(), paper(1, set(&TPaperData::SEQOK)), 1,
       {"서울시 중구 세종대로", "110 한국빌딩 3층", " ", "홍길동 ( 0001 )   귀하", "1 2 3 - 4 5 6"}},
      {"a five-digit postcode is spaced too", company(), paper(1), 1,
       {"서울시 중구", "공장동", "(주)한국상사 ", "김대표  귀하", "0 4 5 2 4"}},
      {"a company names its representative, without the contact's title", company(), paper(1), 2,
       {"서울시 강남구", "본사빌딩", "(주)한국상사 ", "김대표  귀하", "0 6 2 3 6"}},
      {"DAMDANGOK: the contact with the title", company(), paper(1, set(&TPaperData::DAMDANGOK)), 1,
       {"서울시 중구", "공장동", "(주)한국상사 ", "부장 이담당  귀하", "0 4 5 2 4"}},
      {"the second address of a private person has no company", anniversary(), paper(1), 2,
       {"서울시 강남구", "본사빌딩", " ", "박친구  귀하", "0 6 2 3 6"}},
      {"the first address keeps company and department", anniversary(), paper(1), 1,
       {"서울시 중구", "공장동", "(주)한국상사 총무부", "부장 박친구  귀하", "0 4 5 2 4"}},
      {"INFOOK: the information before the name", informed, paper(1, set(&TPaperData::INFOOK)), 1,
       {"서울시 중구 세종대로", "110 한국빌딩 3층", " ", "VIP 홍길동  귀하", "1 2 3 - 4 5 6"}},
      {"CHANINFOOK: the information instead of the name", informed, paper(1, set(&TPaperData::CHANINFOOK)), 1,
       {"서울시 중구 세종대로", "110 한국빌딩 3층", " ", "VIP  귀하", "1 2 3 - 4 5 6"}},
      {"an appellation of the user's", seeker(), paper(1, [](TPaperData& p) { p.TOIS = QStringLiteral("님"); }), 1,
       {"서울시 중구 세종대로", "110 한국빌딩 3층", " ", "홍길동 님", "1 2 3 - 4 5 6"}},
  };
  // The paper is passed to both steps, composing and ordering, so a case exercises its options
  // through the whole path. The text in what tells which case failed.
  for (const CompositionCase& c : cases)
    EXPECT_EQ(labelLines(composeLabel(c.row, c.paper, c.address), c.paper), c.lines) << c.what;
}

TEST(LabelComposition, AddressChoiceInBothModes) {
  struct Case {
    const char* choice;
    QList<int> oneAddress;
    QList<int> twoAddresses;
  };
  // With one address every choice but \"0\" prints it, even an empty or unknown one. With two
  // addresses the choice has to name one: \"3\" gives both in order, and empty or unknown gives
  // none.
  const Case cases[] = {
      {"0", {}, {}},  // excluded by the user in either mode
      {"1", {1}, {1}},
      {"2", {1}, {2}},
      {"3", {1}, {1, 2}},
      {"", {1}, {}},
      {"9", {1}, {}},
  };
  for (const Case& c : cases) {
    // seeker() fills no Home fields and company() does; that is the difference between the two
    // modes here.
    LabelRow one = seeker();
    one.AddrChoice = QString::fromLatin1(c.choice);
    EXPECT_EQ(labelAddresses(one), c.oneAddress) << "one address, choice \"" << c.choice << '"';
    LabelRow two = company();
    two.AddrChoice = QString::fromLatin1(c.choice);
    EXPECT_EQ(labelAddresses(two), c.twoAddresses) << "two addresses, choice \"" << c.choice << '"';
  }
  // The choice is still \"3\" from company(), so one row gives two labels, the Work address before
  // the Home address.
  LabelRow both = company();
  const QList<LabelLines> labels = labelsOfRow(both, paper(1));
  ASSERT_EQ(labels.size(), 2);
  EXPECT_EQ(labels[0][0], QStringLiteral("서울시 중구"));
  EXPECT_EQ(labels[1][0], QStringLiteral("서울시 강남구"));
}

TEST(LabelComposition, SenderLinesFollowTheAddressOrder) {
  const LabelSender sender{QStringLiteral("서울시 중구"), QStringLiteral("세종대로 110"), QStringLiteral("(주)펠노르"),
                           QStringLiteral("04524"), QStringLiteral("02-123-4567")};
  // The postcode is expected as stored, without blanks between its digits, and the telephone
  // number appears in no line.
  EXPECT_EQ(senderLines(sender, paper(14)),
            (SenderLines{"서울시 중구", "세종대로 110", "(주)펠노르", "04524"}));
  // In western order the postcode leads, the first address line is joined with the third, and the
  // fourth line stays empty.
  EXPECT_EQ(senderLines(sender, paper(14, [](TPaperData& p) { p.AIROK = "Y"; })),
            (SenderLines{"04524", "세종대로 110", "서울시 중구 (주)펠노르", ""}));
  EXPECT_EQ(senderLines(LabelSender{}, paper(14))[0], QStringLiteral("_"));  // a line never set prints as "_"
}

// A letter-size page at 600 dots per inch: 203 by 279 millimetres.
const LabelPage kLetter = measureLabelPage(4800, 6600, 600, 600);

TEST(LabelGeometry, OriginsOfRowsAndColumns) {
  // 4800 pixels at 600 dots are 8 inches, or 203.2 mm, and 6600 are 11 inches, or 279.4 mm. The
  // fractions are gone from the measured page.
  ASSERT_EQ(kLetter.widthMm, 203);
  ASSERT_EQ(kLetter.heightMm, 279);
  struct Case {
    const char* what;
    TPaperData paper;
    QList<int> rows;
    QList<int> cols;
  };
  // The margins are millimetres kept as text, like the paper's own fields, in the order top, left,
  // row, column, strip.
  const auto margins = [](const char* top, const char* left, const char* row, const char* col, const char* strip) {
    return [=](TPaperData& p) {
      p.TOPMARGIN = QString::fromLatin1(top);
      p.LEFTMARGIN = QString::fromLatin1(left);
      p.ROWMARGIN = QString::fromLatin1(row);
      p.COLMARGIN = QString::fromLatin1(col);
      p.PCOLMARGIN = QString::fromLatin1(strip);
    };
  };
  // An origin is the page margin plus the index times the cell size and its gap. On the 3 x 1
  // strip a third of the width is 1600, the 3 mm gap adds 71 and the left margin of 10 mm is 236,
  // giving 236, 1907 and 3578. COLMARGIN is set to 5 there to show that a strip does not use it.
  const Case cases[] = {
      // -2 mm is -47 pixels down and -47 across; rows 1320 apart, columns 2400.
      {"2 x 5 at the defaults", paper(1), {0, 1273, 2546, 3819, 5092}, {0, 2353}},
      // 5 mm is 118 pixels down and across; negative page margins count as 0.
      {"2 x 5 with margins", paper(1, margins("5", "-3", "0", "5", "0")), {118, 1438, 2758, 4078, 5398}, {0, 2518}},
      // A strip parts its pieces by PCOLMARGIN: 3 mm is 71 pixels.
      {"strip 2 x 1, COLMARGIN 5, PCOLMARGIN 3", paper(12, margins("0", "0", "0", "5", "3")), {0}, {0, 2471}},
      {"strip 3 x 1 with a left margin", paper(13, margins("0", "10", "0", "5", "3")), {0}, {236, 1907, 3578}},
      // 1 mm is 24 pixels down, and a tenth of the page 660.
      {"3 x 10", paper(11, margins("0", "0", "1", "0", "0")), {0, 684, 1368, 2052, 2736, 3420, 4104, 4788, 5472, 6156},
       {0, 1600, 3200}},
  };
  for (const Case& c : cases) {
    const LabelGeometry g = computeLabelGeometry(c.paper, kLetter);
    EXPECT_EQ(g.rowOrigins, c.rows) << c.what;
    EXPECT_EQ(g.colOrigins, c.cols) << c.what;
  }
}

// At 72 dots per inch a font is as many pixels high as it has points, and
// an A4 page of 595 by 842 measures 210 by 297 millimetres.
const LabelPage kA4At72 = measureLabelPage(595, 842, 72, 72);

TEST(LabelGeometry, LinesOfACellWithTheSenderBlock) {
  // At 72 dots per inch a millimetre is 2.83 pixels, so 1 mm rounds to 3 and 2 mm to 6. A 10-point
  // line with its 3-pixel gap thus advances 13 pixels: 0, 13, 26.
  TPaperData envelope = paper(14, [](TPaperData& p) {
    p.SENDOK = "Y";
    p.CROWMARGIN = "1";      // 3 pixels
    p.NAMECOLMARGIN = "2";   // 6
    p.POSTCOLMARGIN = "1";   // 3
  });                        // ROWMARGIN and COLMARGIN -2: -6 each
  const LabelLines receiver{"주소1", "주소2", "회사 부서", "홍길동  귀하", "1 2 3 - 4 5 6"};
  const SenderLines sender{"보내는1", "보내는2", "보내는3", "0 4 5 2 4"};
  const LabelGeometry g = computeLabelGeometry(envelope, kA4At72);
  struct Line {
    int x, y;
    const char* font;
    int size;
    const char* text;
  };
  // Reduces each placed line to position, size and text, so that a whole cell can be compared at
  // once; the font's name is left out.
  const auto placed = [](const QList<PlacedText>& texts) {
    QList<std::tuple<int, int, int, QString>> out;
    for (const PlacedText& t : texts) out.append({t.x, t.y, t.font.pointSize, t.text});
    return out;
  };
  // The sender's postcode (12 points) stands two lines below the third line;
  // the receiver starts below it, shifted by COLMARGIN, its name and
  // postcode indented.
  EXPECT_EQ(placed(placeCell(g, envelope, 0, receiver, sender)),
            (QList<std::tuple<int, int, int, QString>>{{0, 0, 10, "보내는1"},
                                                       {0, 13, 10, "보내는2"},
                                                       {0, 26, 10, "보내는3"},
                                                       {0, 49, 12, "0 4 5 2 4"},
                                                       {-6, 58, 10, "주소1"},
                                                       {-6, 71, 10, "주소2"},
                                                       {0, 84, 10, "회사 부서"},
                                                       {6, 97, 10, "홍길동  귀하"},
                                                       {9, 120, 12, "1 2 3 - 4 5 6"}}));

  // Without SENDOK, or on a paper that carries no sender, the receiver
  // starts at the cell's corner; western order draws three lines.
  envelope.SENDOK = "N";
  // The geometry g is used again, since only the sender and order switches change and the margins
  // it was computed from stay the same.
  envelope.AIROK = "Y";
  const LabelLines western{"홍길동  귀하", "주소2", "주소1 04524", "", ""};
  EXPECT_EQ(placed(placeCell(g, envelope, 0, western, sender)),
            (QList<std::tuple<int, int, int, QString>>{
                {0, 0, 10, "홍길동  귀하"}, {0, 13, 10, "주소2"}, {6, 26, 10, "주소1 04524"}}));
  TPaperData sheet = paper(1, [](TPaperData& p) { p.SENDOK = "Y"; });
  // Cells are counted along the rows from 0, so on a sheet of two columns cell 3 is the second
  // column of the second row.
  const QList<PlacedText> second = placeCell(computeLabelGeometry(sheet, kA4At72), sheet, 3, receiver, sender);
  // Stops here if nothing was placed, because first() needs a list that is not empty.
  ASSERT_FALSE(second.isEmpty());
  EXPECT_EQ(second.first().text, QStringLiteral("주소1"));
  EXPECT_EQ(second.first().x, 292);  // column 1: -6 + 297.5, half to even
  EXPECT_EQ(second.first().y, 162);  // row 1: -6 + 168.4
}

}  // namespace
