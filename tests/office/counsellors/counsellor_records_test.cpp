// The counsellor table's logic: the stored number and search key, the
// picker's search filter against real rows, writes under record locks read
// back through python3-dbf, the SMS requests and the stored orders.
#include "tests/office/counsellors/counsellor_fixture.h"

#include "platform/dbf/environment.h"
#include "platform/ini/ini_file.h"
#include "foundation/settings/settings.h"

namespace {

using namespace std::chrono_literals;

// Runs without the fixture, since both helpers only turn text into text. A number is trimmed,
// upper-cased and right-aligned to ten characters: "  ab-7 " becomes "AB-7" behind six blanks. An
// eleventh character is dropped from the end, and an empty number becomes ten blanks rather than
// an empty string.
TEST(CounsellorTextsTest, NumberSearchKeyAndAreaCode) {
  const struct {
    const char* typed;
    const char* stored;
  } numbers[] = {{"101", "       101"}, {"  ab-7 ", "      AB-7"}, {"", "          "}, {"ABCDEFGHIJK", "ABCDEFGHIJ"}};
  for (const auto& c : numbers)
    EXPECT_EQ(counsellorNumberText(QString::fromUtf8(c.typed)), QString::fromUtf8(c.stored)) << c.typed;

  // The key drops every blank, upper-cases the name and joins the three parts with commas. The
  // commas stay when a part is empty, so "Lee min" without a telephone gives "LEEMIN,,011", and
  // three empty parts give ",,".
  const struct {
    const char* name;
    const char* phone;
    const char* mobile;
    const char* key;
  } keys[] = {
      {"김 철수", "02  -123-4567", "010-1234-5678", "김철수,02-123-4567,010-1234-5678"},
      {"Lee min", "", "011", "LEEMIN,,011"},
      {"", "", "", ",,"},
  };
  for (const auto& c : keys)
    EXPECT_EQ(counsellorSearchKey(QString::fromUtf8(c.name), QString::fromUtf8(c.phone), QString::fromUtf8(c.mobile)),
              QString::fromUtf8(c.key));
}

class CounsellorRecordsTest : public CounsellorTest {
 protected:
  void TearDown() override {
    // The lock timeout belongs to the whole process, not to one table. A test that shortens it
    // would otherwise change how long later tests wait for a lock.
    dbf::Environment::setLockTimeout(m_lockTimeout);
    CounsellorTest::TearDown();
  }

  // Read while the fixture is being constructed, so it holds the value from before the test body
  // could change it.
  std::chrono::milliseconds m_lockTimeout = dbf::Environment::lockTimeout();
};

TEST_F(CounsellorRecordsTest, WriteStoresEveryFieldAsAnotherReaderSeesIt) {
  dbf::Table table;
  xOpenILN(dataFolder(), table, true, false);
  // The new row has to be current before writeCounsellor() runs, because that function fills the
  // table's current record.
  table.append();
  CounsellorRecord record;
  record.number = QStringLiteral(" k7 ");
  record.registered = QStringLiteral("2024.03.05");
  record.name = QStringLiteral("홍 길동");
  record.postcode = QStringLiteral("123-456");
  record.address = QStringLiteral("서울시 중구");
  record.detail = QStringLiteral("1층");
  record.phone = QStringLiteral("02  -123-4567");
  record.mobile = QStringLiteral("010-1234-5678");
  record.spare = {QStringLiteral("a"), {}, {}, {}, {}, QStringLiteral("f")};
  record.leftOutOfGroupSms = true;
  record.memo = QStringLiteral("첫 줄\r\n\t둘째 줄");
  writeCounsellor(table, record);
  // The write takes its own record lock and has to give it back: a lock left behind would stop
  // other users of the row.
  EXPECT_FALSE(table.isRecordLocked());
  table.close();

  const QList<PeerRow> rows = peerRows();
  ASSERT_EQ(rows.size(), 1);
  const PeerRow& row = rows[0];
  EXPECT_EQ(row["ILN01"], QStringLiteral("        K7"));
  EXPECT_EQ(row["ILN02"], QStringLiteral("2024.03.05"));
  // Character fields come back padded to their width, counted in cp949 bytes. The name takes 7
  // bytes, two for each Hangul syllable and one for the blank, so three blanks fill its ten.
  EXPECT_EQ(row["ILN03"], QStringLiteral("홍 길동   "));
  EXPECT_EQ(row["ILN31"], QStringLiteral("123-456"));
  EXPECT_EQ(row["ILN32"].trimmed(), QStringLiteral("서울시 중구"));
  EXPECT_EQ(row["ILN34"], QStringLiteral("02  -123-4567 "));
  EXPECT_EQ(row["ILN35"], QStringLiteral("010-1234-5678 "));
  EXPECT_EQ(row["ILN41"].trimmed(), QStringLiteral("a"));
  EXPECT_EQ(row["ILN46"].trimmed(), QStringLiteral("f"));
  // The flag is stored the other way round from the record's member: leftOutOfGroupSms = true is
  // written as "0", a counsellor who does get group messages as "1".
  EXPECT_EQ(row["ILN49"], QStringLiteral("0"));
  EXPECT_EQ(row["ILN65"].trimmed(), QStringLiteral("홍길동,02-123-4567,010-1234-5678"));
  EXPECT_EQ(memoOf(1), record.memo);
}

TEST_F(CounsellorRecordsTest, SearchKeyLongerThanItsFieldIsCut) {
  addCounsellor(QStringLiteral("1"), QStringLiteral("남궁민수"), QStringLiteral("0505-123456789"),
                QStringLiteral("010-1234-5678"));
  const QString key = peerRows().value(0)["ILN65"];
  // The width is measured in cp949 bytes, not in characters, as a Hangul syllable takes two bytes
  // in the file.
  EXPECT_EQ(cp949::encode(key).size(), 38);
  EXPECT_TRUE(QStringLiteral("남궁민수,0505-123456789,010-1234-5678").startsWith(key.trimmed()));
}

TEST_F(CounsellorRecordsTest, RowLockedElsewhereStopsTheWriteAndTheDelete) {
  addCounsellor(QStringLiteral("1"), QStringLiteral("김철수"), {}, QStringLiteral("010-1111-2222"));
  // A short wait makes both refused attempts below fail quickly with Busy; TearDown() puts the old
  // timeout back.
  dbf::Environment::setLockTimeout(50ms);
  dbf::Table holder;
  xOpenILN(dataFolder(), holder, false, false);
  holder.goTop();
  // The lock is held through a second table object on the same file, which stands in for another
  // workstation. It must stay open until both attempts have been made.
  holder.lockRecord();

  dbf::Table table;
  xOpenILN(dataFolder(), table, false, false);
  table.goTop();
  CounsellorRecord record = readCounsellor(table);
  record.name = QStringLiteral("이영희");
  EXPECT_EQ(failureOf([&] { writeCounsellor(table, record); }), Failure::Kind::Busy);
  // Drops the edits of the refused write, so the delete is tried on the row as it is stored.
  table.cancel();
  EXPECT_EQ(failureOf([&] { deleteCounsellor(table); }), Failure::Kind::Busy);
  table.close();
  holder.close();

  const QList<PeerRow> rows = peerRows();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_FALSE(rows[0].deleted);
  EXPECT_EQ(rows[0]["ILN03"].trimmed(), QStringLiteral("김철수"));
}

TEST_F(CounsellorRecordsTest, SearchLooksOnlyInNameAndTelephones) {
  addCounsellor(QStringLiteral("101"), QStringLiteral("김철수"), QStringLiteral("02  -555-0000"),
                QStringLiteral("010-1111-2222"));
  addCounsellor(QStringLiteral("202"), QStringLiteral("Lee Min"), {}, QStringLiteral("011-3333-4444"));
  // This name holds both kinds of quote and square brackets, the characters that can delimit a
  // string in a filter expression.
  addCounsellor(QStringLiteral("303"), QStringLiteral("박\"민'[수]"), {}, QStringLiteral("010-5555-1013"));
  const struct {
    const char* typed;
    int rows;
  } cases[] = {
      {"김철", 1},         // part of a name
      {"lee", 1},          // Latin letters in either case
      {"LeeMin", 1},       // the key has no blanks
      {"lee min", 0},      // a blank inside never matches
      {"  민 ", 1},         // trimmed
      {"101", 1},          // a number only through digits of a telephone: 1013
      {"202", 0},          // ... not through the number itself
      {"555", 2},          // telephone and mobile alike
      {"\"민'", 1},        // quotes are searched for, not obeyed
      {"", 3},
  };
  dbf::Table table;
  xOpenILN(dataFolder(), table, false, false);
  for (const auto& c : cases) {
    // Each filter takes the place of the one before, so the counts are independent and always out
    // of three rows.
    table.setFilter(counsellorSearchFilter(QString::fromUtf8(c.typed)));
    EXPECT_EQ(table.visibleCount(), c.rows) << c.typed;
  }
  EXPECT_EQ(counsellorSearchFilter(u"kim"), QStringLiteral("\"KIM\" $ ILN65"));
  // A filter string can be enclosed in double quotes, single quotes or brackets, whichever the
  // text does not contain. This text uses up all three, so it is refused instead of giving a
  // broken expression.
  EXPECT_EQ(failureOf([] { counsellorSearchFilter(u"a\"b'c[d]"); }), Failure::Kind::InvalidArgument);
}

TEST_F(CounsellorRecordsTest, SmsRequestsAddressOneRowOrTheTableWithItsFlag) {
  addCounsellor(QStringLiteral("1"), QStringLiteral("김철수"), {}, QStringLiteral("010-1111-2222"), true);
  dbf::Table table;
  xOpenILN(dataFolder(), table, false, false);
  table.goTop();

  // A counsellor left out of group messages is still reached alone.
  const TxSMS one = counsellorSmsToOne(table);
  EXPECT_EQ(one.DataSet, &table);
  EXPECT_EQ(one.Mode, QStringLiteral("P"));
  // A request to one counsellor carries the row's values, still padded to field width. The request
  // to all, below, carries field names in the same members, with the flag field that tells who is
  // left out.
  EXPECT_EQ(one.Name1, QStringLiteral("김철수    "));
  EXPECT_EQ(one.Phone1, QStringLiteral("010-1111-2222 "));
  EXPECT_TRUE(one.Message.isEmpty());

  const TxSMS all = counsellorSmsToAll(table);
  EXPECT_EQ(all.Mode, QStringLiteral("A"));
  EXPECT_EQ(all.Name1, QStringLiteral("ILN03"));
  EXPECT_EQ(all.Phone1, QStringLiteral("ILN35"));
  EXPECT_EQ(all.FlagField, QStringLiteral("ILN49"));
  EXPECT_TRUE(all.Message.isEmpty());
  EXPECT_FALSE(all.SendNow);
}

TEST_F(CounsellorRecordsTest, StoredOrdersFallBackToTheirDefaults) {
  EXPECT_EQ(readCounsellorOrder(), 1);
  EXPECT_TRUE(readPickerNameOrder());
  // Only 1 to 3 are orders. Zero, 7, text and a number too large for an int all fall back to 1, so
  // a damaged setting cannot select an order that does not exist.
  for (const auto& [stored, order] : {std::pair{"3", 3}, {"2", 2}, {"0", 1}, {"7", 1}, {"abc", 1},
                                      {"99999999999", 1}}) {
    xIniWrite(QStringLiteral("IKDriver"), QStringLiteral("SORT"), QString::fromLatin1(stored));
    EXPECT_EQ(readCounsellorOrder(), order) << stored;
  }
  writeCounsellorOrder(2);
  EXPECT_EQ(readCounsellorOrder(), 2);
  writePickerNameOrder(false);
  EXPECT_FALSE(readPickerNameOrder());
  // The stored answer is read in either case: a lower-case "y" counts as yes.
  xIniWrite(QStringLiteral("IKDriverTable"), QStringLiteral("NAMESORT"), QStringLiteral("y"));
  EXPECT_TRUE(readPickerNameOrder());
}

}  // namespace
