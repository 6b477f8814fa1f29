// The consultation history list and its editors under the offscreen
// platform, over a real ILH.DBF read back through python3-dbf.
#include "placement/history/history_editor.h"
#include "placement/history/history_list.h"
#include "placement/history/history_views.h"

#include "office/agency/job_agency_openers.h"
#include "office/agency/shell_table_layouts.h"
#include "foundation/edit/date_fields.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/widgets/panel_fields.h"
#include "tests/placement/ledger/ledger_fixture.h"
#include "office/lookup_tables/lookup_table_picker.h"
#include "tests/support/next_dialog.h"
#include "foundation/widgets/message_boxes.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// The key is eleven characters, a letter and the code right-aligned in ten, and so fills ILH02.
// Rows read back can be compared with it without padding.
const QString kSeeker = QStringLiteral("M         7");
const QString kNoSuchRow = QStringLiteral("데이타베이스파일");  // part of the database-problem text

// Each test starts from the same four rows and drives one list window. Its editors are children of
// that list and are found by object name, while the results are checked twice: on the widgets and
// in the table file as the peer reads it.
class HistoryScreensTest : public LedgerFolderTest {
 protected:
  // Rows 1 to 3 belong to kSeeker, with contents 내용1 to 내용3. Row 4 has the same digits under
  // another letter and no content, so it must stay out of the list, yet it still uses up its
  // number: the next free one is 5.
  void SetUp() override {
    LedgerFolderTest::SetUp();
    for (const char* n : {"1", "2", "3"})
      addRow("ILH.DBF", {{"ILH01", QStringLiteral("%1").arg(QString::fromLatin1(n), 10)},
                         {"ILH02", kSeeker},
                         {"ILH05", QStringLiteral("김상담")},
                         {"ILH21", QStringLiteral("내용") + QString::fromLatin1(n)}});
    addRow("ILH.DBF", {{"ILH01", QStringLiteral("         4")}, {"ILH02", QStringLiteral("Y         7")}});
  }

  // The editors go first, then the list, then the folder of the base class. No event loop runs
  // between these steps, so deletions put off by closing are delivered by hand.
  void TearDown() override {
    for (QWidget* editor : list.findChildren<TFormIKSerHisData*>()) editor->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    list.close();
    LedgerFolderTest::TearDown();
  }

  // The owner must be set before ShowOwnerHistory, which fills the list for it. The name ends in a
  // blank on purpose: the expected titles have just one blank before the closing bracket.
  void showList() {
    list.OwnerKey = kSeeker;
    list.OwnerName = QStringLiteral("홍길동 ");
    list.show();
    list.ShowOwnerHistory();
  }

  // The open editors, by name.
  QStringList openEditors() {
    // An editor that closed may still await its deferred deletion. Delivering it here, and
    // skipping hidden windows below, leaves only those the user would see.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList names;
    for (TFormIKSerHisData* editor : list.findChildren<TFormIKSerHisData*>())
      if (editor->isVisible()) names << editor->objectName();
    // Sorted, so that expectations don't depend on the order of the children.
    names.sort();
    return names;
  }
  // Modify editors are named after the trimmed number, "HisData2" for "         2", and the one
  // for new consultations is "HisDataNew". The result is null when no such editor exists.
  TFormIKSerHisData* editor(const QString& name) { return list.findChild<TFormIKSerHisData*>(name); }

  // The number is given as stored, right-aligned in ten characters.
  void edit(const QString& number) { list.EditHistory(list.dataSet(), kSeeker, list.OwnerName, number, {}); }

  // A second cursor on the same file plays the other user, so the list's own cursor isn't told of
  // the change. The record is locked around the deletion, which only marks the row: the peer then
  // reads it with "-" instead of "+". A failed seek ends this helper, not the calling test.
  void deleteElsewhere(const QString& number) {
    dbf::Table other;
    xOpenILH(dataFolder(), other, false, false);
    ASSERT_TRUE(other.seek(number));
    other.lockRecord();
    other.deleteRecord();
    other.unlockRecord();
  }

  // Numbers come without padding and in the order of the rows in the file, deleted ones included.
  QStringList numbers() { return rowsAsPeerReads("ILH.DBF", "ILH01"); }

  // Declared before the list, so it is destroyed after it. A question with no queued answer counts
  // as No, which the duplicate number case relies on.
  ScriptedMessageBoxes boxes;
  TFormIKSerHis list;
};

TEST_F(HistoryScreensTest, ListShowsOnlyItsOwnerFromTheLastRow) {
  showList();
  EXPECT_EQ(list.windowTitle(), QStringLiteral(" 상담이력 ( 홍길동 )"));
  EXPECT_EQ(list.grid()->model()->rowCount(), 3);
  // The grid counts rows from 0 and the counter from 1, so row 2 is the third of three.
  EXPECT_EQ(list.grid()->currentIndex().row(), 2);
  EXPECT_EQ(list.counter()->text(), QStringLiteral("3 / 3"));
  EXPECT_EQ(TFormIKSerHis::instance(), &list);
}

// Asking for an editor that is open brings it to the front: one window per
// consultation and one new-consultation window.
TEST_F(HistoryScreensTest, SameNumberTwiceFocusesOneEditor) {
  showList();
  edit(QStringLiteral("         2"));
  TFormIKSerHisData* first = editor(QStringLiteral("HisData2"));
  ASSERT_NE(first, nullptr);
  edit(QStringLiteral("         2"));
  list.NewHistory(list.dataSet(), kSeeker, list.OwnerName, {}, {});
  list.NewHistory(list.dataSet(), kSeeker, list.OwnerName, {}, {});
  EXPECT_EQ(openEditors(), (QStringList{QStringLiteral("HisData2"), QStringLiteral("HisDataNew")}));
  // The same pointer proves that the first editor was kept, not closed and replaced by another of
  // its name.
  EXPECT_EQ(editor(QStringLiteral("HisData2")), first);
  EXPECT_EQ(first->windowTitle(), QStringLiteral(" 상담이력 ( 홍길동 ) 수정"));
  EXPECT_EQ(first->numberEdit()->text(), QStringLiteral("         2"));
  EXPECT_EQ(first->contentEdit(0)->text(), QStringLiteral("내용2"));
  // The highest number is 4, in the other owner's row: numbering runs over the whole table, not
  // per owner. The proposal is shown without padding.
  EXPECT_EQ(editor(QStringLiteral("HisDataNew"))->numberEdit()->text(), QStringLiteral("5"));
  EXPECT_TRUE(boxes.shown().isEmpty());
}

// A new consultation saved from its editor shows at once in the open list
// and in the placement editor it was entered from, and the editor closes.
TEST_F(HistoryScreensTest, SaveRefreshesOpenViewsAndCloses) {
  showList();
  // A bare QObject is enough to stand for the placement editor, since the view is reached through
  // its key, its cursor and its callback.
  QObject placementEditor;
  dbf::Table placementHistory;
  xOpenILH(dataFolder(), placementHistory, true, false);
  int placementShown = 0;
  // The key is built from the same code that NewHistory gets below; that match lets the save reach
  // this view.
  history_views::enlist(history_views::placementEditor(QStringLiteral("        77")), &placementEditor,
                        &placementHistory, [&] { ++placementShown; });

  list.NewHistory(list.dataSet(), kSeeker, list.OwnerName, {}, QStringLiteral("        77"));
  TFormIKSerHisData* added = editor(QStringLiteral("HisDataNew"));
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->windowTitle(), QStringLiteral(" 상담이력 ( 홍길동 ) 등록"));
  added->counsellorEdit()->setText(QStringLiteral("이상담"));
  added->contentEdit(0)->setText(QStringLiteral("새 상담"));
  added->activateWindow();
  // Activation may arrive later than the call, so the test waits for it before sending F12.
  ASSERT_TRUE(QTest::qWaitForWindowActive(added));
  QTest::keyClick(added->contentEdit(0), Qt::Key_F12);

  EXPECT_TRUE(openEditors().isEmpty());
  EXPECT_EQ(numbers(), (QStringList{"+1", "+2", "+3", "+4", "+5"}));
  EXPECT_EQ(rowsAsPeerReads("ILH.DBF", "ILH02").last(), QStringLiteral("+") + kSeeker);
  EXPECT_EQ(list.counter()->text(), QStringLiteral("4 / 4"));
  EXPECT_EQ(list.grid()->currentIndex().row(), 3);
  EXPECT_EQ(placementShown, 1);
  // The save also moved the view's own cursor to the new row; calling the callback alone would not
  // show that.
  EXPECT_EQ(placementHistory.text(u"ILH01"), QStringLiteral("         5"));
  EXPECT_TRUE(boxes.shown().isEmpty());
}

// A changed number in a modify editor renumbers the row: no copy remains
// under the old number.
TEST_F(HistoryScreensTest, RenumberedRowLeavesNoCopy) {
  showList();
  edit(QStringLiteral("         2"));
  TFormIKSerHisData* changed = editor(QStringLiteral("HisData2"));
  changed->numberEdit()->setText(QStringLiteral("12"));
  changed->choose();
  // The renumbered row keeps its place as second in the file, and its content below stays with it.
  EXPECT_EQ(numbers(), (QStringList{"+1", "+12", "+3", "+4"}));
  EXPECT_EQ(rowsAsPeerReads("ILH.DBF", "ILH21"), (QStringList{"+내용1", "+내용2", "+내용3", "+"}));
  EXPECT_TRUE(openEditors().isEmpty());
}

// Bad numbers are told; the editor stays open with its input and nothing
// is written.
TEST_F(HistoryScreensTest, BadNumberIsToldAndNothingIsWritten) {
  // Date and time default to valid values, so a case that gives only a number can fail for the
  // number alone.
  struct Case {
    const char* name;
    const char* open;  // the number of a modify editor; empty: a new one
    const char* typed;
    QString message;  // empty: the message of the impossible date or time
    const char* date = "2026.02.28";
    const char* time = "09:30";
  };
  // A new consultation with a taken number gets a question, a changed one a plain message. The
  // last two cases keep the editor's own number 2, which is no duplicate, so only the date or time
  // can stop them.
  const Case cases[] = {
      {"blank number", "", "  ", TFormIKSerHisData::kBlankNumberMessage},
      {"taken number, new consultation, not renumbered", "", "2", TFormIKSerHisData::kDuplicateNumberQuestion},
      {"taken number, changed consultation", "         2", "3", TFormIKSerHisData::kDuplicateNumberMessage},
      {"number of another owner's row", "         2", "4", TFormIKSerHisData::kDuplicateNumberMessage},
      {"impossible date", "         2", "2", {}, "2026.02.30"},
      {"impossible time", "         2", "2", {}, "2026.02.28", "25:99"},
  };
  showList();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString open = QString::fromLatin1(c.open);
    if (open.isEmpty())
      list.NewHistory(list.dataSet(), kSeeker, list.OwnerName, {}, {});
    else
      edit(open);
    TFormIKSerHisData* form = editor(open.isEmpty() ? QStringLiteral("HisDataNew") : QStringLiteral("HisData2"));
    form->numberEdit()->setText(QString::fromLatin1(c.typed));
    form->contentEdit(0)->setText(QStringLiteral("지워지면 안 되는 입력"));
    auto* date = form->findChild<TxEdit*>(QStringLiteral("xEditILH03"));
    auto* time = form->findChild<TxEdit*>(QStringLiteral("xEditILH04"));
    date->setText(QString::fromLatin1(c.date));
    time->setText(QString::fromLatin1(c.time));
    // With no message given, the time decides: "25:99" can't be stored and calls for the time
    // message, while "09:30" can, which leaves the date "2026.02.30" as the culprit.
    const QString message =
        !c.message.isEmpty()              ? c.message
        : isStorableTime(time->text())    ? impossibleDateMessage(fieldCaption(date), date->text())
                                          : impossibleTimeMessage(fieldCaption(time), time->text());
    // The boxes pile up over all cases, so each case counts from where the last one ended.
    const qsizetype before = boxes.shown().size();
    form->choose();
    ASSERT_EQ(boxes.shown().size(), before + 1);
    EXPECT_EQ(boxes.shown().last().message, message);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->chooseButton()->isEnabled());
    EXPECT_EQ(form->contentEdit(0)->text(), QStringLiteral("지워지면 안 되는 입력"));
    EXPECT_EQ(numbers(), (QStringList{"+1", "+2", "+3", "+4"}));
    EXPECT_EQ(rowsAsPeerReads("ILH.DBF", "ILH21"), (QStringList{"+내용1", "+내용2", "+내용3", "+"}));
    form->close();
    // The next case may look for an editor of the same name, so this one has to be gone by then.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Yes to the duplicate question numbers the consultation anew and saves it.
TEST_F(HistoryScreensTest, TakenNumberIsRenumberedWhenAsked) {
  showList();
  list.NewHistory(list.dataSet(), kSeeker, list.OwnerName, {}, {});
  TFormIKSerHisData* form = editor(QStringLiteral("HisDataNew"));
  form->numberEdit()->setText(QStringLiteral("1"));
  // Must be queued before choose(), which asks the question and reads the answer. Number 1 is
  // taken, so the consultation becomes 5 and row 1 stays.
  boxes.queueAnswers({true});
  form->choose();
  EXPECT_EQ(numbers(), (QStringList{"+1", "+2", "+3", "+4", "+5"}));
  EXPECT_TRUE(openEditors().isEmpty());
}

// Another user deleted the row the list still shows: modify and delete say
// so, and an editor already open writes nothing.
TEST_F(HistoryScreensTest, RowDeletedElsewhereIsToldAndNotWritten) {
  showList();
  // Opened while row 3 still exists, so that its save is what finds the row gone. Row 2 is tried
  // only after its deletion.
  edit(QStringLiteral("         3"));
  TFormIKSerHisData* open = editor(QStringLiteral("HisData3"));
  deleteElsewhere(QStringLiteral("         2"));
  deleteElsewhere(QStringLiteral("         3"));

  edit(QStringLiteral("         2"));
  list.DeleteHistory(list.dataSet(), kSeeker, list.OwnerName, QStringLiteral("         2"), {});
  open->contentEdit(0)->setText(QStringLiteral("늦은 수정"));
  open->choose();

  ASSERT_EQ(boxes.shown().size(), 3);
  EXPECT_TRUE(boxes.shown()[0].message.contains(kNoSuchRow)) << boxes.shown()[0].message.toStdString();
  EXPECT_EQ(boxes.shown()[1].message, boxes.shown()[0].message);
  EXPECT_EQ(boxes.shown()[2].message, TFormIKSerHisData::kVanishedMessage);
  EXPECT_EQ(boxes.shown()[1].kind, MessageBoxKind::Ok);  // no delete question was asked
  // No editor came up for row 2, and the one for row 3 stays open with what was typed.
  EXPECT_EQ(openEditors(), QStringList{QStringLiteral("HisData3")});
  EXPECT_EQ(numbers(), (QStringList{"+1", "-2", "-3", "+4"}));
  EXPECT_EQ(rowsAsPeerReads("ILH.DBF", "ILH21"), (QStringList{"+내용1", "-내용2", "-내용3", "+"}));
}

TEST_F(HistoryScreensTest, DeleteAsksWithTheRowAndRefreshesTheList) {
  showList();
  // The first F4 is answered No and must leave row 3 alone; the second, answered Yes, deletes it.
  boxes.queueAnswers({false, true});
  QTest::keyClick(&list, Qt::Key_F4);
  EXPECT_EQ(numbers(), (QStringList{"+1", "+2", "+3", "+4"}));
  QTest::keyClick(&list, Qt::Key_F4);
  ASSERT_EQ(boxes.shown().size(), 2);
  // The question shows the number as stored and the content with its padding: 내용3 takes 5 bytes at
  // two per Hangul syllable, and 35 blanks bring it to 40.
  EXPECT_EQ(boxes.shown()[1].message,
            QStringLiteral("         3\r내용3") + QString(35, u' ') + QStringLiteral("\r\r확실히 삭제하겠습니까 ?\r\r"));
  EXPECT_EQ(numbers(), (QStringList{"+1", "+2", "-3", "+4"}));
  EXPECT_EQ(list.counter()->text(), QStringLiteral("2 / 2"));
}

// No row has this owner, so both keys must stop at a message of their own before any editor or
// delete question.
TEST_F(HistoryScreensTest, EmptyHistoryHasNothingToChangeOrDelete) {
  list.OwnerKey = QStringLiteral("M        99");
  list.show();
  list.ShowOwnerHistory();
  QTest::keyClick(&list, Qt::Key_F3);
  QTest::keyClick(&list, Qt::Key_F4);
  ASSERT_EQ(boxes.shown().size(), 2);
  EXPECT_EQ(boxes.shown()[0].message, TFormIKSerHis::kNothingToEditMessage);
  EXPECT_EQ(boxes.shown()[1].message, TFormIKSerHis::kNothingToDeleteMessage);
  EXPECT_EQ(list.counter()->text(), QStringLiteral("0 / 0"));
}

// The buttons follow the session's rights; both cards are prints.
TEST_F(HistoryScreensTest, ButtonsFollowTheRights) {
  struct Case {
    const char* rights;
    QList<bool> enabled;  // add, modify, delete, card, A4 card
  };
  const Case cases[] = {
      {"ADD=N\r\n", {false, true, true, true, true}},
      {"REP=N\r\n", {true, false, true, true, true}},
      {"DEL=N\r\n", {true, true, false, true, true}},
      {"PRT=N\r\n", {true, true, true, false, false}},
  };
  writeFile(home() + QStringLiteral("LOG/SLUSER.INI"), QStringLiteral("[PASS]\r\nPassNoUse=N\r\n"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rights);
    // Written before the list is shown, because the buttons take their state from it then. Each
    // case withholds a single right.
    writeFile(home() + QStringLiteral("LOG/SLSTRING.INI"), QStringLiteral("[PASS]\r\n") + QString::fromLatin1(c.rights));
    showList();
    QList<bool> enabled;
    for (const char* name : {"BitBtnAdd", "BitBtnEdit", "BitBtnDel", "BitBtnPrt", "BitBtnQuick"})
      enabled << list.button(QString::fromLatin1(name))->isEnabled();
    EXPECT_EQ(enabled, c.enabled);
    // Closed so that the next case shows the list afresh under its own rights.
    list.close();
  }
}

// Enter in a blank box opens its picker, whose choice fills the box.
TEST_F(HistoryScreensTest, EnterInABlankBoxOpensItsPicker) {
  // Comes before the lookup below, whose result is dereferenced at once.
  registerShellTables();
  dbf::Table::create(dataPath("ILTABLE18.DBF"), findTableLayout(u"ILTABLE18.DBF")->fields);
  addRow("ILTABLE18.DBF", {{"SEQ", QStringLiteral("1")}, {"DATA", QStringLiteral("방문상담")}});
  showList();
  list.NewHistory(list.dataSet(), kSeeker, list.OwnerName, {}, {});
  TFormIKSerHisData* form = editor(QStringLiteral("HisDataNew"));
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  form->methodEdit()->setFocus();
  QString picker;
  // Set up before the key press: the picker is modal, so keyClick returns only once this callback
  // has chosen the table's single row and closed it.
  onNextDialog([&](QDialog& dialog) {
    picker = dialog.metaObject()->className();
    static_cast<TFormIKItem&>(dialog).choose();
  });
  QTest::keyClick(form->methodEdit(), Qt::Key_Return);
  EXPECT_EQ(picker, QStringLiteral("TFormIKItem"));
  EXPECT_EQ(form->methodEdit()->text(), QStringLiteral("방문상담"));
  QTest::keyClick(form->methodEdit(), Qt::Key_Return);  // not blank: Enter only moves on
  // The box is filled by now, so no picker opens and the focus goes on to the next field.
  EXPECT_EQ(form->focusWidget(), form->areaEdit());
}

}  // namespace
