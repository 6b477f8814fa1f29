// The search keys of the two ledgers and the placements' candidate codes:
// which characters each key drops, where the commas stand, and the cut at
// the field's width that never splits a Hangul letter.
#include "placement/records/search_keys.h"

#include "platform/text/cp949.h"

#include <gtest/gtest.h>

namespace {

struct KeyCase {
  const char* what;
  RecordFields fields;
  QString slm55;
  std::optional<QString> slm57;
  QString slm66;
};

void expectKeys(const KeyCase& c, const SearchKeys& keys) {
  SCOPED_TRACE(c.what);
  EXPECT_EQ(keys.slm55, c.slm55);
  EXPECT_EQ(keys.slm57, c.slm57);
  EXPECT_EQ(keys.slm66, c.slm66);
}

// 45 Hangul letters are 90 bytes; one ASCII letter in front puts the cut in
// the middle of the last one.
const QString kLong = QString(45, QChar(0xAC00));  // "가" x 45

TEST(SearchKeys, JobSeekers) {
  const KeyCase cases[] = {
      {"name, telephones and account; an empty emergency telephone leaves two commas",
       {{"ILM03", "홍 길동"}, {"ILM12", "02  -123-4567"}, {"ILM13", "    -   -    "}, {"ILM14", "010-9876-5432"},
        {"ILM51", "110-22-333"}},
       "홍길동021234567,,01098765432,11022333",
       QStringLiteral(",,"),
       ""},
      {"mail upper-cased, blanks gone, dashes kept; address keeps its blanks",
       {{"SLM18", "Kim-Lee@Mail.com"}, {"ILM30", "a b-c"}, {"ILM10", "서울 중구 "}, {"ILM11", "b-1 동"}},
       ",,,",
       QStringLiteral("KIM-LEE@MAIL.COM,AB-C,"),
       "서울 중구 B-1 동"},
      {"keys cut at the field's width without half a letter",
       {{"ILM03", "x" + kLong}, {"SLM18", "y" + kLong}, {"ILM10", "z" + kLong}},
       "X" + kLong.left(44),
       "Y" + kLong.left(44),
       "Z" + kLong.left(34)},
  };
  for (const KeyCase& c : cases) expectKeys(c, seekerSearchKeys(c.fields));
}

TEST(SearchKeys, JobOffers) {
  const RecordFields offer{{"ILY03", "대한 상사"}, {"ILY10", "010-1111-2222"}, {"ILY13", "    -   -    "},
                           {"ILY14", "02-333-4444"}, {"ILY15", "    -    -    "}, {"ILY32", "부산시 "},
                           {"ILY33", "apt 3"}};
  expectKeys({"a comma after the name", offer, "대한상사,01011112222,,023334444,", std::nullopt,
              "부산시 APT 3"},
             offerSearchKeys(offer));
  expectKeys({"only the emergency telephone, a name with a blank", {{"ILY03", "a b"}, {"ILY10", "011-2-3"}},
              "AB,01123,,,", std::nullopt, ""},
             offerSearchKeys({{"ILY03", "a b"}, {"ILY10", "011-2-3"}}));
  const KeyCase cut{"cut", {{"ILY03", "x" + kLong}, {"ILY32", "z" + kLong}}, "X" + kLong.left(44), std::nullopt,
                    "Z" + kLong.left(34)};
  expectKeys(cut, offerSearchKeys(cut.fields));
  EXPECT_EQ(cp949::byteWidth(offerSearchKeys(cut.fields).slm55), 89);
}

TEST(SearchKeys, PlacementSeekerCodesKeepTenCharactersABlock) {
  const QString seven = QStringLiteral("         7");
  EXPECT_EQ(placementSeekerCodes({"", "", seven, "", ""}),
            QStringLiteral("          ,          ,         7,          ,          "));
  EXPECT_EQ(placementSeekerCodes({seven, seven, seven, seven, seven}).size(), 54);
}

}  // namespace
