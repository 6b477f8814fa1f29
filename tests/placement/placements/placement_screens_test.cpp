// The placement lists and editors under the offscreen platform, over real
// tables read back through python3-dbf.
#include "placement/placements/placement_editor.h"
#include "placement/placements/placement_lists.h"
#include "placement/placements/placement_opening.h"

#include "office/agency/job_agency_openers.h"
#include "office/agency/shell_table_layouts.h"
#include "office/callbacks/postcode_lookup.h"
#include "office/callbacks/sms_handover.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/excel/excel_export.h"
#include "placement/history/history_views.h"
#include "tests/placement/ledger/ledger_fixture.h"
#include "tests/support/next_dialog.h"
#include "tests/support/sheet_peer.h"
#include "placement/views/editor_windows.h"
#include "foundation/widgets/message_boxes.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// Numbers are text right-aligned in ten characters, nine blanks and a 5 here. Rows added by the
// tests and codes passed to the lists use the same padding, while the peer reads this number back
// without it, as "+5".
const QString kOffer = QStringLiteral("         5");
const QString kPlacementScreensSeeker = QStringLiteral("         7");
const QString kPlacementScreensNoSuchRow = QStringLiteral("데이타베이스파일");  // part of the database-problem text

// The job-seeker screen as the editor's jump sees it.
class SeekerScreen : public QWidget, public JumpableScreen {
 public:
  // No test hands this widget to the editor, so the object name and the JumpableScreen interface
  // are what it has to be recognised by.
  SeekerScreen() { setObjectName(QStringLiteral("TFormIKSupMain")); }
  bool JumpOpened() const override { return jumpOpened; }
  // False stands for a screen the user works on: a click on a code is then refused with a message.
  // CandidatesArePickedAndOpened sets it to true to let the jump through.
  bool jumpOpened = false;
};

// Keeps each request and reports success, so a test can check what the editor prepared without
// anything being sent.
class RecordingSms : public SmsHandover {
 public:
  bool SmsPrepare(const TxSMS& request) override {
    requests.append(request);
    return true;
  }
  bool SmsShowProvider() override { return false; }
  QList<TxSMS> requests;
};

// Answers each address search with the same choice and each postcode search with none, so no
// dialog is needed to look up an address.
class OneAddress : public PostcodeLookup {
 public:
  std::optional<PostcodeChoice> SeekZipCode(const QString&, const QString&, const QString&, bool) override {
    return std::nullopt;
  }
  std::optional<PostcodeChoice> SeekAddress(const QString& word, const QString& detail, bool) override {
    // The service factory makes a new object for each request and gives it away, so a test has no
    // pointer to it. The static member is how the searched word gets back to the test.
    asked = word;
    // The detail goes back as it came, so a detail already in the editor survives the lookup. The
    // area code differs from the offer's 02, which makes its replacement in the telephone visible.
    return PostcodeChoice{QStringLiteral("612-020"), QStringLiteral("부산 해운대구 우동"), detail,
                          QStringLiteral("051 ")};
  }
  inline static QString asked;
};

class PlacementScreensTest : public LedgerFolderTest {
 protected:
  // Builds one offer, one seeker and two placements. The tests count on these numbers: 1 and 2 are
  // taken, so the next free placement number is 3.
  void SetUp() override {
    LedgerFolderTest::SetUp();
    registerShellTables();
    // ILTABLE15.DBF holds the states a candidate can have. Its two rows are why a candidate's
    // state box has exactly two entries in the tests.
    dbf::Table::create(dataPath("ILTABLE15.DBF"), findTableLayout(u"ILTABLE15.DBF")->fields);
    addRow("ILTABLE15.DBF", {{"SEQ", QStringLiteral("  1")}, {"DATA", QStringLiteral("면접")}});
    addRow("ILTABLE15.DBF", {{"SEQ", QStringLiteral("  2")}, {"DATA", QStringLiteral("취업")}});
    addRow("ILM.DBF", {{"ILM01", kPlacementScreensSeeker}, {"ILM03", QStringLiteral("김철수")}});
    // A new placement for this offer starts with the address and telephones given here; ILY32, for
    // example, turns up in the editor as ILS32, and ILY15 is the telephone of the SMS request.
    addRow("ILY.DBF", {{"ILY01", kOffer},
                       {"ILY03", QStringLiteral("한국상사")},
                       {"ILY10", QStringLiteral("02  -555-0000")},
                       {"ILY13", QStringLiteral("02  -123-4567")},
                       {"ILY15", QStringLiteral("010-2222-3333")},
                       {"ILY31", QStringLiteral("100-011")},
                       {"ILY32", QStringLiteral("서울 중구")},
                       {"ILY33", QStringLiteral("1번지")}});
    // The only candidate sits in block 3, counted from 0: the letter D in ILSD1 to ILSD4 is the
    // fourth of the blocks. SLM67 repeats the codes as five ten-character slots parted by commas,
    // with the 7 in the fourth slot.
    addRow("ILS.DBF", {{"ILS01", QStringLiteral("         1")},
                       {"ILS11", kOffer},
                       {"ILS12", QStringLiteral("한국상사")},
                       {"ILS43", QStringLiteral("가사도우미")},
                       {"ILSD1", QStringLiteral("김철수")},
                       {"ILSD2", kPlacementScreensSeeker},
                       {"ILSD4", QStringLiteral("면접")},
                       {"SLM67", QStringLiteral("          ,          ,          ,         7,          ")}});
    // Placement 2 belongs to offer 15, whose number also ends in 5. It must stay out of offer 5's
    // list, which a comparison without the padding could get wrong, and it has no seeker.
    addRow("ILS.DBF", {{"ILS01", QStringLiteral("         2")}, {"ILS11", QStringLiteral("        15")}});
    // Only the offers list gets services. The seekers list stays without them, and
    // SmsAndAddressLookupUseTheBorrowedServices depends on that difference.
    offers.setEditorServices(services());
  }

  void TearDown() override {
    // Editors are children of the list that opened them, so each list's editors are closed before
    // the list itself.
    for (PlacementList* list : {static_cast<PlacementList*>(&offers), static_cast<PlacementList*>(&seekers)}) {
      for (QWidget* editor : list->findChildren<TFormIKSerData*>()) editor->close();
      list->close();
    }
    // No event loop runs at this point, so deletions put off by closing would stay in the queue.
    // They are carried out here, before the base class takes its own part down.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    LedgerFolderTest::TearDown();
  }

  // The lookup is handed over as a unique_ptr and belongs to the caller, while the SMS service is
  // lent as a pointer to a fixture member. The lambdas capture the fixture, so they must not be
  // called after it is gone.
  PlacementEditorServices services() {
    return {[](QWidget*) -> std::unique_ptr<PostcodeLookup> { return std::make_unique<OneAddress>(); },
            [this] { return &sms; },
            [this](QObject* sender, const QString& phone, const QString& code, const QString& kind, const QString&,
                   const QString& note) {
              // Records five strings in the order sender, phone, code, kind, note, which the jump
              // test compares as one list. The argument left out of the record is the unnamed one.
              // Returning true reports the jump as done.
              jumps << QStringList{sender->objectName(), phone, code, kind, note};
              return true;
            }};
  }

  // The code and name are set before LoadOffer, which loads the placements of that offer. The name
  // ends in a blank on purpose: the window title still shows a single blank before the closing
  // bracket.
  void showOffers() {
    offers.OfferCode = kOffer;
    offers.OfferName = QStringLiteral("한국상사 ");
    offers.show();
    offers.LoadOffer();
  }
  void showSeekers() {
    seekers.SeekerCode = kPlacementScreensSeeker;
    seekers.SeekerName = QStringLiteral("김철수");
    seekers.show();
    seekers.LoadSeeker();
  }

  // The open editors of both lists, by name.
  QStringList openEditors() {
    // An editor that was just closed may still wait for its deletion. Flushing first keeps it from
    // being found as a child of its list.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList names;
    for (QWidget* owner : {static_cast<QWidget*>(&offers), static_cast<QWidget*>(&seekers)})
      for (TFormIKSerData* editor : owner->findChildren<TFormIKSerData*>())
        if (editor->isVisible()) names << editor->objectName();
    // Sorting makes the result independent of which list owns an editor and of the order in which
    // they were opened.
    names.sort();
    return names;
  }
  // Gives null when no editor of that name is open, since qobject_cast passes null through.
  TFormIKSerData* editor(const QString& name) { return qobject_cast<TFormIKSerData*>(findOpenEditor(name)); }
  // Asks the list for the placement, then finds the editor by its name: number "         1" gives
  // "SerData1". The result shows which editor is open afterwards, not whether this call opened it.
  TFormIKSerData* edit(PlacementList& list, const QString& number) {
    list.EditPlacement(list.dataSet(), {}, {}, number);
    return editor(QStringLiteral("SerData") + number.trimmed());
  }
  // The name of a new placement's editor is fixed and does not hold its number, so a second call
  // while one is open finds that same editor.
  TFormIKSerData* newPlacement(const QString& offerCode = kOffer) {
    offers.NewPlacement(offers.dataSet(), offerCode, {});
    return editor(kNewPlacementEditor);
  }

  // A table object of its own plays the other user, so the lists and editors are not told of the
  // deletion. ASSERT_TRUE needs a void function, and when it fails it leaves only this helper, not
  // the calling test.
  static void deleteElsewhere(const QString& number) {
    dbf::Table other;
    xOpenILS(dataFolder(), other, false, false);
    ASSERT_TRUE(other.seek(number));
    // The record is locked around the deletion, as for a change to a table shared with others.
    other.lockRecord();
    other.deleteRecord();
    other.unlockRecord();
  }

  // The peer marks each row: "+1" is a live placement 1 and "-1" a deleted one that is still in
  // the file. The tests thus tell a deletion from a row that was never written.
  QStringList numbers() { return rowsAsPeerReads("ILS.DBF", "ILS01"); }
  static int rows(PlacementList& list) { return list.grid()->model()->rowCount(); }

  // Members are destroyed in reverse order, so the lists, declared last, go first. The message
  // boxes, the SMS recorder and the jump record outlive the lists and editors that use them.
  ScriptedMessageBoxes boxes;
  RecordingSms sms;
  QList<QStringList> jumps;
  TFormIKCliSer offers;
  TFormIKSupSer seekers;
};

TEST_F(PlacementScreensTest, ListsShowTheirOwnersPlacements) {
  showOffers();
  showSeekers();
  EXPECT_EQ(offers.windowTitle(), QStringLiteral(" 구인알선 ( 한국상사 )"));
  EXPECT_EQ(seekers.windowTitle(), QStringLiteral(" 구직알선 ( 김철수 )"));
  // Each list leaves out placement 2: it belongs to offer 15 and has no candidate.
  EXPECT_EQ(rows(offers), 1);
  EXPECT_EQ(rows(seekers), 1);
  EXPECT_EQ(offers.counter()->text(), QStringLiteral("1"));
  EXPECT_EQ(TFormIKCliSer::instance(), &offers);
  EXPECT_EQ(TFormIKSupSer::instance(), &seekers);
  EXPECT_NE(offers.button(QStringLiteral("BitBtnAdd")), nullptr);
  // Placements are added from the offer's list only, so the seeker's list has no such button at
  // all, not merely a disabled one.
  EXPECT_EQ(seekers.button(QStringLiteral("BitBtnAdd")), nullptr);
  // The pop-up item without a command is not offered; the grid's entries
  // are numbered on from the list's own.
  QStringList items;
  // Only the first three characters are compared, the mnemonic number and its dot, so the test
  // does not hang on the wording.
  for (const QAction* action : seekers.popupMenu()->actions()) items << action->text().left(3);
  EXPECT_EQ(items, (QStringList{"&1.", "&2.", "&3."}));
}

// One editor per placement, whichever list asks for it, and one
// new-placement editor per list.
TEST_F(PlacementScreensTest, SamePlacementTwiceFocusesOneEditor) {
  showOffers();
  showSeekers();
  TFormIKSerData* first = edit(offers, QStringLiteral("         1"));
  ASSERT_NE(first, nullptr);
  // The request comes from the other list, yet the editor opened by the offers list is the answer.
  // Its parent, checked below, is still the offers list.
  EXPECT_EQ(edit(seekers, QStringLiteral("         1")), first);
  TFormIKSerData* added = newPlacement();
  EXPECT_EQ(newPlacement(), added);
  EXPECT_EQ(openEditors(), (QStringList{QStringLiteral("SerData1"), QStringLiteral("SerDataNew")}));
  EXPECT_EQ(first->parent(), &offers);
  EXPECT_EQ(first->windowTitle(), QStringLiteral(" 구인상담관리 ( 수정 )"));
  EXPECT_EQ(first->edit(QStringLiteral("ILS43"))->text(), QStringLiteral("가사도우미"));
  EXPECT_EQ(first->candidateCode(3)->text(), kPlacementScreensSeeker);
  EXPECT_EQ(first->candidateState(3)->currentText(), QStringLiteral("면접"));
  // The editor also keeps the candidates as they were loaded, under the same block index as its
  // fields.
  EXPECT_EQ(first->LoadedCandidates[3].seekerCode, kPlacementScreensSeeker);
  EXPECT_EQ(added->windowTitle(), QStringLiteral(" 구인상담관리 ( 등록 )"));
  // Placements 1 and 2 exist, so 3 is proposed, even though offer 5's list shows only number 1.
  EXPECT_EQ(added->edit(QStringLiteral("ILS01"))->text(), QStringLiteral("         3"));
  EXPECT_EQ(added->edit(QStringLiteral("ILS32"))->text(), QStringLiteral("서울 중구"));
  EXPECT_EQ(added->candidateState(0)->count(), 2);
  EXPECT_TRUE(boxes.shown().isEmpty());
}

// The editor shows the offer's consultations and memo; a consultation
// saved for its placement number shows at once.
TEST_F(PlacementScreensTest, HistoryAndMemoAreTheOffers) {
  // The rows get the numbers 1 to 3, each being the count of rows so far plus one. The second
  // belongs to offer 15, so the editor must show two of the three.
  for (const char* owner : {"Y         5", "Y        15", "Y         5"})
    addRow("ILH.DBF", {{"ILH01", QStringLiteral("%1").arg(rowsAsPeerReads("ILH.DBF", "ILH01").size() + 1, 10)},
                       {"ILH02", QString::fromLatin1(owner)}});
  // The memo file carries the offer's number without its padding. The file's CR LF comes back from
  // the text field as a single line feed.
  writeFile(dataPath("MEMO/ILY-5.TXT"), QStringLiteral("담당자 김부장\r\n주 5일"));
  showOffers();
  TFormIKSerData* form = edit(offers, QStringLiteral("         1"));
  QTableView* history = form->historyGrid();
  EXPECT_EQ(history->model()->rowCount(), 2);
  // The newest consultation is the current row: index 1 of two, and index 2 once the third has
  // been added.
  EXPECT_EQ(history->currentIndex().row(), 1);
  EXPECT_EQ(form->memo()->toPlainText(), QStringLiteral("담당자 김부장\n주 5일"));

  addRow("ILH.DBF", {{"ILH01", QStringLiteral("         4")}, {"ILH02", QStringLiteral("Y         5")}});
  // The call takes the placement's number, not the offer's, though the history it reloads is the
  // offer's. The open editor is refreshed without being told directly.
  history_views::refreshAfterChange(QStringLiteral("         1"));
  EXPECT_EQ(history->model()->rowCount(), 3);
  EXPECT_EQ(history->currentIndex().row(), 2);
}

// A new placement saved from the offer's list shows at once in the open
// seeker's list, and its address and telephones go to the offer with
// its search keys.
TEST_F(PlacementScreensTest, SaveRefreshesAnOpenListAndWritesTheOffer) {
  // Both lists are open before the save, so that their refresh can be seen and not just a first
  // load.
  showOffers();
  showSeekers();
  TFormIKSerData* added = newPlacement();
  // Block 1 is the second block, so its values are saved in the fields with the letter B, such as
  // ILSB4 for the state.
  added->candidateName(1)->setText(QStringLiteral("김철수"));
  added->candidateCode(1)->setText(kPlacementScreensSeeker);
  added->candidateState(1)->setCurrentText(QStringLiteral("취업"));
  added->edit(QStringLiteral("ILS31"))->setText(QStringLiteral("06236"));
  added->edit(QStringLiteral("ILS32"))->setText(QStringLiteral("서울 종로구"));
  added->edit(QStringLiteral("ILS34"))->setText(QStringLiteral("02  -777-8888"));
  added->edit(QStringLiteral("ILS35"))->setText(QStringLiteral("010-4444-5555"));
  added->memo()->setPlainText(QStringLiteral("첫 알선"));
  // The save is triggered by a real key in a field, as a user would do it, so the editor must be
  // the active window first.
  added->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(added));
  QTest::keyClick(added->edit(QStringLiteral("ILS43")), Qt::Key_F12);

  EXPECT_TRUE(openEditors().isEmpty());
  EXPECT_TRUE(boxes.shown().isEmpty());
  EXPECT_EQ(numbers(), (QStringList{"+1", "+2", "+3"}));
  EXPECT_EQ(rowsAsPeerReads("ILS.DBF", "ILSB4").last(), QStringLiteral("+취업"));
  // SLM68 lists the names by block, parted by commas. Block 0 is empty and block 1 is filled,
  // which gives a leading comma and then the name; the empty blocks after it leave nothing.
  EXPECT_EQ(rowsAsPeerReads("ILS.DBF", "SLM68").last(), QStringLiteral("+,김철수"));
  EXPECT_EQ(rows(seekers), 2);
  EXPECT_EQ(rows(offers), 2);
  EXPECT_EQ(seekers.grid()->currentIndex().row(), 0);  // the row it stood on
  EXPECT_EQ(rowsAsPeerReads("ILS.DBF", "ILS31").last(), QStringLiteral("+06236"));
  EXPECT_EQ(rowsAsPeerReads("ILY.DBF", "ILY32"), QStringList{"+서울 종로구"});
  EXPECT_EQ(rowsAsPeerReads("ILY.DBF", "ILY13"), QStringList{"+02 -777-8888"});
  EXPECT_EQ(rowsAsPeerReads("ILY.DBF", "ILY15"), QStringList{"+010-4444-5555"});
  // The key joins the name and the telephones without blanks and hyphens: "02  -777-8888" becomes
  // 027778888. The offer's ILY10 was not edited and keeps 025550000, and a number that is missing
  // leaves an empty place between the commas.
  EXPECT_EQ(rowsAsPeerReads("ILY.DBF", "SLM55"), QStringList{"+한국상사,025550000,027778888,,01044445555"});
  // The edited address and the untouched detail "1번지" are joined without a blank.
  EXPECT_EQ(rowsAsPeerReads("ILY.DBF", "SLM66"), QStringList{"+서울 종로구1번지"});
  // The memo goes to the offer's file, in an encoding with two bytes for each Korean character.
  // The text was typed without a line end, and the file gets a CR LF.
  EXPECT_EQ(bytesOf(dataPath("MEMO/ILY-5.TXT")), QByteArray("\xC3\xB9 \xBE\xCB\xBC\xB1\r\n"));
}

// Clearing a candidate's name and saving empties the block, and the
// placement leaves that seeker's list.
TEST_F(PlacementScreensTest, ClearedCandidateLeavesTheSeekersList) {
  showSeekers();
  TFormIKSerData* changed = edit(seekers, QStringLiteral("         1"));
  // Only the name is cleared. The code and the state are left in their fields, so it is the save
  // that must empty the whole block.
  changed->candidateName(3)->setText(QString());
  changed->save();
  EXPECT_TRUE(openEditors().isEmpty());
  // Placement 1 is the first row. A bare "+" is a live row with an empty field, so the placement
  // itself is still there.
  for (const char* field : {"ILSD1", "ILSD2", "ILSD3", "ILSD4"})
    EXPECT_EQ(rowsAsPeerReads("ILS.DBF", field).first(), QStringLiteral("+")) << field;
  EXPECT_EQ(rows(seekers), 0);
  EXPECT_EQ(seekers.counter()->text(), QStringLiteral("0"));
}

// Bad numbers are told; the editor stays open with its input and nothing
// is written.
TEST_F(PlacementScreensTest, BadNumberIsToldAndNothingIsWritten) {
  // An empty open asks for a new placement; otherwise the existing one is edited. The same typed
  // "2" leads to a question for a new placement and to a plain message for an existing one.
  struct Case {
    const char* name;
    const char* open;  // the number of an existing placement; empty: a new one
    const char* typed;
    QString message;
  };
  const Case cases[] = {
      {"blank number", "", "  ", TFormIKSerData::kBlankNumberMessage},
      {"taken number, new placement, not renumbered", "", "2", TFormIKSerData::kDuplicateNumberQuestion},
      {"number of another offer's placement", "         1", "2", TFormIKSerData::kDuplicateNumberMessage},
  };
  showOffers();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString open = QString::fromLatin1(c.open);
    TFormIKSerData* form = open.isEmpty() ? newPlacement() : edit(offers, open);
    // The number is typed without padding, yet "2" must be recognised as the stored "         2".
    form->edit(QStringLiteral("ILS01"))->setText(QString::fromLatin1(c.typed));
    form->edit(QStringLiteral("ILS61"))->setText(QStringLiteral("지워지면 안 되는 입력"));
    // The boxes collect messages over all cases, so each case counts from where the last one
    // ended. No answer is queued here, and the duplicate question then does not lead to a
    // renumbering.
    const qsizetype before = boxes.shown().size();
    form->save();
    ASSERT_EQ(boxes.shown().size(), before + 1);
    EXPECT_EQ(boxes.shown().last().message, c.message);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->saveButton()->isEnabled());
    EXPECT_EQ(form->edit(QStringLiteral("ILS61"))->text(), QStringLiteral("지워지면 안 되는 입력"));
    EXPECT_EQ(numbers(), (QStringList{"+1", "+2"}));
    EXPECT_EQ(rowsAsPeerReads("ILS.DBF", "ILS61"), (QStringList{"+", "+"}));
    // The editor must be gone before the next case: a new placement would otherwise be answered
    // with the one still open and its old input.
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Yes to the duplicate question numbers the placement anew and saves it.
TEST_F(PlacementScreensTest, TakenNumberIsRenumberedWhenAsked) {
  showOffers();
  TFormIKSerData* form = newPlacement();
  // Numbers 1 and 2 are both taken, so after the yes the placement is saved as 3.
  form->edit(QStringLiteral("ILS01"))->setText(QStringLiteral("1"));
  boxes.queueAnswers({true});
  form->save();
  EXPECT_EQ(numbers(), (QStringList{"+1", "+2", "+3"}));
  EXPECT_TRUE(openEditors().isEmpty());
}

// The offer is gone when the placement is saved: the placement is written,
// the user is told, and no offer row is made.
TEST_F(PlacementScreensTest, OfferMissingAtSaveWritesThePlacementAndTellsIt) {
  showOffers();
  // No offer 99 exists, so the editor starts without an offer code, and the telephone shows only
  // what its empty mask leaves.
  TFormIKSerData* form = newPlacement(QStringLiteral("        99"));
  EXPECT_EQ(form->edit(QStringLiteral("ILS11"))->text(), QString());
  EXPECT_EQ(form->edit(QStringLiteral("ILS35"))->text().trimmed(), QStringLiteral("0  -"));
  form->edit(QStringLiteral("ILS12"))->setText(QStringLiteral("임시"));
  form->save();
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].message, TFormIKSerData::kOfferGoneMessage);
  EXPECT_EQ(numbers(), (QStringList{"+1", "+2", "+3"}));
  EXPECT_EQ(rowsAsPeerReads("ILS.DBF", "ILS12").last(), QStringLiteral("+임시"));
  // Offer 5 is still the only offer, so the save did not add one for the missing number.
  EXPECT_EQ(rowsAsPeerReads("ILY.DBF", "ILY01"), QStringList{"+5"});
  EXPECT_TRUE(openEditors().isEmpty());
}

// Another user deleted the placement the list still shows: modify and
// delete say so, and an editor already open writes nothing.
TEST_F(PlacementScreensTest, PlacementDeletedElsewhereIsToldAndNotWritten) {
  // A second placement of offer 5 leaves a live row in the list once number 1 is deleted.
  addRow("ILS.DBF", {{"ILS01", QStringLiteral("         3")}, {"ILS11", kOffer}});
  showOffers();
  // The editor must be open before the deletion, since it is to hold a row that vanishes under it.
  TFormIKSerData* open = edit(offers, QStringLiteral("         1"));
  deleteElsewhere(QStringLiteral("         1"));
  edit(offers, QStringLiteral("         1"));  // the open editor is not its answer: the row is gone
  offers.DeletePlacement(offers.dataSet(), kOffer, {}, QStringLiteral("         1"));
  open->edit(QStringLiteral("ILS61"))->setText(QStringLiteral("늦은 수정"));
  open->save();

  // The three messages come in the order of the calls: modify, delete, save. The first two share
  // the database-problem text, while the save has a message of its own.
  ASSERT_EQ(boxes.shown().size(), 3);
  EXPECT_TRUE(boxes.shown()[0].message.contains(kPlacementScreensNoSuchRow)) << boxes.shown()[0].message.toStdString();
  EXPECT_EQ(boxes.shown()[1].message, boxes.shown()[0].message);
  EXPECT_EQ(boxes.shown()[2].message, TFormIKSerData::kVanishedMessage);
  // The editor stays open after the refused save, so the late input is not lost.
  EXPECT_EQ(openEditors(), QStringList{QStringLiteral("SerData1")});
  EXPECT_EQ(numbers(), (QStringList{"-1", "+2", "+3"}));
  EXPECT_EQ(rowsAsPeerReads("ILS.DBF", "ILS61"), (QStringList{"-", "+", "+"}));
}

TEST_F(PlacementScreensTest, DeleteAsksWithNumberAndOfferAndRefreshesTheLists) {
  showOffers();
  showSeekers();
  // The first F4 is answered with no and must leave the row alone; the second is answered with
  // yes.
  boxes.queueAnswers({false, true});
  QTest::keyClick(&offers, Qt::Key_F4);
  EXPECT_EQ(numbers(), (QStringList{"+1", "+2"}));
  QTest::keyClick(&offers, Qt::Key_F4);
  ASSERT_EQ(boxes.shown().size(), 2);
  // The offer's name is shown with its padding, twelve blanks after its four characters, and the
  // lines are parted by bare carriage returns.
  EXPECT_EQ(boxes.shown()[1].message, QStringLiteral("         1\r한국상사") + QString(12, u' ') +
                                          QStringLiteral("\r\r확실히 삭제하겠습니까 ?\r\r"));
  EXPECT_EQ(numbers(), (QStringList{"-1", "+2"}));
  EXPECT_EQ(rows(offers), 0);
  EXPECT_EQ(rows(seekers), 0);
  // The seeker's only placement has just been deleted, so F3 finds an empty list and must say so
  // instead of opening an editor.
  QTest::keyClick(&seekers, Qt::Key_F3);
  EXPECT_EQ(boxes.shown().last().message, kNothingToEditMessage);
}

// The proposal follows the last number and passes the taken ones; the
// twentieth taken number is told with the support line, and proposed.
TEST_F(PlacementScreensTest, NumberingPassesTakenNumbersAndTellsAtTheTwentieth) {
  // The last number is the last in text order, where a blank sorts before a digit. In the third
  // case the left-aligned "3         " therefore comes after "         7": counting starts at 4,
  // passes 4 and 5 and stops at 6, without looking at 7.
  struct Case {
    const char* name;
    QStringList stored;
    QString proposed;
    bool told;
  };
  // The left-aligned 1 sorts last, so counting starts at 2. The loop adds 2 to 21, which are
  // exactly twenty taken numbers, and the twentieth, 21, is the one told and proposed.
  QStringList twenty = {QStringLiteral("1         ")};
  for (int n = 2; n <= 21; ++n) twenty << QStringLiteral("%1").arg(n, 10);
  const Case cases[] = {
      {"empty table", {}, QStringLiteral("         1"), false},
      {"after 99", {QStringLiteral("        99")}, QStringLiteral("       100"), false},
      {"past taken numbers", {"3         ", "         4", "         5", "         7"}, QStringLiteral("         6"),
       false},
      {"twenty taken", twenty, QStringLiteral("        21"), true},
  };
  showOffers();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The index goes with the table, as an old one would describe rows the new table does not
    // have.
    for (const char* file : {"ILS.DBF", "ILS.NSX"}) QFile::remove(dataPath(file));
    dbf::Table::create(dataPath("ILS.DBF"), findTableLayout(QStringLiteral("ILS.DBF"))->fields);
    for (const QString& number : c.stored) addRow("ILS.DBF", {{"ILS01", number}});
    const qsizetype before = boxes.shown().size();
    TFormIKSerData* form = newPlacement();
    EXPECT_EQ(form->edit(QStringLiteral("ILS01"))->text(), c.proposed);
    ASSERT_EQ(boxes.shown().size(), before + (c.told ? 1 : 0));
    if (c.told) {
      EXPECT_EQ(boxes.shown().last().message,
                QStringLiteral("알선번호 부여에 문제가 발생하였습니다.\r고객지원실 ☏ 1588-0000 로 연락하여 주십시오."));
    }
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// A job seeker is picked into an empty row and replaces an unsaved pick;
// a seeker saved with the placement stays. A click on a code brings the
// seeker's screen up, unless the user works on it.
TEST_F(PlacementScreensTest, CandidatesArePickedAndOpened) {
  showOffers();
  TFormIKSerData* form = edit(offers, QStringLiteral("         1"));
  bool searched = false;
  bool onTop = false;
  // The handler must be set before pickCandidate, which brings the search dialog up. It fills in
  // the search and confirms with Return, and leaves its findings in the two flags.
  const auto pickSeven = [&] {
    onNextDialog([&](QDialog& dialog) {
      searched = true;
      onTop = dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
      auto* search = dialog.findChild<TxEdit*>(QStringLiteral("xEditData"));
      search->setText(QStringLiteral("/7"));
      QTest::keyClick(search, Qt::Key_Return);
    });
  };
  // A typed name that was not saved with the placement must not keep the block from being picked
  // into.
  form->candidateName(0)->setText(QStringLiteral("손님"));
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  pickSeven();
  form->pickCandidate(0);
  EXPECT_TRUE(searched);
  EXPECT_TRUE(onTop);  // not behind the editor
  EXPECT_EQ(form->candidateName(0)->text().trimmed(), QStringLiteral("김철수"));
  EXPECT_EQ(form->candidateCode(0)->text(), kPlacementScreensSeeker);

  searched = false;
  form->pickCandidate(3);  // saved with seeker 7: no search opens
  QTest::qWait(50);
  EXPECT_FALSE(searched);

  SeekerScreen seekerScreen;
  seekerScreen.show();
  // With jumpOpened false this click gives only the message. The jump is recorded at the same
  // click further down, after the flag is set.
  QTest::mouseClick(form->candidateCode(3), Qt::LeftButton);
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].message, kSeekerScreenInUseMessage);
  seekerScreen.jumpOpened = true;
  QTest::mouseClick(form->candidateCode(3), Qt::LeftButton);
  QTest::mouseClick(form->candidateCode(4), Qt::LeftButton);  // no code: nothing
  // By key as by a click: Tab from the name reaches the number.
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  // Block 3 has a code and block 4 has none, so Return must jump for the first and do nothing for
  // the second.
  for (int block : {3, 4}) {
    QTest::mouseClick(form->candidateName(block), Qt::LeftButton);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form->candidateCode(block));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  }
  // Two of the accepted attempts had a code to follow, the click and the Return on block 3.
  ASSERT_EQ(jumps.size(), 2);
  for (const QStringList& jump : jumps)
    EXPECT_EQ(jump, (QStringList{QStringLiteral("SerData1"), QString(), kPlacementScreensSeeker, QStringLiteral("M"), QString()}));
}

TEST_F(PlacementScreensTest, SmsAndAddressLookupUseTheBorrowedServices) {
  showOffers();
  seekers.show();
  // The placement comes from the offers list's data, but the editor belongs to the seekers list,
  // which was given no services. Its SMS button must therefore be disabled.
  seekers.EditPlacement(offers.dataSet(), {}, {}, QStringLiteral("         1"));  // a list without services
  TFormIKSerData* bare = editor(QStringLiteral("SerData1"));
  EXPECT_FALSE(bare->smsButton()->isEnabled());
  bare->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  TFormIKSerData* form = newPlacement();
  ASSERT_TRUE(form->smsButton()->isEnabled());
  form->smsButton()->click();
  ASSERT_EQ(sms.requests.size(), 1);
  EXPECT_EQ(sms.requests[0].Mode, QStringLiteral("P"));
  EXPECT_EQ(sms.requests[0].Name1, QStringLiteral("한국상사"));
  EXPECT_EQ(sms.requests[0].Phone1, QStringLiteral("010-2222-3333 "));

  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  TxEdit* address = form->edit(QStringLiteral("ILS32"));
  address->setFocus();
  QTest::keyClick(address, Qt::Key_Return);
  // The word searched for is the address the new placement took over from the offer.
  EXPECT_EQ(OneAddress::asked, QStringLiteral("서울 중구"));
  EXPECT_EQ(form->edit(QStringLiteral("ILS31"))->text(), QStringLiteral("612-020"));
  EXPECT_EQ(address->text(), QStringLiteral("부산 해운대구 우동"));
  EXPECT_EQ(form->edit(QStringLiteral("ILS33"))->text(), QStringLiteral("1번지"));
  // Only the area code changes: the offer's "02  -123-4567" becomes 051 with the same 123-4567,
  // filled up with blanks at the end.
  EXPECT_EQ(form->edit(QStringLiteral("ILS34"))->text(), QStringLiteral("051-123-4567  "));
  // After the lookup the focus moves on to the detail, the part the user still has to complete.
  EXPECT_EQ(form->focusWidget(), form->edit(QStringLiteral("ILS33")));
}

// The seeker's list exports its 26 columns in the placement import's
// order, the five a placement lacks empty.
TEST_F(PlacementScreensTest, SeekerListExportKeepsTheImportColumns) {
  showSeekers();
  const QString target = root() + QStringLiteral("/seeker.xlsx");
  // The handler is set before ExportToExcel opens its dialog. It writes the file itself and then
  // rejects the dialog, so that the export call can return.
  onNextDialog([&](QDialog& dialog) {
    auto& form = static_cast<TFormDBF2Excel&>(dialog);
    form.TargetFileName = target;
    form.SaveToExcel();
    form.reject();
  });
  seekers.ExportToExcel();
  const QJsonArray sheet = sheetAsPeerReads(target);
  // One header row and one row for the seeker's only placement.
  ASSERT_EQ(sheet.size(), 2);
  const QJsonArray header = sheet[0].toArray();
  const QJsonArray row = sheet[1].toArray();
  ASSERT_EQ(header.size(), 26);
  EXPECT_EQ(header[14].toString(), QStringLiteral("근무종료"));
  EXPECT_EQ(header[22].toString(), QStringLiteral("비고3"));
  EXPECT_EQ(header[25].toString(), QStringLiteral("처리"));
  EXPECT_EQ(row[0].toString(), QStringLiteral("1"));
  EXPECT_EQ(row[11].toString(), QStringLiteral("가사도우미"));
  // These are the indexes, counted from 0, of the five columns without a value. They are still
  // written, so the columns after them keep their places.
  for (int empty : {14, 17, 18, 19, 22}) EXPECT_EQ(row[empty].toString(), QString()) << empty;
}

// The commands follow the session's rights.
TEST_F(PlacementScreensTest, CommandsFollowTheRights) {
  // Each case withdraws one right and expects just the matching button to be disabled.
  struct Case {
    const char* rights;
    QList<bool> enabled;  // new, modify, delete
  };
  const Case cases[] = {
      {"ADD=N\r\n", {false, true, true}},
      {"REP=N\r\n", {true, false, true}},
      {"DEL=N\r\n", {true, true, false}},
  };
  writeFile(home() + QStringLiteral("LOG/SLUSER.INI"), QStringLiteral("[PASS]\r\nPassNoUse=N\r\n"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rights);
    // The rights must be on disk before the list is shown. The file is rewritten for each case and
    // the list is closed at the end, so that the next showing takes up the new rights.
    writeFile(home() + QStringLiteral("LOG/SLSTRING.INI"), QStringLiteral("[PASS]\r\n") + QString::fromLatin1(c.rights));
    showOffers();
    QList<bool> enabled;
    for (const char* name : {"BitBtnAdd", "BitBtnEdit", "BitBtnDel"})
      enabled << offers.button(QString::fromLatin1(name))->isEnabled();
    EXPECT_EQ(enabled, c.enabled);
    offers.close();
  }
}

}  // namespace
