#include "platform/failure.h"
#include "platform/text/cp949.h"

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

// A byte after a lead byte that it does not complete is read on its own when
// it is ASCII or 0xFF; the encoding standard's EUC-KR decoder does the same.
TEST(Cp949, DecodesDamagedBytesWithoutFailingOrLosingText) {
  struct Case {
    QByteArray bytes;
    QString text;
  } cases[] = {
      {bytes({'A', 0xB0, '1', '2'}), QStringLiteral("A\uFFFD12")},
      {bytes({0xB0, '\r', '\n', 'x'}), QStringLiteral("\uFFFD\r\nx")},  // a stray lead byte in a memo
      {bytes({0xB0, 0x00, 'A'}), QStringLiteral("\uFFFD") + QChar(0) + u'A'},
      {bytes({0xB0, 0xFF, 'A'}), QStringLiteral("\uFFFD\uFFFDA")},
      {bytes({0xC9, 'A'}), QStringLiteral("\uFFFDA")},                      // no such pair
      {bytes({0xC9, 0xB0, 0xA1}), QStringLiteral("\uFFFD\uFFFD")},          // a second lead byte goes with it
      {bytes({'A', 0x80, 'B'}), QStringLiteral("A\uFFFDB")},
      {bytes({'A', 0xB0}), QStringLiteral("A\uFFFD")},                      // lead byte at the end
      {bytes({0xB0, 0xA1, 0x8C, 'c'}), QStringLiteral("가똠")},               // whole pairs, one with an ASCII trail
  };
  for (const Case& c : cases) EXPECT_EQ(cp949::decode(c.bytes), c.text) << c.bytes.toHex(' ').toStdString();
}

// A character outside the Basic Multilingual Plane is one character of two
// bytes' width, whose surrogate pair is never split.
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
      {QStringLiteral("a😀b"), 2, QStringLiteral("a")},
      {QStringLiteral("a😀b"), 3, QStringLiteral("a😀")},
      {QStringLiteral("😀😀"), 3, QStringLiteral("😀")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cp949::cutToWidth(c.text, c.width), c.head) << c.text.toStdString() << " " << c.width;
    if (cp949::firstUnencodable(c.text) >= 0) continue;
    const QByteArray encoded = cp949::encode(c.text);
    EXPECT_EQ(encoded.left(cp949::cutPoint(encoded, c.width)), cp949::encode(c.head));
  }
  const struct {
    QString text;
    qsizetype width;
  } widths[] = {{QStringLiteral("a😀b"), 4}, {QStringLiteral("😀"), 2}, {QString(QChar(0xD83D)) + u'x', 3}};
  for (const auto& w : widths) EXPECT_EQ(cp949::byteWidth(w.text), w.width) << w.text.toStdString();
}

}  // namespace
