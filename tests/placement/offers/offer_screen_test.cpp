// The job-offer screen under the offscreen platform: new with the duplicate
// checks, save, modify and delete read back through python3-dbf, and the
// jump from another screen.
#include "placement/offers/offer_screen.h"

#include "placement/offers/offer_dialogs.h"

#include "office/callbacks/owner_family.h"
#include "office/callbacks/record_attachments.h"

#include "tests/placement/browse/browse_fixture.h"
#include "foundation/edit/masked_edit.h"
#include "tests/support/next_dialog.h"
#include "placement/views/editor_windows.h"
#include "foundation/widgets/message_boxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QDate>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QTableView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>

namespace {

// What the hosts' dialogs were asked for, as "what:key".
class RecordingHosts : public RecordAttachments, public OwnerFamily {
 public:
  void showPicture(const PictureRequest& request) override { asked << QStringLiteral("picture:") + request.ImageKey; }
  // The comma operator logs the request first and then returns false.
  bool editMemo(QWidget*, const MemoRequest& request) override { return asked << QStringLiteral("memo:") + request.MemoFile, false; }
  void editDocuments(QWidget*, const QString& ownerKey, const QString&) override { asked << QStringLiteral("documents:") + ownerKey; }
  // Kind and number are joined without a separator, so a call for offer 2 reads "calls:Y" followed
  // by the padded code.
  void showReceivedCalls(QWidget*, const QString& kind, const QString& no) override { asked << QStringLiteral("calls:") + kind + no; }
  bool editBusinessRegistration(QWidget*, const RegistrationRequest& request) override {
    return asked << QStringLiteral("registration:") + request.OwnerNo + u'/' + request.DefName, false;
  }
  void editFamily(QWidget*, const QString& ownerKey, const QString&) override { asked << QStringLiteral("family:") + ownerKey; }
  void editAnniversaries(QWidget*, const AnniversaryRequest& request) override {
    asked << QStringLiteral("anniversaries:") + request.OwnerKey + u'/' + request.MasterKeyField;
  }
  // The requests in the order they came. The test compares the whole list, so a missing, doubled
  // or reordered call shows.
  QStringList asked;
};

// Two offers, the second with one history row and one placement, behind a screen that is already
// showing. The screen is a member and so is constructed before SetUp adds the rows; it is shown
// after them, and the tests rely on it listing them then.
class OfferScreenTest : public BrowseFolderTest {
 protected:
  void SetUp() override {
    BrowseFolderTest::SetUp();
    addRow("ILY.DBF", {{"ILY01", code(1)}, {"ILY03", QStringLiteral("대한상사")},
                       {"ILY13", QStringLiteral("02  -333-4444")}, {"SLM55", QStringLiteral("대한상사0233334444")}});
    // The search key SLM55 is written by hand next to the fields it is made of: the name, then the
    // digits of 010-5555-6666. The duplicate check on telephones searches this key, so the two
    // must agree.
    addRow("ILY.DBF", {{"ILY01", code(2)}, {"ILY03", QStringLiteral("민국식당")},
                       {"ILY10", QStringLiteral("010-5555-6666")}, {"SLM55", QStringLiteral("민국식당01055556666")}});
    addDependants(QStringLiteral("Y"), 2);
    screen.show();
    // The tests on keyboard focus need a window that is really up. A failure here also keeps the
    // test body from running.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
  }

  // Types text into the field and presses Enter there.
  void enter(const char* field, const QString& text) {
    // setText puts the text in without key strokes; the Return key is what sets off the field's
    // checks. A list of duplicates opens inside that key click, so a test must register its dialog
    // handler before calling this.
    TxEdit* edit = screen.edit(QString::fromLatin1(field));
    edit->setFocus();
    edit->setText(text);
    QTest::keyClick(edit, Qt::Key_Return);
  }

  // Declared before the screen, so that the scripted boxes exist before the screen is constructed
  // and until after it is destroyed.
  ScriptedMessageBoxes boxes;
  TFormIKCliMain screen;
};

// One long run in which each stage builds on the one before: two offers at the start, a third
// entered and changed, and offer 2 deleted at the end.
TEST_F(OfferScreenTest, NewEntryMeetsItsDuplicatesThenIsSavedChangedAndDeleted) {
  EXPECT_EQ(screen.codeEdit()->text(), code(2));  // the highest code first
  EXPECT_EQ(screen.counter()->text(), QStringLiteral("2 / 2"));
  EXPECT_EQ(screen.historyGrid()->model()->rowCount(), 1);
  EXPECT_EQ(screen.placementGrid()->model()->rowCount(), 1);
  EXPECT_FALSE(screen.button(ScreenCommand::Delete)->text().contains(u"F4"));

  screen.run(ScreenCommand::New);
  EXPECT_EQ(screen.panel()->title(), QStringLiteral("입력"));
  // The new code is one above the highest in the table: 2 + 1 = 3.
  EXPECT_EQ(screen.codeEdit()->text(), code(3));
  EXPECT_EQ(screen.edit(QStringLiteral("ILY02"))->text(), QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")));
  EXPECT_EQ(screen.edit(QStringLiteral("ILY04"))->text(), QStringLiteral("여"));
  EXPECT_EQ(screen.historyGrid()->model()->rowCount(), 0);

  // A taken name and a taken telephone each list their offers; Esc goes on
  // with the entry.
  QString listed;
  // The handler notes the first cell of the list, which is the offer's code, and closes the list
  // without choosing.
  onNextDialog([&](QDialog& list) {
    listed = list.findChild<QTableView*>()->model()->index(0, 0).data().toString();
    list.reject();
  });
  // "대한" is the beginning of the name of offer 1, which is enough for the list to open.
  enter("ILY03", QStringLiteral("대한"));
  EXPECT_EQ(listed.trimmed(), QStringLiteral("1"));
  EXPECT_EQ(screen.mode(), ScreenMode::Insert);
  // Emptied so that the answer of the first list can't pass for that of the second.
  listed.clear();
  onNextDialog([&](QDialog& list) {
    listed = list.findChild<QTableView*>()->model()->index(0, 0).data().toString();
    list.reject();
  });
  enter("ILY10", QStringLiteral("010-5555-6666"));
  EXPECT_EQ(listed.trimmed(), QStringLiteral("2"));
  EXPECT_EQ(screen.mode(), ScreenMode::Insert);

  // The name typed before was a taken one and is replaced here. No offer begins with the new one,
  // so no handler is set for a list.
  enter("ILY03", QStringLiteral("새나라상회"));
  screen.edit(QStringLiteral("ILY07"))->setText(QStringLiteral("900101-1234567"));
  // The field was filled without ever getting the focus, so the event of leaving it is sent by
  // hand.
  QFocusEvent leave(QEvent::FocusOut);
  QApplication::sendEvent(screen.edit(QStringLiteral("ILY07")), &leave);  // leaving it fills the age
  // A lower bound and not an exact age, because the age grows with the day on which the test runs.
  EXPECT_GT(screen.edit(QStringLiteral("ILY05"))->text().toInt(), 30);
  screen.memoEdit()->setPlainText(QStringLiteral("첫 메모"));
  screen.run(ScreenCommand::Save);
  EXPECT_EQ(screen.mode(), ScreenMode::Browse);
  // The sign before each value tells the state of the row: "+" for a live one, "-" for one flagged
  // as deleted.
  EXPECT_EQ(rowsAsPeerReads("ILY.DBF", "ILY03"),
            QStringList({QStringLiteral("+대한상사"), QStringLiteral("+민국식당"), QStringLiteral("+새나라상회")}));
  EXPECT_EQ(rowsAsPeerReads("ILY.DBF", "ILY01").last(), QStringLiteral("+3"));
  // The second mobile kept its "01" untouched: it stores no number, the
  // empty mask as an emptied box stores it.
  EXPECT_EQ(rowsAsPeerReads("ILY.DBF", QStringList{QStringLiteral("ILY10"), QStringLiteral("ILY15")}).last(),
            QStringLiteral("+010 -5555-6666|-"));
  EXPECT_EQ(screen.counter()->text(), QStringLiteral("3 / 3"));

  screen.run(ScreenCommand::Modify);
  screen.edit(QStringLiteral("ILY03"))->setText(QStringLiteral("새나라상사"));
  screen.run(ScreenCommand::Save);
  // The changed name stands in the same last row; Modify must not append another one.
  EXPECT_EQ(rowsAsPeerReads("ILY.DBF", "ILY03").last(), QStringLiteral("+새나라상사"));

  // The delete of offer 2 takes its history, keeps its placement.
  screen.GoToOffer(nullptr, QString(), QStringLiteral("2"), QString());
  // The answer is queued first, because the delete asks its question before run returns.
  boxes.queueAnswers({true});
  screen.run(ScreenCommand::Delete);
  EXPECT_EQ(rowsAsPeerReads("ILY.DBF", "ILY01"),
            QStringList({QStringLiteral("+1"), QStringLiteral("-2"), QStringLiteral("+3")}));
  // The history is tied to the offer by "Y" and the code padded to ten places, while the placement
  // below holds the bare code.
  EXPECT_EQ(rowsAsPeerReads("ILH.DBF", "ILH02"), QStringList({QStringLiteral("-Y         2")}));
  EXPECT_EQ(rowsAsPeerReads("ILS.DBF", "ILS11"), QStringList({QStringLiteral("+2")}));
  EXPECT_TRUE(boxes.shown().last().message.startsWith(QStringLiteral("확실히 삭제하겠습니까")));
}

// A new offer's mobiles start with "01": a whole number typed on entering
// the field replaces it. The postcode takes both of its forms whole.
TEST_F(OfferScreenTest, TypedMobilesReplaceThePrefillAndPostcodesKeepBothForms) {
  screen.run(ScreenCommand::New);
  for (const char* field : {"ILY15", "ILY10"}) {
    TxEdit* mobile = screen.edit(QString::fromLatin1(field));
    // Without the "01" in the field there would be nothing to replace and the rest would prove
    // nothing, so the test stops here.
    ASSERT_TRUE(mobile->text().startsWith(u"01")) << field;
    // The reason matters: the field is entered as by the Tab key, the way in which typing is meant
    // to replace what it holds.
    mobile->setFocus(Qt::TabFocusReason);
    // Lets the work posted by the focus change run before the first key arrives.
    QCoreApplication::processEvents();
    QTest::keyClicks(mobile, QStringLiteral("01098765432"));
    QTest::keyClick(mobile, Qt::Key_Tab);
    // The mask pads the first group to four places, so the blanks are taken out before comparing.
    EXPECT_EQ(mobile->text().remove(u' '), QStringLiteral("010-9876-5432")) << field;
  }
  TxEdit* postcode = screen.edit(QStringLiteral("ILY31"));
  for (const QString& code : {QStringLiteral("06236"), QStringLiteral("135-080")}) {
    postcode->setText(code);
    EXPECT_EQ(postcode->text().trimmed(), code);
  }
}

// Tab walks past the lists (which do not hold it) to every command button
// that may run, 구인알선 among them when it may; a click still leaves the
// keyboard where it was.
TEST_F(OfferScreenTest, TheCommandButtonsAreReachedByTab) {
  QSet<QWidget*> walked;
  // The walk starts in the memo, so it also needs the memo to pass Tab on instead of keeping it as
  // text.
  screen.memoEdit()->setFocus();
  // Sixty presses are meant to be more than a full round of the window. Each widget is noted
  // before the press that leaves it, the memo included.
  for (int presses = 0; presses < 60; ++presses) {
    walked.insert(screen.focusWidget());
    QTest::keyClick(screen.focusWidget(), Qt::Key_Tab);
  }
  int buttons = 0;
  // The buttons are picked by their captions. One whose caption changes has to be changed here
  // too, or the loop passes it over.
  const QStringList commandBar = {"메모장",     "그림참조", "문서파일", "가족사항", "기념관리", "사업자정보",
                                  "수신내역",   "개별문자", "e-메일전송", "상담이력", "구인알선", "환경설정"};
  for (QPushButton* button : screen.findChildren<QPushButton*>()) {
    if (!commandBar.contains(button->text()) || !button->isEnabled() || !button->isVisibleTo(&screen)) continue;
    ++buttons;
    EXPECT_TRUE(walked.contains(button)) << button->text().toStdString();
    // The policy may hold the Tab bit but not the click bit; that is what leaves the keyboard in
    // place on a click.
    EXPECT_FALSE(button->focusPolicy() & Qt::ClickFocus) << button->text().toStdString();
  }
  // Guards against a loop that skipped all the buttons and so checked nothing.
  EXPECT_GT(buttons, 0);
}

// Browsing, the keyboard is on the consultation history, where the frame's
// hidden list of offers would stand: at opening and once an edit ends,
// never on that hidden list nor on the memo beside the record.
TEST_F(OfferScreenTest, BrowsingTheKeyboardIsOnTheHistoryList) {
  EXPECT_EQ(screen.focusWidget(), screen.historyGrid());
  screen.run(ScreenCommand::Modify);
  ASSERT_EQ(screen.mode(), ScreenMode::Modify);
  EXPECT_EQ(screen.focusWidget(), screen.edit(QStringLiteral("ILY02")));
  screen.run(ScreenCommand::Cancel);
  EXPECT_EQ(screen.focusWidget(), screen.historyGrid());
}

// F12 in the list takes the selected offer: the entry under way is dropped, the screen goes back
// to browsing and shows the chosen offer.
TEST_F(OfferScreenTest, ChoosingAListedOfferAbandonsTheEntry) {
  screen.run(ScreenCommand::New);
  onNextDialog([](QDialog& list) { QTest::keyClick(&list, Qt::Key_F12); });
  enter("ILY03", QStringLiteral("대한상사"));
  EXPECT_EQ(screen.mode(), ScreenMode::Browse);
  EXPECT_EQ(screen.edit(QStringLiteral("ILY03"))->text(), QStringLiteral("대한상사"));
  EXPECT_EQ(rowsAsPeerReads("ILY.DBF", "ILY01").size(), 2);  // nothing written
}

TEST_F(OfferScreenTest, JumpFindsTheOfferAndMarksTheCallersPhoneAndIsRefusedWhileInUse) {
  // Opened in the ordinary way the screen counts as in use; once a jump has opened it, it no
  // longer does.
  EXPECT_TRUE(recordScreenInUse(QStringLiteral("TFormIKCliMain")));

  // The caller's number is written with blanks and the stored one with dashes, yet they must match
  // for the field ILY10 to be coloured.
  screen.GoToOffer(nullptr, QStringLiteral("010 5555 6666"), QStringLiteral("2"), QStringLiteral("전화"));
  EXPECT_TRUE(screen.JumpOpened());
  EXPECT_FALSE(recordScreenInUse(QStringLiteral("TFormIKCliMain")));
  EXPECT_EQ(screen.edit(QStringLiteral("ILY03"))->text(), QStringLiteral("민국식당"));
  EXPECT_EQ(screen.edit(QStringLiteral("ILY10"))->color(), QColor(0xD8, 0xE4, 0xF8));
  EXPECT_EQ(screen.CallerNote(), QStringLiteral("전화"));

  // There is no offer 99, so the jump leaves the screen on the offer it was showing.
  screen.GoToOffer(nullptr, QString(), QStringLiteral("99"), QString());
  EXPECT_EQ(screen.edit(QStringLiteral("ILY03"))->text(), QStringLiteral("민국식당"));

  // A pending entry is saved before the jump moves.
  screen.NewOffer();
  screen.edit(QStringLiteral("ILY03"))->setText(QStringLiteral("전화로온손님"));
  screen.GoToOffer(nullptr, QString(), QStringLiteral("1"), QString());
  EXPECT_EQ(screen.mode(), ScreenMode::Browse);
  EXPECT_EQ(rowsAsPeerReads("ILY.DBF", "ILY03").last(), QStringLiteral("+전화로온손님"));
  // The save and the move are both done by the one jump: the entry is in the table and offer 1 is
  // on the screen.
  EXPECT_EQ(screen.edit(QStringLiteral("ILY03"))->text(), QStringLiteral("대한상사"));
}

TEST_F(OfferScreenTest, SettingsSavedInTheDialogRenameTheFieldAtOnce) {
  EXPECT_EQ(screen.fieldCaption(QStringLiteral("ILY21"))->text(), QStringLiteral("교통편"));
  onNextDialog([](QDialog& dialog) {
    // The cast is not checked at run time, so the next dialog to open has to be the settings
    // dialog.
    auto& settings = static_cast<TFormIKCliSet&>(dialog);
    EXPECT_EQ(settings.captionEdit(0)->text(), QStringLiteral("교 통 편"));
    // The tick is needed as well as the text; without it the screen keeps its own caption.
    settings.renameBox(0)->setChecked(true);
    settings.captionEdit(0)->setText(QStringLiteral("주차"));
    QTest::keyClick(&settings, Qt::Key_F12);
  });
  // The click returns after the dialog has closed, so the label can be read right away.
  screen.commandButton(OfferCommand::Settings)->click();
  EXPECT_EQ(screen.fieldCaption(QStringLiteral("ILY21"))->text(), QStringLiteral("주차"));
}

TEST_F(OfferScreenTest, AttachmentsAreAskedForTheOfferShownWithTheirOwnerKeys) {
  EXPECT_FALSE(screen.commandButton(OfferCommand::Family)->isEnabled());  // no host: not in the program
  RecordingHosts hosts;
  screen.setServices({.attachments = &hosts, .family = &hosts});
  // The order of this list is the order of the expected requests below.
  for (OfferCommand command : {OfferCommand::Picture, OfferCommand::Documents, OfferCommand::Calls,
                               OfferCommand::Registration, OfferCommand::Family, OfferCommand::Anniversaries})
    screen.commandButton(command)->click();
  // The owner keys differ by host: the picture takes "Y2" without padding, documents, calls and
  // family "Y" with the padded code, the registration the bare padded code with the offer's name,
  // and the anniversaries "T" with the padded code and the key field ILY01.
  EXPECT_EQ(hosts.asked, QStringList({QStringLiteral("picture:Y2"), QStringLiteral("documents:Y") + code(2),
                                      QStringLiteral("calls:Y") + code(2),
                                      QStringLiteral("registration:") + code(2) + QStringLiteral("/민국식당"),
                                      QStringLiteral("family:Y") + code(2),
                                      QStringLiteral("anniversaries:T") + code(2) + QStringLiteral("/ILY01")}));
  screen.run(ScreenCommand::New);
  EXPECT_FALSE(screen.commandButton(OfferCommand::Documents)->isEnabled());  // not while entering
}

}  // namespace
