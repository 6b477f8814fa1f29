#include "foundation/routines/address_routines.h"

#include "platform/failure.h"
#include "tests/support/program_folder_fixture.h"

#include "platform/dbf/table.h"

namespace {

struct AddressRow {
  const char16_t* etc;
  const char16_t* sido;
  const char16_t* gugun;
  const char16_t* dname;
  const char16_t* kbon;
  const char16_t* kbu;
  const char16_t* dong;
  const char16_t* kname;
  const char16_t* zipcode;
};

// A data folder whose ZIPCODE folder holds the Seoul, Gyeonggi and
// Chungbuk address tables (no index yet: the opener builds it).
class AddressRoutinesTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    ASSERT_TRUE(QDir().mkpath(folder() + QStringLiteral("ZIPCODE")));
    createProvince(QStringLiteral("ZIPSW.DBF"),
                   {
                       {u"강남구 역삼동 123 0", u"서울특별시", u"강남구", u"테헤란로", u"152", u"0", u"역삼동", u"",
                        u"135080"},
                       {u"강남구 역삼동 123 4", u"서울특별시", u"강남구", u"테헤란로", u"10", u"2", u"역삼동",
                        u"강남파이낸스센터", u"135984"},
                       {u"강남구 역삼동 1234 0", u"서울특별시", u"강남구", u"논현로", u"7", u"0", u"역삼동", u"",
                        u"135999"},
                       // Walked in this order by the building-name pass: no name, another name, the one sought.
                       {u"강남구 대치동 100 0", u"서울특별시", u"강남구", u"삼성로", u"1", u"0", u"대치동", u"",
                        u"135280"},
                       {u"강남구 대치동 316 0", u"서울특별시", u"강남구", u"삼성로", u"212", u"0", u"대치동", u"은마",
                        u"135281"},
                       {u"강남구 대치동 999 0", u"서울특별시", u"강남구", u"선릉로", u"221", u"0", u"대치동", u"현대",
                        u"135282"},
                   });
    createProvince(QStringLiteral("ZIPGG.DBF"), {{u"성남시 분당구 정자동 1 2", u"경기도", u"성남시 분당구",
                                                  u"정자일로", u"95", u"0", u"정자동", u"", u"463010"},
                                                 {u"연천군 17 3", u"경기도", u"연천군", u"현문로", u"5", u"0",
                                                  u"차탄리", u"", u"486800"}});
    createProvince(QStringLiteral("ZIPCB.DBF"), {{u"청주시 상당구 북문로1가 5 0", u"충청북도", u"청주시 상당구",
                                                  u"상당로", u"69", u"0", u"북문로1가", u"", u"360011"}});
  }

  // As the company screen passes it: the program folder, with its separator.
  QString folder() const { return root() + QStringLiteral("/data/"); }

  void createProvince(const QString& fileName, std::initializer_list<AddressRow> rows) {
    const QList<dbf::FieldDef> fields = {
        {QStringLiteral("ETC"), 'C', 40, 0},   {QStringLiteral("SIDO"), 'C', 20, 0},
        {QStringLiteral("GUGUN"), 'C', 20, 0}, {QStringLiteral("DNAME"), 'C', 30, 0},
        {QStringLiteral("KBON"), 'C', 5, 0},   {QStringLiteral("KBU"), 'C', 5, 0},
        {QStringLiteral("DONG"), 'C', 20, 0},  {QStringLiteral("KNAME"), 'C', 40, 0},
        {QStringLiteral("ZIPCODE"), 'C', 6, 0},
    };
    const QString path = folder() + QStringLiteral("ZIPCODE/") + fileName;
    dbf::Table::create(path, fields);
    dbf::Table table;
    table.setTableName(path);
    table.open();
    for (const AddressRow& row : rows) {
      table.append();
      const char16_t* values[] = {row.etc, row.sido, row.gugun, row.dname, row.kbon,
                                  row.kbu, row.dong, row.kname, row.zipcode};
      for (int i = 0; i < fields.size(); ++i) table.setText(fields[i].name, QStringView(values[i]));
      table.commit();
    }
  }
};

TEST_F(AddressRoutinesTest, ConvertsLotNumberAndApartmentAddresses) {
  struct Case {
    const char16_t* address;
    const char16_t* road;
    const char16_t* detail;
    const char16_t* postcode;
  } cases[] = {
      // 번지 ends the lot number: no sub number is 0, and the rest keeps its leading blank.
      {u"서울 강남구 역삼동 123번지 101호", u"서울특별시 강남구 테헤란로 152", u" 101호 (역삼동)", u"135-080"},
      // A numbered neighbourhood is filed without its number; the building name joins the neighbourhood.
      {u"  서울 강남구 역삼1동 123-4 5층", u"서울특별시 강남구 테헤란로 10-2", u"5층 (역삼동,강남파이낸스센터)",
       u"135-984"},
      // A lot number that ends the address finds its lot with any sub number, never lot 1234.
      {u"서울 강남구 역삼동 123", u"서울특별시 강남구 테헤란로 152", u" (역삼동)", u"135-080"},
      {u"경기 성남시 분당구 정자동 1-2", u"경기도 성남시 분당구 정자일로 95", u" (정자동)", u"463-010"},
      // A lot number standing third keeps its digits.
      {u"경기 연천군 17-3", u"경기도 연천군 현문로 5", u" (차탄리)", u"486-800"},
      {u"충청북도 청주시 상당구 북문로1가 5 2층", u"충청북도 청주시 상당구 상당로 69", u"2층 (북문로1가)",
       u"360-011"},
      {u"충북 청주시 상당구 북문로1가 5", u"충청북도 청주시 상당구 상당로 69", u" (북문로1가)", u"360-011"},
      // No such lot: found by the building name, past a row without a name and another building.
      {u"서울 강남구 대치동 현대아파트 3동 201호", u"서울특별시 강남구 선릉로 221", u" 3동 201호 (대치동,현대)",
       u"135-282"},
  };
  for (const Case& c : cases) {
    const QString address = QStringView(c.address).toString();
    SCOPED_TRACE(address.toStdString());
    QString road, detail, postcode;
    ASSERT_TRUE(xConvertAddress(folder(), address, road, detail, postcode));
    EXPECT_EQ(road, QStringView(c.road));
    EXPECT_EQ(detail, QStringView(c.detail));
    EXPECT_EQ(postcode, QStringView(c.postcode));
  }
}

// Not found: false, and the screen's fields keep what the user typed.
TEST_F(AddressRoutinesTest, AnAddressNotFoundLeavesTheOutputsAlone) {
  const char16_t* addresses[] = {
      u"평양 중구 123-4",                   // no province table for it
      u"서울 강남구 역삼동 테헤란로",       // no digits, no building of that name
      u"서울 강남구 역삼동 12",             // lot 12 is not lot 1234
      u"서울 강남구 역삼동 77-1",           // no such lot
      u"서울 강남구 대치동 없는아파트 1동", // no such building
      u"",
  };
  for (const char16_t* address : addresses) {
    SCOPED_TRACE(QStringView(address).toString().toStdString());
    QString road = QStringLiteral("road"), detail = QStringLiteral("detail"), postcode = QStringLiteral("123-456");
    EXPECT_FALSE(xConvertAddress(folder(), QStringView(address).toString(), road, detail, postcode));
    EXPECT_EQ(road, u"road");
    EXPECT_EQ(detail, u"detail");
    EXPECT_EQ(postcode, u"123-456");
  }
}

TEST_F(AddressRoutinesTest, AMissingProvinceTableIsAFailureNamingIt) {
  QString road = QStringLiteral("road"), detail, postcode;
  try {
    xConvertAddress(folder(), QStringLiteral("부산 해운대구 우동 1-1"), road, detail, postcode);
    FAIL() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.kind(), Failure::Kind::NotFound);
    EXPECT_TRUE(failure.text().contains(u"ZIPBS", Qt::CaseInsensitive)) << failure.text().toStdString();
  }
  EXPECT_EQ(road, u"road");
}

TEST(AddressSplitTest, CutsAfterTheUnitWordsOrAtFortyBytes) {
  const QString thirtyNine = QString(39, u'x');
  struct Case {
    QString address;
    QString region;
    QString detail;
  } cases[] = {
      {QStringLiteral("서울시 강남구 역삼동 123-4 5층"), QStringLiteral("서울시 강남구 역삼동"),
       QStringLiteral("123-4 5층")},
      {QStringLiteral("강남구 역삼동 123"), QStringLiteral("강남구 역삼동"), QStringLiteral("123")},
      {QStringLiteral("경기도 화성시 향남읍 123"), QStringLiteral("경기도 화성시 향남읍"), QStringLiteral("123")},
      {QStringLiteral("청원군 오창읍 양청리 12 3층"), QStringLiteral("청원군 오창읍 양청리"),
       QStringLiteral("12 3층")},
      // A unit word ahead of the first one leaves its piece empty; nothing is lost from the detail.
      {QStringLiteral("역삼동 강남구 123"), QStringLiteral("역삼동 강남구"), QStringLiteral("123")},
      {QStringLiteral("123-4"), QStringLiteral("123-4"), QString()},
      {thirtyNine + QStringLiteral("가나다"), thirtyNine, QStringLiteral("가나다")},
      {QString(45, u'y'), QString(40, u'y'), QString(5, u'y')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address.toStdString());
    EXPECT_EQ(xSplitAddress(c.address, 1), c.region);
    EXPECT_EQ(xSplitAddress(c.address, 2), c.detail);
  }
}

}  // namespace
