// The company screen driven as a user would: a new company typed and saved,
// changed, deleted; the number question; the call a jump brings, linked into
// the recent call log (read back through python3-dbf); a jump whose pending
// save is refused; the road-name boxes while entering and modifying.
#include "companies/attachments/attachment_dialogs.h"
#include "companies/attachments/record_picture_window.h"
#include "companies/company/company_screen.h"
#include "companies/register/company_register_screen.h"
#include "tests/companies/company/company_record_fixture.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/routines/date_routines.h"
#include "foundation/widgets/message_boxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <array>

using namespace Qt::StringLiterals;

namespace {

class CompanyScreenTest : public CompanyRecordTest {
 protected:
  void SetUp() override {
    CompanyRecordTest::SetUp();
    addCompany(1, {{"SLM01", u"한빛상사"_s}, {"SLM27", u"02  -555-1234"_s}, {"SLM22", u"서울 중구"_s}});
    addCompany(2, {{"SLM01", u"다온전자"_s}, {"SLM12", u"010-9999-0000"_s}, {"SLM80", u"Y"_s},
                   {"SLM21", u"06236"_s}, {"SLM22", u"서울 강남구 테헤란로"_s}, {"SLM23", u"152"_s},
                   {"SLM81", u"135-080"_s}, {"SLM82", u"서울 강남구 역삼동"_s}, {"SLM83", u"123-4"_s}});
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
  }
  void TearDown() override {
    screen.close();
    CompanyRecordTest::TearDown();
  }

  QString text(const char* field) { return screen.fieldEdit(QString::fromLatin1(field))->text(); }
  void type(const char* field, const QString& value) {
    TxEdit* edit = screen.fieldEdit(QString::fromLatin1(field));
    edit->setFocus();
    edit->selectAll();
    if (value.isEmpty()) QTest::keyClick(edit, Qt::Key_Delete);
    // Hangul has no key code of its own: each letter comes as a key's text.
    for (const QChar letter : value)
      QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(letter), Qt::NoModifier);
  }
  void goTo(int n, const QString& callNo = {}, const QString& phone = {}) {
    screen.GoToCompany(nullptr, phone, number(n), callNo);
  }

  ScriptedMessageBoxes boxes{true};
  TFormCorpMain screen;
};

TEST_F(CompanyScreenTest, ANewCompanyIsSavedChangedAndDeleted) {
  EXPECT_EQ(screen.panel()->title(), u"조회"_s);
  EXPECT_EQ(text("SLM01"), u"한빛상사"_s);  // the last row in name order shown first

  screen.run(ScreenCommand::New);
  EXPECT_EQ(screen.panel()->title(), u"입력"_s);
  EXPECT_EQ(text("SLM05"), number(3));
  EXPECT_EQ(screen.lastNumberLabel()->text(), number(2));
  EXPECT_TRUE(text("SLM12").startsWith(u"01"_s));
  type("SLM01", u"새봄식품"_s);
  screen.mailingBox(true)->setChecked(true);
  screen.memo()->setPlainText(u"첫 거래"_s);
  // A mobile passed over keeps its "01" on screen but stores no number:
  // the empty mask, as a box emptied stores it.
  type("SLM12", u"01"_s);
  QTest::keyClick(screen.fieldEdit(u"SLM12"_s), Qt::Key_Tab);
  screen.run(ScreenCommand::Save);
  EXPECT_EQ(screen.panel()->title(), u"조회"_s);
  EXPECT_EQ(rowsAsPeerReads("SLC.DBF", QStringList{"SLM05", "SLM01", "SLM39", "SLM49", "SLM12", "SLM13", "SLM65"}).last(),
            u"+3|새봄식품|1|1|-|-|" u"%1새봄식품,,,,,,,"_s.arg(xDateToStr(QDate::currentDate())));

  screen.run(ScreenCommand::Modify);
  type("SLC08", u"김대표"_s);
  screen.run(ScreenCommand::Save);
  EXPECT_EQ(rowsAsPeerReads("SLC.DBF", QStringList{"SLM05", "SLC08"}).last(), u"+3|김대표"_s);

  screen.run(ScreenCommand::Delete);
  EXPECT_EQ(rowsAsPeerReads("SLC.DBF", "SLM05").last(), u"-3"_s);
  EXPECT_EQ(rowsAsPeerReads("SLEVENT.DBF", QStringList{"SLEVENT04", "SLEVENT05"}),
            QStringList({u"+입력|3"_s, u"+수정|3"_s, u"+삭제|3"_s}));
  // The next new company does not take the deleted one's number.
  screen.run(ScreenCommand::New);
  EXPECT_EQ(text("SLM05"), number(4));
  screen.run(ScreenCommand::Cancel);
  EXPECT_EQ(screen.panel()->title(), u"조회"_s);
}

TEST_F(CompanyScreenTest, BadInputKeepsTheEditAndItsText) {
  screen.run(ScreenCommand::New);
  // The number is the company's key, a number: letters typed there are
  // refused, not stored as the key.
  for (const QString& letters : {u"영업부"_s, u"A-"_s}) {
    type("SLM05", letters);
    EXPECT_EQ(text("SLM05"), number(3)) << letters.toStdString();
  }
  type("SLM07", u"20241345"_s);
  type("SLM01", u"잘못된날짜"_s);
  screen.run(ScreenCommand::Save);
  EXPECT_EQ(screen.panel()->title(), u"입력"_s);
  EXPECT_EQ(text("SLM01"), u"잘못된날짜"_s);
  EXPECT_EQ(rowsAsPeerReads("SLC.DBF", "SLM05").size(), 2);

  // A taken number answered No: nothing written, still entering.
  boxes.queueAnswers({false});
  type("SLM07", u"20240501"_s);
  type("SLM05", u"2"_s);
  screen.run(ScreenCommand::Save);
  EXPECT_EQ(screen.panel()->title(), u"입력"_s);
  EXPECT_EQ(rowsAsPeerReads("SLC.DBF", "SLM05").size(), 2);
  // Cancel answered No keeps the typed company.
  boxes.queueAnswers({false});
  screen.run(ScreenCommand::Cancel);
  EXPECT_EQ(text("SLM01"), u"잘못된날짜"_s);
}

// A new company's mobiles start with "01": a whole number typed on entering
// the field replaces it.
TEST_F(CompanyScreenTest, TypedMobilesReplaceThePrefill) {
  screen.run(ScreenCommand::New);
  for (const char* field : {"SLM12", "SLM13"}) {
    TxEdit* mobile = screen.fieldEdit(QString::fromLatin1(field));
    ASSERT_TRUE(mobile->text().startsWith(u"01"_s)) << field;
    mobile->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    QTest::keyClicks(mobile, u"01098765432"_s);
    QTest::keyClick(mobile, Qt::Key_Tab);
    EXPECT_EQ(mobile->text().trimmed(), u"010-9876-5432"_s) << field;
  }
}

// Tab walks each address block as it is laid out, row by row: postcode,
// line 1, line 2, road-name box, the two telephones, the fax, then the D.M
// box beside the fax; the number leads into the left panel, whose name
// has the keyboard after F2.
TEST_F(CompanyScreenTest, TabWalksTheAddressBlocksAsLaidOut) {
  screen.run(ScreenCommand::New);
  const auto field = [&](const char* name) -> QWidget* {
    if (QWidget* edit = screen.fieldEdit(QString::fromLatin1(name))) return edit;
    return screen.findChild<QWidget*>(QString::fromLatin1(name));
  };
  using Block = std::array<const char*, 8>;
  const Block site{"SLM21", "SLM22", "SLM23", "CheckBoxSLM80", "SLM27", "SLM29", "SLM28", "CheckBoxDM21"};
  const Block head{"SLM31", "SLM32", "SLM33", "CheckBoxSLM90", "SLM34", "SLM36", "SLM35", "CheckBoxDM31"};
  for (const Block& block : {site, head}) {
    field(block[0])->setFocus();
    for (std::size_t next = 1; next < block.size(); ++next) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      EXPECT_EQ(QApplication::focusWidget(), field(block[next])) << block[next];
    }
  }
  // F2 puts the keyboard on the name; from the number Tab walks the left
  // panel from its top, then the right column: the two address blocks, the
  // memo; then the command buttons.
  screen.run(ScreenCommand::Cancel);
  screen.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
  QTest::keyClick(&screen, Qt::Key_F2);
  EXPECT_EQ(QApplication::focusWidget(), field("SLM01"));
  const std::array<std::pair<const char*, const char*>, 3> steps{
      {{"SLM05", "SLM07"}, {"CheckBoxSMS49", "SLM21"}, {"CheckBoxDM31", "Memo1"}}};
  for (const auto& [from, to] : steps) {
    field(from)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), field(to)) << from;
  }
}

// The postcode edits take the six-digit code with its hyphen and the
// five-digit road-name code whole; the class code is typed in upper case.
TEST_F(CompanyScreenTest, PostcodesOfBothFormsAndTheClassCodeAreTakenWhole) {
  goTo(2);
  EXPECT_EQ(text("SLM21").trimmed(), u"06236"_s);
  screen.run(ScreenCommand::Modify);
  type("SLM31", u"135-080"_s);
  type("SLC06", u"a1"_s);
  screen.run(ScreenCommand::Save);
  EXPECT_EQ(screen.panel()->title(), u"조회"_s);
  EXPECT_EQ(rowsAsPeerReads("SLC.DBF", QStringList{"SLM05", "SLM21", "SLM31", "SLC06"}).last(),
            u"+2|06236|135-080|A1"_s);
}

// The register's 고객정보[F7] does not take over the company screen the
// user opened from the menu; one a jump positioned it may.
TEST_F(CompanyScreenTest, TheRegistersJumpLeavesAScreenInUseAlone) {
  TFormCorpRep registerScreen;
  QStringList shown;
  registerScreen.setServices({[&shown](QObject*, const QString& number) { shown << number; }});
  registerScreen.show();
  registerScreen.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&registerScreen));
  registerScreen.companies().goTop();
  QTest::keyClick(registerScreen.grid(), Qt::Key_F7);
  EXPECT_TRUE(shown.isEmpty());
  ASSERT_FALSE(boxes.shown().isEmpty());
  EXPECT_TRUE(boxes.shown().last().message.startsWith(u"{ 업체관리-업체자료 고객관리 } 창에서 하던 작업을 마무리 하시고"_s));

  goTo(2);
  registerScreen.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&registerScreen));
  QTest::keyClick(registerScreen.grid(), Qt::Key_F7);
  EXPECT_EQ(shown.size(), 1);
  registerScreen.close();
}

// The call a jump brings is linked by the next save: to the company found,
// or, when the key found none, only to a new company.
TEST_F(CompanyScreenTest, TheCallOfAJumpIsLinkedOnlyToTheCompanyItBelongsTo) {
  addCall("A1", "0255512345");
  addCall("B2", "01011112222");
  addCall("C3", "01033334444");

  goTo(1, u"A1"_s, u"02-555-1234"_s);
  EXPECT_EQ(text("SLM01"), u"한빛상사"_s);
  EXPECT_EQ(screen.fieldEdit(u"SLM27"_s)->palette().color(QPalette::Base), QColor(216, 228, 248));
  screen.run(ScreenCommand::Modify);
  screen.run(ScreenCommand::Save);

  goTo(9, u"B2"_s);  // no such company: the shown one stays
  EXPECT_EQ(text("SLM01"), u"한빛상사"_s);
  screen.run(ScreenCommand::New);
  type("SLM01", u"새손님"_s);
  screen.run(ScreenCommand::Save);

  goTo(9, u"C3"_s);
  screen.run(ScreenCommand::Modify);
  screen.run(ScreenCommand::Save);

  EXPECT_EQ(rowsAsPeerReads("SLCIDT.DBF", QStringList{"CIDSNUM", "CIDSERI", "CIDNAME", "CIDMODE", "CIDADDR"}),
            QStringList({u"+A1|1|한빛상사|C|서울 중구"_s, u"+B2|3|새손님|C|"_s, u"+C3||||"_s}));
}

// A jump while a new company waits with a taken number, the question
// answered No: the edit stays, the sought company comes into the panel,
// and the next save copies it under a new number.
TEST_F(CompanyScreenTest, AJumpWhosePendingSaveIsRefusedStopsWithTheSoughtCompanyInThePanel) {
  screen.run(ScreenCommand::New);
  type("SLM05", u"1"_s);
  type("SLM01", u"중복번호"_s);
  boxes.queueAnswers({false});
  goTo(2);
  EXPECT_EQ(screen.panel()->title(), u"입력"_s);
  EXPECT_EQ(text("SLM01"), u"다온전자"_s);
  EXPECT_EQ(rowsAsPeerReads("SLC.DBF", "SLM05").size(), 2);

  boxes.queueAnswers({true});  // the number question: take the next one
  screen.run(ScreenCommand::Save);
  EXPECT_EQ(screen.panel()->title(), u"조회"_s);
  EXPECT_EQ(rowsAsPeerReads("SLC.DBF", QStringList{"SLM05", "SLM01"}).last(), u"+3|다온전자"_s);
}

// Ticking and unticking "도로명": while modifying a road-name company the
// boxes switch between the stored forms; while entering, unticking or
// ticking without an address changes nothing.
TEST_F(CompanyScreenTest, TheRoadNameBoxSwitchesTheStoredFormsWhileModifying) {
  goTo(2);
  EXPECT_TRUE(screen.roadNameBox(true)->isChecked());
  screen.roadNameBox(true)->click();  // viewing: nothing changes
  EXPECT_TRUE(screen.roadNameBox(true)->isChecked());

  screen.run(ScreenCommand::Modify);
  screen.roadNameBox(true)->click();
  EXPECT_EQ(text("SLM22"), u"서울 강남구 역삼동"_s);
  EXPECT_EQ(text("SLM21").remove(u'-').trimmed(), u"135080"_s);
  screen.roadNameBox(true)->click();
  EXPECT_EQ(text("SLM22"), u"서울 강남구 테헤란로"_s);
  screen.roadNameBox(true)->click();
  screen.run(ScreenCommand::Save);
  EXPECT_EQ(rowsAsPeerReads("SLC.DBF", QStringList{"SLM80", "SLM22", "SLM82"}).last(),
            u"+N|서울 강남구 역삼동|서울 강남구 테헤란로"_s);

  screen.run(ScreenCommand::New);
  type("SLM22", u""_s);
  const bool before = screen.roadNameBox(true)->isChecked();
  screen.roadNameBox(true)->click();
  EXPECT_NE(screen.roadNameBox(true)->isChecked(), before);
  EXPECT_EQ(text("SLM22"), QString());
  screen.roadNameBox(true)->click();
  EXPECT_EQ(text("SLM22"), QString());
  screen.run(ScreenCommand::Cancel);
}

// The picture button says "그림있음" as soon as the picture window has
// saved the company's first picture, without moving to another company.
TEST_F(CompanyScreenTest, ThePictureButtonTellsOfAPictureJustSaved) {
  TFormSLImage window;
  AttachmentDialogs attachments([&window] { return &window; });
  screen.setAttachments(&attachments);
  goTo(1);
  QPushButton* button = screen.commandButton(u"SpeedButtonIMG"_s);
  EXPECT_EQ(button->text(), u"그림참조"_s);
  button->click();
  ASSERT_TRUE(window.isVisible());
  QImage drawn(20, 10, QImage::Format_RGB32);
  drawn.fill(Qt::blue);
  window.OpenInEditor = [drawn](const QString& copy) { return drawn.save(copy, "PNG"); };
  window.editPicture();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.content() == TFormSLImage::Content::Picture; }));
  ASSERT_TRUE(window.savePicture());
  EXPECT_EQ(button->text(), u"그림있음"_s);
  screen.setAttachments(nullptr);
}

}  // namespace
