#include "failure.h"
#include "text/cp949.h"

#include <gtest/gtest.h>

namespace {

QByteArray bytes(std::initializer_list<unsigned char> list) {
  QByteArray out;
  for (unsigned char b : list) out.append(static_cast<char>(b));
  return out;
}

TEST(Cp949, RoundTripsKoreanAndAscii) {
  const QString text = QStringLiteral("홍길동 Tel.02-123 똠방각하 氣 ㈜ ①");
  const QByteArray encoded = cp949::encode(text);
  EXPECT_EQ(encoded.size(), cp949::byteWidth(text));
  EXPECT_EQ(cp949::decode(encoded), text);
  EXPECT_EQ(cp949::encode(u"가"), bytes({0xB0, 0xA1}));
  // An extended syllable whose trail byte is an ASCII letter.
  EXPECT_EQ(cp949::encode(u"똠"), bytes({0x8C, 0x63}));
}

TEST(Cp949, RefusesWhatItCannotHold) {
  for (const QString& text : {QStringLiteral("ok \u0E01"), QStringLiteral("😀"), QStringLiteral("ẞ")}) {
    EXPECT_GE(cp949::firstUnencodable(text), 0) << text.toStdString();
    try {
      cp949::encode(text);
      ADD_FAILURE() << "no refusal for " << text.toStdString();
    } catch (const Failure& f) {
      EXPECT_EQ(f.kind(), Failure::Kind::InvalidArgument);
      EXPECT_TRUE(f.text().contains(u"CP949"));
    }
  }
  EXPECT_EQ(cp949::firstUnencodable(u"가나다"), -1);
}

TEST(Cp949, DecodesDamagedBytesWithoutFailing) {
  EXPECT_EQ(cp949::decode(bytes({'A', 0x80, 'B'})), QStringLiteral("A\uFFFDB"));
  EXPECT_EQ(cp949::decode(bytes({'A', 0xB0})), QStringLiteral("A\uFFFD"));  // lead byte at the end
  EXPECT_EQ(cp949::decode(bytes({0xC9, 0x41})), QStringLiteral("\uFFFD"));  // undefined pair
}

TEST(Cp949, CutsWithoutSplittingACharacter) {
  struct Case {
    QString text;
    qsizetype width;
    QString head;
  } cases[] = {
      {QStringLiteral("가나다"), 5, QStringLiteral("가나")},
      {QStringLiteral("가나다"), 6, QStringLiteral("가나다")},
      {QStringLiteral("A가B"), 2, QStringLiteral("A")},
      {QStringLiteral("A똠B"), 3, QStringLiteral("A똠")},
      {QStringLiteral("AB"), 0, QString()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cp949::cutToWidth(c.text, c.width), c.head) << c.text.toStdString() << " " << c.width;
    const QByteArray encoded = cp949::encode(c.text);
    EXPECT_EQ(encoded.left(cp949::cutPoint(encoded, c.width)), cp949::encode(c.head));
  }
}

}  // namespace
