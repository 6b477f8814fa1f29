// The counsellor screen with the postcode lookup its host installs, over
// books written by python3-dbf: Enter in its postcode and address fields
// fills the address block.
#include "tests/companies/postcode/postcode_fixture.h"
#include "tests/companies/postcode/zip_seek_answerer.h"

#include "office/agency/shell_table_layouts.h"
#include "office/counsellors/counsellor_screen.h"
#include "foundation/edit/masked_edit.h"
#include "companies/postcode/zip_code_lookup.h"
#include "foundation/tables/table_layouts.h"
#include "foundation/widgets/message_boxes.h"

#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class CounsellorPostcodeTest : public PostcodeTest {
 protected:
  void SetUp() override {
    PostcodeTest::SetUp();
    registerShellTables();
    dbf::Table::create(dataPath(QStringLiteral("ILN.DBF")), findTableLayout(u"ILN.DBF")->fields);
    writeBooks(false, false);
  }

  static void enterIn(QWidget* field) {
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Return);
  }

  ScriptedMessageBoxes boxes;
};

TEST_F(CounsellorPostcodeTest, PostcodeAndAddressFieldsFillTheAddressBlock) {
  TFormIKDriver screen;
  ZipCodeLookup postcodes(&screen);
  screen.setPostcodeLookup(&postcodes);
  screen.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
  screen.run(ScreenCommand::New);

  // A whole postcode: found at once, its area code put before the number.
  screen.phoneEdit()->setText(QStringLiteral("    -777-1234"));
  screen.detailEdit()->setText(QStringLiteral("2층"));
  screen.postcodeEdit()->setText(QStringLiteral("463-400"));
  enterIn(screen.postcodeEdit());
  EXPECT_EQ(screen.addressEdit()->text(), QStringLiteral("경기 성남시 분당구 정자동 "));
  EXPECT_EQ(screen.detailEdit()->text(), QStringLiteral("2층"));
  EXPECT_TRUE(screen.phoneEdit()->text().startsWith(QStringLiteral("031 -777"))) << screen.phoneEdit()->text().toStdString();

  // A word in the address field: the dialog lists its rows; the long
  // address leaves its rest in front of the detail.
  ZipSeekAnswerer answerer([](TFormZipSeek& dialog) {
    EXPECT_EQ(dialog.grid(PostcodeBook::Parcel)->rowCount(), 1);
    dialog.choose();
  });
  screen.addressEdit()->setText(QStringLiteral("느티마을"));
  enterIn(screen.addressEdit());
  EXPECT_EQ(answerer.shown(), 1);
  EXPECT_EQ(screen.postcodeEdit()->text(), QStringLiteral("463-401"));
  EXPECT_EQ(screen.addressEdit()->text(), QStringLiteral("경기 성남시 분당구 느티마을한신아파트상"));
  EXPECT_EQ(screen.detailEdit()->text(), QStringLiteral("가동1 2층"));
  EXPECT_TRUE(boxes.shown().isEmpty());
}

}  // namespace
