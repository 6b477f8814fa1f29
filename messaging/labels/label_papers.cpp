/*
 * Holds the fixed table of papers and the table that ties each settings key to a field of
 * TPaperData. builtInPapers() makes a fresh list with each paper's shape, leaving margins, options
 * and fonts at the defaults of TPaperData. paperKeys() gives accessors that return a reference to
 * the field, so one table serves both reading and writing a paper's settings.
 */
#include "messaging/labels/label_papers.h"

namespace {

// One row of the table; cols stands before rows, so L25 is 2 across and 5 down.
struct BuiltIn {
  const char* code;
  const char* caption;
  int cols, rows;
  bool sender, strip;
};

// The order matters: the number in each caption is the row's place counted from 1. The two strips
// carry a sender block as well, and their column gap comes from PCOLMARGIN instead of COLMARGIN.
constexpr BuiltIn kPapers[kPaperCount] = {
    {"L25", " 1. 가로 2 x 세로 5    라벨용지 ( 2 x 5 )", 2, 5, false, false},
    {"L26", " 2. 가로 2 x 세로 6    라벨용지 ( 2 x 6 )", 2, 6, false, false},
    {"L27", " 3. 가로 2 x 세로 7    라벨용지 ( 2 x 7 )", 2, 7, false, false},
    {"L28", " 4. 가로 2 x 세로 8    라벨용지 ( 2 x 8 )", 2, 8, false, false},
    {"L29", " 5. 가로 2 x 세로 9    라벨용지 ( 2 x 9 )", 2, 9, false, false},
    {"L35", " 6. 가로 3 x 세로 5    라벨용지 ( 3 x 5 )", 3, 5, false, false},
    {"L36", " 7. 가로 3 x 세로 6    라벨용지 ( 3 x 6 )", 3, 6, false, false},
    {"L37", " 8. 가로 3 x 세로 7    라벨용지 ( 3 x 7 )", 3, 7, false, false},
    {"L38", " 9. 가로 3 x 세로 8    라벨용지 ( 3 x 8 )", 3, 8, false, false},
    {"L39", "10. 가로 3 x 세로 9    라벨용지 ( 3 x 9 )", 3, 9, false, false},
    {"L3A", "11. 가로 3 x 세로 10   라벨용지 ( 3 x 10 )", 3, 10, false, false},
    {"D21", "12. 띠    지 ( 2 x 1 )", 2, 1, true, true},
    {"D31", "13. 띠    지 ( 3 x 1 )", 3, 1, true, true},
    {"FRE", "14. 대 봉 투 ( 1 x 1 )", 1, 1, true, false},
    {"B12", "15. 대 봉 투 ( 1 x 2 )", 1, 2, false, false},
    {"B13", "16. 대 봉 투 ( 1 x 3 )", 1, 3, false, false},
    {"B14", "17. 대 봉 투 ( 1 x 4 )", 1, 4, false, false},
    {"B16", "18. 대 봉 투 ( 1 x 6 )", 1, 6, false, false},
    {"B23", "19. 중 봉 투 ( 2 x 3 )", 2, 3, false, false},
    {"MID", "20. 중 봉 투 ( 1 x 1 )", 1, 1, true, false},
    {"LET", "21. 소 봉 투 ( 1 x 1 )", 1, 1, true, false},
    {"TIN", "22. 엽    서 ( 1 x 1 )", 1, 1, true, false},
};

// Builds 34 keys, 16 for the fonts and 18 for the other values. The key names are string literals,
// so the stored pointers stay valid after the local tables are gone.
QList<PaperKey> buildPaperKeys() {
  QList<PaperKey> keys;
  // The fonts first, as the settings file has always kept them.
  static const char* const kFontKeys[4][4] = {
      {"FONTNAMET1", "FONTNAMET2", "FONTNAMET3", "FONTNAMET4"},
      {"FONTSIZET1", "FONTSIZET2", "FONTSIZET3", "FONTSIZET4"},
      {"FONTNAMEF1", "FONTNAMEF2", "FONTNAMEF3", "FONTNAMEF4"},
      {"FONTSIZEF1", "FONTSIZEF2", "FONTSIZEF3", "FONTSIZEF4"}};
  // Keys are grouped by attribute, the four names of T before their sizes, then F likewise. The
  // number in a key counts from 1 and the index from 0: FONTNAMET4 reaches T[3]. i is captured by
  // value, as the accessor outlives the loop.
  for (int i = 0; i < 4; ++i)
    keys.append({kFontKeys[0][i], [i](TPaperData& p) -> QString& { return p.T[i].name; }});
  for (int i = 0; i < 4; ++i)
    keys.append({kFontKeys[1][i], [i](TPaperData& p) -> QString& { return p.T[i].size; }});
  for (int i = 0; i < 4; ++i)
    keys.append({kFontKeys[2][i], [i](TPaperData& p) -> QString& { return p.F[i].name; }});
  for (int i = 0; i < 4; ++i)
    keys.append({kFontKeys[3][i], [i](TPaperData& p) -> QString& { return p.F[i].size; }});

  using Member = QString TPaperData::*;
  const std::pair<const char*, Member> kValues[] = {
      {"TOPMARGIN", &TPaperData::TOPMARGIN},         {"LEFTMARGIN", &TPaperData::LEFTMARGIN},
      {"ROWMARGIN", &TPaperData::ROWMARGIN},         {"COLMARGIN", &TPaperData::COLMARGIN},
      {"CROWMARGIN", &TPaperData::CROWMARGIN},       {"FROMIS", &TPaperData::FROMIS},
      {"TOIS", &TPaperData::TOIS},                   {"SEQOK", &TPaperData::SEQOK},
      {"SENDOK", &TPaperData::SENDOK},               {"REVEOK", &TPaperData::REVEOK},
      {"COMPOK", &TPaperData::COMPOK},               {"DAMDANGOK", &TPaperData::DAMDANGOK},
      {"CHANINFOOK", &TPaperData::CHANINFOOK},       {"INFOOK", &TPaperData::INFOOK},
      {"AIROK", &TPaperData::AIROK},                 {"NAMECOLMARGIN", &TPaperData::NAMECOLMARGIN},
      {"POSTCOLMARGIN", &TPaperData::POSTCOLMARGIN}, {"PCOLMARGIN", &TPaperData::PCOLMARGIN}};
  // The accessor keeps its own copy of the member pointer and so does not depend on kValues, which
  // ends with this function.
  for (const auto& [key, member] : kValues)
    keys.append({key, [member](TPaperData& p) -> QString& { return p.*member; }});
  return keys;
}

}  // namespace

// The fourth font is larger than the rest; placeCell draws the last line of a receiver or sender
// block with that slot.
std::array<LabelFont, 4> TPaperData::defaultFonts() {
  const QString face = QStringLiteral("굴림체");
  const QString size = QStringLiteral("10");
  return {LabelFont{face, size}, LabelFont{face, size}, LabelFont{face, size}, LabelFont{face, QStringLiteral("12")}};
}

QList<TPaperData> builtInPapers() {
  QList<TPaperData> papers;
  for (const BuiltIn& b : kPapers) {
    TPaperData paper;
    paper.Code = QString::fromLatin1(b.code);
    // Captions hold Korean text and must be read as UTF-8, while the codes are plain ASCII.
    paper.Caption = QString::fromUtf8(b.caption);
    paper.Cols = b.cols;
    paper.Rows = b.rows;
    paper.SenderOK = b.sender;
    paper.StripOK = b.strip;
    papers.append(paper);
  }
  return papers;
}

const QList<PaperKey>& paperKeys() {
  // Built on the first call and shared from then on, so the returned reference stays valid while
  // the program runs.
  static const QList<PaperKey> keys = buildPaperKeys();
  return keys;
}
