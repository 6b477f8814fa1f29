// The related persons of a company under the offscreen platform: a new
// person's defaults, the two address lookups over a postcode book written
// by python3-dbf, each filling only its own block, and the rows written,
// read back with python3-dbf.
#include "tests/companies/satellite_fixture.h"
#include "tests/companies/postcode/zip_seek_answerer.h"

#include "foundation/edit/masked_edit.h"
#include "companies/relations/related_persons_screen.h"
#include "foundation/routines/date_routines.h"
#include "foundation/widgets/message_boxes.h"

#include <QGroupBox>
#include <QLabel>
#include <QTest>

namespace {

// An owner key is the number right-aligned to ten characters, then the kind letter: nine blanks, 3
// and C.
const QString kRelatedPersonsOwnerKey = QStringLiteral("         3C");

class RelatedPersonsTest : public SatelliteTest {
 protected:
  // Another owner's person goes into the table first, so it is row 0 of the file and the person
  // saved later is row 1. The owner key is set before the window is shown.
  void SetUp() override {
    SatelliteTest::SetUp();
    writeBooks(false, false);
    addRow("SLREL.DBF", {{"SLREL01", QStringLiteral("         4C")}, {"SLREL03", QStringLiteral("남의 사람")}});
    screen.OwnerKey = kRelatedPersonsOwnerKey;
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
  }

  TxEdit* edit(const char* field) const { return screen.edit(QString::fromLatin1(field)); }

  // Return pressed in an address edit starts its lookup, so the edit gets the focus first.
  static void enterIn(QWidget* field) {
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Return);
  }

  // Declared before the screen, so the scripted boxes exist before it is built and are destroyed
  // after it.
  ScriptedMessageBoxes boxes{true};
  TFormSLRelMain screen;
};

TEST_F(RelatedPersonsTest, AddressLookupsFillOnlyTheirOwnBlock) {
  // The table already holds a row, but it belongs to company 4 and is not counted.
  EXPECT_EQ(screen.counter()->text(), QStringLiteral("0 / 0"));
  screen.run(ScreenCommand::New);
  EXPECT_EQ(screen.panel()->title(), QStringLiteral("신규입력"));
  EXPECT_EQ(edit("SLREL02")->text(), xDateToStr(QDate::currentDate()));
  EXPECT_EQ(edit("SLREL12")->text().trimmed(), QStringLiteral("01 -"));
  EXPECT_TRUE(edit("SLREL03")->hasFocus());
  edit("SLREL03")->setText(QStringLiteral("홍길동"));
  edit("SLREL04")->setText(QStringLiteral("대표 부인"));
  // The area code fills four places before the first dash, so 02 is followed by two blanks.
  edit("SLREL27")->setText(QStringLiteral("02  -555-1234"));
  // One home number has no area code and the next has 051. The lookup must put 031 into both and
  // keep the digits after it.
  edit("SLREL34")->setText(QStringLiteral("    -123-4567"));
  edit("SLREL36")->setText(QStringLiteral("051 -222-3333"));
  edit("SLREL33")->setText(QStringLiteral("2층"));

  // The home search: its address is the search word, even when filled.
  edit("SLREL32")->setText(QStringLiteral("정자동"));
  {
    // The answerer has to exist before Return is pressed, because the dialog is opened and
    // answered within that key press. Its block ends with the search, so each search counts its
    // own dialogs.
    ZipSeekAnswerer answerer([](TFormZipSeek& dialog) {
      EXPECT_EQ(dialog.searchEdit()->text().trimmed(), QStringLiteral("정자동"));
      dialog.choose();
    });
    enterIn(edit("SLREL32"));
    EXPECT_EQ(answerer.shown(), 1);
  }
  EXPECT_EQ(edit("SLREL32")->text(), QStringLiteral("경기 성남시 분당구 정자동 "));
  // The detail typed before the search survives it; only the address and the area codes are
  // replaced.
  EXPECT_EQ(edit("SLREL33")->text(), QStringLiteral("2층"));
  EXPECT_EQ(edit("SLREL34")->text().trimmed(), QStringLiteral("031 -123-4567"));
  EXPECT_EQ(edit("SLREL36")->text().trimmed(), QStringLiteral("031 -222-3333"));
  EXPECT_EQ(edit("SLREL27")->text().trimmed(), QStringLiteral("02  -555-1234")) << "the workplace is not touched";
  // The focus went on to the detail once the window is back: the address
  // no longer wears the entry colour.
  screen.activateWindow();
  // Activating the window takes effect through the event loop, so the focus is waited for. The
  // colour is checked after that, once the address has lost the focus.
  EXPECT_TRUE(QTest::qWaitFor([&] { return edit("SLREL33")->hasFocus(); }));
  EXPECT_EQ(edit("SLREL32")->color(), QColor(Qt::white));

  // A cancelled workplace search changes nothing.
  edit("SLREL22")->setText(QStringLiteral("역삼"));
  {
    ZipSeekAnswerer answerer([](TFormZipSeek& dialog) { dialog.reject(); });
    enterIn(edit("SLREL22"));
    EXPECT_EQ(answerer.shown(), 1);
  }
  // After a cancel the search word itself stays in the address edit, and the area code 02 is kept.
  EXPECT_EQ(edit("SLREL22")->text(), QStringLiteral("역삼"));
  EXPECT_EQ(edit("SLREL27")->text().trimmed(), QStringLiteral("02  -555-1234"));
  EXPECT_EQ(edit("SLREL34")->text().trimmed(), QStringLiteral("031 -123-4567"));

  // The workplace search fills the workplace and leaves the home alone.
  edit("SLREL22")->setText(QStringLiteral("중방"));
  {
    ZipSeekAnswerer answerer([](TFormZipSeek& dialog) { dialog.choose(); });
    enterIn(edit("SLREL22"));
    EXPECT_EQ(answerer.shown(), 1);
  }
  EXPECT_EQ(edit("SLREL22")->text().trimmed(), QStringLiteral("경북 경산시 중방동"));
  // 02 gives way to 054 while 555-1234 stays. The other workplace number was never typed, so it
  // receives the area code alone.
  EXPECT_EQ(edit("SLREL27")->text().trimmed(), QStringLiteral("054 -555-1234"));
  EXPECT_EQ(edit("SLREL29")->text().trimmed(), QStringLiteral("054 -"));
  EXPECT_EQ(edit("SLREL32")->text(), QStringLiteral("경기 성남시 분당구 정자동 "));
  EXPECT_EQ(edit("SLREL34")->text().trimmed(), QStringLiteral("031 -123-4567"));
  EXPECT_EQ(edit("SLREL36")->text().trimmed(), QStringLiteral("031 -222-3333"));

  screen.run(ScreenCommand::Save);
  EXPECT_EQ(screen.panel()->title(), QStringLiteral("자료조회"));
  // The file now has two rows, but the counter shows only those of this owner.
  EXPECT_EQ(screen.counter()->text(), QStringLiteral("1 / 1"));
  QList<PeerRow> rows = peerRecords("SLREL.DBF");
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[1]["SLREL01"], kRelatedPersonsOwnerKey);
  EXPECT_EQ(rows[1]["SLREL03"].trimmed(), QStringLiteral("홍길동"));
  EXPECT_EQ(rows[1]["SLREL32"].trimmed(), QStringLiteral("경기 성남시 분당구 정자동"));
  EXPECT_EQ(rows[1]["SLREL34"].trimmed(), QStringLiteral("031 -123-4567"));
  EXPECT_EQ(rows[1]["SLREL22"].trimmed(), QStringLiteral("경북 경산시 중방동"));
  EXPECT_EQ(rows[1]["SLREL27"].trimmed(), QStringLiteral("054 -555-1234"));
  // The edit was opened with 01 in it and nothing was added, so the saved field must not contain
  // it.
  EXPECT_FALSE(rows[1]["SLREL12"].contains(QStringLiteral("01"))) << "the mobile's pre-fill is no number";

  screen.run(ScreenCommand::Delete);
  // The question names the person by the two texts typed above, SLREL03 and SLREL04.
  EXPECT_EQ(boxes.shown().last().message, QStringLiteral("홍길동 대표 부인\r\r 확실히 삭제하겠습니까 ?"));
  // Deleting only marks the row: it is still read back, with a minus sign, and the other owner's
  // row keeps its plus.
  EXPECT_EQ(peerColumn(peerRecords("SLREL.DBF"), "SLREL03"), QStringList({"+남의 사람", "-홍길동"}));
  // With this owner's only person gone, a second delete brings up the notice that there is nothing
  // to delete, although the other owner's row is still live in the table.
  screen.run(ScreenCommand::Delete);
  EXPECT_EQ(boxes.shown().last().message, QStringLiteral("삭제할 자료가 없습니다.\r\r확인 후 다시 작업바랍니다."));
}

}  // namespace
