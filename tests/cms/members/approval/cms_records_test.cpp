/*
 * Pins, byte by byte, the fixed-width CP949 records a member request file is made of, and the
 * positions at which the bank's replies are read. Expected records are spelled out as literals or
 * cut into fields by 1-based position, so a field that moves by one byte fails here. The tests
 * share no state and touch no file or connection.
 */
#include "cms/members/approval/cms_records.h"
#include "foundation/routines/text_routines.h"
#include "platform/text/cp949.h"

#include <gtest/gtest.h>

namespace {

QByteArray cmsRecordsCp(const QString& text) { return cp949::encode(text); }

// Bytes from position (1-based), count wide.
QByteArray at(const QByteArray& record, int position, int count) { return record.mid(position - 1, count); }

// Only the name varies. The dashes, the trailing blank and the bank name after its code are there
// to be dropped by the record.
CmsDataFields member(const QString& name) {
  return {QStringLiteral("N"), QStringLiteral("20240305001"), name, 30000, QStringLiteral("03 기업은행"),
          QStringLiteral("123-45-678 "), QStringLiteral("홍길동"), QStringLiteral("800101-1234567")};
}

}  // namespace

TEST(CmsRecordsTest, StartHeaderAndTrailerRecordsCarryTheirFieldsAtTheirPositions) {
  const QByteArray start = cmsStartRecord({QStringLiteral("OFFICE7"), QStringLiteral("secret123"), QStringLiteral("vandul38")},
                                          'R', QStringLiteral("20240305"));
  // User and second value are cut or padded to 8 bytes (the ninth character goes), and the third
  // value is written twice.
  EXPECT_EQ(start, "SOFFICE7 secret12vandul38vandul38MEMR20240305");
  // H, the user in 8 bytes, then the count left-aligned in 6: 15 bytes.
  EXPECT_EQ(cmsHeaderRecord(QStringLiteral("OFFICE7"), 2), "HOFFICE7 2     ");
  EXPECT_EQ(cmsHeaderRecord(QStringLiteral("LONGUSERID"), 0), "HLONGUSER0     ");
  EXPECT_EQ(cmsTrailerRecord(QStringLiteral("OFFICE7")), "TOFFICE7 ");
}

TEST(CmsRecordsTest, DataRecordCutsTheNameBeforeASplitLetterAndDropsDashes) {
  struct Case {
    const char* what;
    QString name;
    QByteArray nameField;
  };
  const QString eleven = QStringLiteral("가나다라마바사아자차카");  // 22 bytes
  const QList<Case> cases{
      {"22 bytes: the first 20", eleven, cmsRecordsCp(eleven.left(10))},
      {"23 bytes: the 20th would split a letter", u'A' + eleven, cmsRecordsCp(u'A' + eleven.left(9)) + ' '},
      {"short, padded", QStringLiteral("홍길동"), cmsRecordsCp(QStringLiteral("홍길동")) + QByteArray(14, ' ')},
      // A line break would end the record inside the exchange file.
      {"line break", QStringLiteral("홍\r\n길동"), cmsRecordsCp(QStringLiteral("홍  길동")) + QByteArray(12, ' ')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QByteArray record = cmsDataRecord(QStringLiteral("OFFICE7"), member(c.name));
    ASSERT_EQ(record.size(), 120);
    // The slices below adjoin, from byte 1 to 120, so no byte of the record goes unchecked.
    EXPECT_EQ(at(record, 1, 30), "DOFFICE7 N20240305001         ");
    EXPECT_EQ(at(record, 31, 20), c.nameField);
    EXPECT_EQ(at(record, 51, 2), "01");
    EXPECT_EQ(at(record, 53, 10), "30000     ");
    EXPECT_EQ(at(record, 63, 8), QByteArray(8, ' '));
    EXPECT_EQ(at(record, 71, 2), "03");
    EXPECT_EQ(at(record, 73, 15), "12345678       ");
    EXPECT_EQ(at(record, 88, 20), cmsRecordsCp(xPadRight(QStringLiteral("홍길동"), 20)));
    EXPECT_EQ(at(record, 108, 13), "8001011234567");
  }
}

TEST(CmsRecordsTest, RepliesAreReadAtTheirPositionsAndAShortOneIsNoRefusal) {
  // 1 + 127 bytes put the 'N' at position 129, with the refusal text from 130.
  const QByteArray refused = QByteArray("H") + QByteArray(127, ' ') + 'N' + cmsRecordsCp(QStringLiteral("건수 오류")) +
                             QByteArray(40, ' ') + "\r\n";
  const CmsReply header(refused);
  EXPECT_EQ(header.type(), 'H');
  EXPECT_TRUE(header.refused());
  EXPECT_EQ(header.refusal(), u"건수 오류");

  // The text field ends on the first half of a letter: the letter is left out.
  const QByteArray data = QByteArray("DOFFICE7 U20240305001") + QByteArray(107, ' ') + "NE001" +
                          QByteArray(25, 'x') + cmsRecordsCp(QStringLiteral("가"));
  const CmsReply line(data);
  EXPECT_EQ(line.kind(), u"U");
  EXPECT_EQ(line.payer(), u"20240305001");
  EXPECT_FALSE(line.received());
  EXPECT_EQ(line.resultText(), QString(25, u'x'));

  // 101 bytes end before position 129: with no answer byte to read, the reply counts as not
  // refused.
  const CmsReply shortReply(QByteArray("T") + QByteArray(100, ' '));
  EXPECT_FALSE(shortReply.refused());
  EXPECT_EQ(shortReply.refusal(), QString());
  EXPECT_EQ(CmsReply({}).type(), '\0');
}
