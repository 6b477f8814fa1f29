// TxZipCode and its address dialog under the offscreen platform, over
// books written by python3-dbf: the lookups as a table of cases, bad input,
// and the dialog's own rules.
#include "tests/companies/postcode/postcode_fixture.h"
#include "tests/companies/postcode/zip_seek_answerer.h"

#include "foundation/edit/masked_edit.h"
#include "companies/postcode/zip_code.h"
#include "companies/postcode/zip_seek_dialog.h"
#include "foundation/widgets/message_boxes.h"

#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace postcode_fixture;

// These are 39 bytes in CP949. The next letter, 가, would take bytes 40 and 41 and so passes the
// 40-byte limit.
const QString kFortyBytes = QStringLiteral("경기 성남시 분당구 느티마을한신아파트상");

// What a host holds before the lookup: a failed lookup must leave it.
void fillOld(TxZipCode& zip) {
  zip.ZipCode = zip.Address = zip.Detail = zip.AreaCode = QStringLiteral("old");
}

class ZipCodeTest : public PostcodeTest {
 protected:
  ScriptedMessageBoxes boxes;
};

// Each case runs one lookup and compares the whole address block. A full postcode is looked up
// directly; an incomplete one, or a text, opens the dialog, whose choice fills the block. A
// cancelled dialog must leave all four fields as they were.
TEST_F(ZipCodeTest, LookupsFillTheAddressBlock) {
  writeBooks(true);
  struct Case {
    const char* name;
    bool byAddress;  // SeekAddress; else SeekZipCode
    const char* text;
    const char* detail;
    bool road;
    // The dialog: whether it shows, its search text and rows as shown, and
    // the row chosen (-1 cancels).
    bool dialog;
    const char* searchText;
    int rows;
    int choose;
    // The result.
    bool found;
    const char* zip;
    QString address;
    const char* detailOut;
    const char* area;
  };
  // The detail depends on the way taken. A road-name row chosen in the dialog replaces 3층 with the
  // town in brackets, while the same row found by its code keeps 3층. An address over the limit
  // puts its rest, 가동1, before 101호 either way, and once only. The area code comes back as stored,
  // three characters wide, hence "02 ".
  const Case cases[] = {
      {"empty mask", false, "   -   ", "2층", false, true, "", 0, -1, false, "old", "old", "old", "old"},
      {"7 characters: no dialog, detail unchanged", false, "135-080", "101호", false, false, nullptr, 0, 0, true,
       "135-080", QStringLiteral("서울 강남구 역삼동 "), "101호", "02 "},
      {"5 digits: 1,000 rows from the code on", false, "135-08", "2층", false, true, "135-08", kMaxPostcodeRows, 0,
       true, "135-080", QStringLiteral("서울 강남구 역삼동 "), "2층", "02 "},
      {"text holding a double quote", true, "\"행복\"", "", false, true, "\"행복\"", 1, 0, true, "110-100",
       QStringLiteral("서울 종로구 \"행복\"빌딩 "), "", "02 "},
      {"road-name detail", true, "테헤란로", "3층", true, true, "테헤란로", 1, 0, true, "135-080",
       QStringLiteral("서울특별시 강남구 테헤란로 "), "  (역삼동)", "02 "},
      {"road-name code keeps the detail", false, "135-080", "3층", true, false, nullptr, 0, 0, true, "135-080",
       QStringLiteral("서울특별시 강남구 테헤란로 "), "3층", "02 "},
      {"45 bytes split without breaking a letter", true, "느티마을", "101호", false, true, "느티마을", 1, 0, true,
       "463-401", kFortyBytes, "가동1 101호", "031"},
      {"45 bytes chosen again", true, "느티마을", "가동1 101호", false, true, "느티마을", 1, 0, true, "463-401",
       kFortyBytes, "가동1 101호", "031"},
      {"45 bytes by postcode keeps the rest", false, "463-401", "101호", false, false, nullptr, 0, 0, true,
       "463-401", kFortyBytes, "가동1 101호", "031"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Runs when the dialog appears, while the lookup below is still waiting for it. By then the
    // dialog has already searched the text it was given, so the rows can be counted without
    // pressing anything.
    ZipSeekAnswerer answerer([&c](TFormZipSeek& dialog) {
      QTableWidget* grid = dialog.grid(dialog.activeBook());
      EXPECT_EQ(dialog.searchEdit()->text(), QString::fromUtf8(c.searchText));
      EXPECT_EQ(dialog.activeBook(), c.road ? PostcodeBook::RoadName : PostcodeBook::Parcel);
      EXPECT_EQ(grid->rowCount(), c.rows);
      if (c.choose < 0) {
        dialog.reject();
        return;
      }
      grid->setCurrentCell(c.choose, 1);
      dialog.choose();
    });
    TxZipCode zip;
    fillOld(zip);
    const QString text = QString::fromUtf8(c.text), detail = QString::fromUtf8(c.detail);
    const bool found = c.byAddress ? zip.SeekAddress(text, detail, c.road) : zip.SeekZipCode(text, detail, c.road);
    // The checks inside the answerer count only if it ran. This line catches a dialog that failed
    // to appear, or one that appeared for a whole postcode.
    EXPECT_EQ(answerer.shown(), c.dialog ? 1 : 0);
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(zip.ZipCode, QString::fromUtf8(c.zip));
    EXPECT_EQ(zip.Address, c.address);
    EXPECT_EQ(zip.Detail, QString::fromUtf8(c.detailOut));
    EXPECT_EQ(zip.AreaCode, QString::fromUtf8(c.area));
    // fillOld does not set RoadName, so it is compared only after a successful lookup.
    if (found) {
      EXPECT_EQ(zip.RoadName, c.road);
    }
  }
  EXPECT_TRUE(boxes.shown().isEmpty());
}

// Each case must return zero and leave the old address block in place. A missing road-name book is
// reported before any dialog opens. A missing POSTCODE.DBF stops a direct lookup with a message,
// but a text search still opens the dialog, which then stays empty.
TEST_F(ZipCodeTest, BadInputGivesAClearResultAndChangesNothing) {
  struct Case {
    const char* name;
    bool parcelBook;  // POSTCODE.DBF in the data folder; never the road-name book
    int operation;  // 0 SeekAddress, 1 SeekZipCode, 2 SeekRecNo
    const char* text;
    bool road;
    bool dialog;
    const char* message;  // the start of the one message shown; none when null
  };
  const Case cases[] = {
      {"no road-name book: address", true, 0, "역삼", true, false, "자료실에서 전국도로명주소"},
      {"no road-name book: postcode", true, 1, "135-080", true, false, "자료실에서 전국도로명주소"},
      {"no road-name book: record number", true, 2, "", true, false, "자료실에서 전국도로명주소"},
      {"code not found", true, 1, "999-999", false, false, nullptr},
      {"code of a deleted row", true, 1, "100-011", false, false, nullptr},
      {"no postcode table: postcode", false, 1, "135-080", false, false, "POSTCODE.DBF"},
      {"no postcode table: search", false, 0, "역삼", false, true, "POSTCODE.DBF"},
      {"text with every quote", true, 0, "'\"[]", false, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An earlier case may have left the table and its index behind. Both go, so that a case
    // without the book really has none and a rewritten book gets a fresh index.
    QFile::remove(dataPath(QStringLiteral("POSTCODE.DBF")));
    QFile::remove(dataPath(QStringLiteral("POSTCODE.NSX")));
    if (c.parcelBook) writeBooks(false, false);
    // Made anew for each case, so the count below covers one lookup.
    ScriptedMessageBoxes messages;
    ZipSeekAnswerer answerer([](TFormZipSeek& dialog) {
      EXPECT_EQ(dialog.grid(PostcodeBook::Parcel)->rowCount(), 0);
      dialog.reject();
    });
    TxZipCode zip;
    fillOld(zip);
    const QString text = QString::fromUtf8(c.text);
    // The two address lookups return a bool and SeekRecNo a record number. Widened to one integer,
    // false and "no record" are both 0, so one check serves all three.
    const qint64 result = c.operation == 0   ? zip.SeekAddress(text, QStringLiteral("2층"), c.road)
                          : c.operation == 1 ? zip.SeekZipCode(text, QStringLiteral("2층"), c.road)
                                             : zip.SeekRecNo(c.road);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(answerer.shown(), c.dialog ? 1 : 0);
    for (const QString& field : {zip.ZipCode, zip.Address, zip.Detail, zip.AreaCode}) EXPECT_EQ(field, u"old");
    // A postcode that is absent or deleted is an ordinary miss: the caller learns of it from the
    // result and no message appears.
    if (!c.message) {
      EXPECT_TRUE(messages.shown().isEmpty());
      continue;
    }
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown()[0].message.contains(QString::fromUtf8(c.message)))
        << messages.shown()[0].message.toStdString();
  }
}

// Drives a dialog created directly, without TxZipCode, so its state can be checked after each
// step. The steps build on each other: the rows listed by Enter are still needed for the page
// change and the final choice.
TEST_F(ZipCodeTest, DialogRulesOfTheSearchAndTheChoice) {
  writeBooks(false);
  TFormZipSeek dialog(PostcodeBook::Parcel, QString(), QStringLiteral("2층"));
  dialog.show();

  // The search button refuses a blank text; Enter searches an empty key,
  // the first 1,000 live rows.
  dialog.searchPressed();
  EXPECT_EQ(dialog.messageLabel()->text(), QStringLiteral("공백으로는 검색이 안됩니다"));
  EXPECT_EQ(dialog.grid(PostcodeBook::Parcel)->rowCount(), 0);
  // OK with no row listed chooses nothing and the dialog stays.
  dialog.choose();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), 0);

  dialog.searchEdit()->setFocus();
  QTest::keyClick(dialog.searchEdit(), Qt::Key_Return);
  QTableWidget* grid = dialog.grid(PostcodeBook::Parcel);
  ASSERT_EQ(grid->rowCount(), kMaxPostcodeRows);
  // The first column numbers the list, right-aligned to four characters. The fourth holds the
  // record number, here 5, because 110-100 is the lowest live code.
  EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("   1"));
  EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("110-100"));
  EXPECT_EQ(grid->item(0, 3)->text(), QStringLiteral("5"));
  // The focus has moved from the search field to the grid, so another Enter chooses a row instead
  // of searching again.
  EXPECT_EQ(dialog.focusWidget(), grid);

  // The road-name page without its book: the message, and the page stays.
  dialog.pages()->setCurrentIndex(1);
  // One message, although the dialog also has to switch back to the parcel page: the return must
  // not raise it again.
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].message, kRoadNameBookMissing);
  EXPECT_EQ(dialog.activeBook(), PostcodeBook::Parcel);
  EXPECT_EQ(grid->rowCount(), kMaxPostcodeRows);

  // Enter in the grid chooses its current row.
  grid->setCurrentCell(2, 1);
  QTest::keyClick(grid, Qt::Key_Return);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // Grid row 2 is the third code, after 110-100 and 135-080: 135-081, which is record 2.
  EXPECT_EQ(dialog.ResultRecNo, 2);
  EXPECT_EQ(dialog.ResultZipCode, QStringLiteral("135-081"));
  EXPECT_EQ(dialog.ResultDetail, QStringLiteral("2층"));
  EXPECT_FALSE(dialog.ResultRoadName);
}

// The road-name book is installed here, so its page is hidden by the kind of lookup and not for
// want of the file. A record number returned from that page would point into the wrong table.
TEST_F(ZipCodeTest, RecordNumberComesFromTheParcelPageAlone) {
  writeBooks(true, false);
  TxZipCode zip;
  {
    ZipSeekAnswerer chooser([](TFormZipSeek& dialog) {
      EXPECT_FALSE(dialog.pages()->isTabVisible(1));
      dialog.searchEdit()->setText(QStringLiteral("정자동"));
      dialog.searchTyped();
      dialog.choose();
    });
    EXPECT_EQ(zip.SeekRecNo(false), 3);
    // This lookup hands back the record number and leaves the address block untouched, even after
    // a choice.
    EXPECT_TRUE(zip.ZipCode.isEmpty());
  }
  ZipSeekAnswerer canceller([](TFormZipSeek& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
  // Record numbers start at 1, so 0 can stand for a cancelled dialog.
  EXPECT_EQ(zip.SeekRecNo(false), 0);
}

}  // namespace
