// The cash-receipt book and its dialogs driven as a user would, offscreen:
// the entry dialog's numbering, duplicate question, kind and total, the
// fields an approved row keeps, marks, the grid's row kept the book's record
// through saves and refreshes, the delete with its audit row, the quick
// search, sort order, cancel reason, the history's export and the settings.
#include "foundation/edit/masked_edit.h"
#include "foundation/excel/excel_export.h"
#include "foundation/widgets/message_boxes.h"
#include "platform/dbf/expression.h"
#include "platform/dbf/table_model.h"
#include "tax/cash_receipts/cash_receipt_book_screen.h"
#include "tax/cash_receipts/cash_receipt_dialogs.h"
#include "tax/cash_receipts/cash_receipt_entry_dialog.h"
#include "tax/cash_receipts/cash_receipt_history.h"
#include "tax/cash_receipts/cash_receipt_records.h"
#include "tax/cash_receipts/cash_receipt_settings_dialog.h"
#include "tests/support/next_dialog.h"
#include "tests/support/run_program.h"
#include "tests/tax/cash_receipts/cash_receipt_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QTest>

#include <utility>

namespace {

// Hands the field a focus-out event directly, so its leaving rules run even when the window is not
// active and no other field takes the focus.
void leave(QWidget* field) {
  QFocusEvent leaving(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(field, &leaving);
}

// Setting the text alone does not work out the kind or the total; that happens when the field is
// left, hence the second step.
void type(TFormSLECashData& entry, const char* field, const QString& text) {
  entry.field(field)->setText(text);
  leave(entry.field(field));
}

// Drives the real book window and its dialogs by keys and checks the result in the table files.
// Dialogs are modal: the callback that works one is registered before the key that opens it, and
// the key press returns once the dialog is closed. What a test wants to know of a dialog is
// therefore copied into a local inside the callback and checked afterwards.
class CashReceiptScreensTest : public CashReceiptFolderTest {
 protected:
  void showBook() {
    // A second call replaces the window, so tests that reopen the book close the old one first.
    book = std::make_unique<TFormSLECash>();
    book->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(book.get()));
  }

  // Runs key on the book with answer working the entry dialog it opens.
  void withEntry(Qt::Key key, const std::function<void(TFormSLECashData&)>& answer) {
    // answer is captured by reference, which holds because the dialog runs and ends inside the key
    // press below.
    onNextDialog([&](QDialog& dialog) { answer(static_cast<TFormSLECashData&>(dialog)); });
    QTest::keyClick(book.get(), key);
  }

  QString cell(int row, int column) const { return book->grid()->model()->index(row, column).data().toString(); }
  // The count the book itself keeps; markedRecords reads the marks stored in SLEC99 instead.
  int marked() const { return std::as_const(*book).selection().markedCount(); }
  // The record numbers of the rows that hold a mark, read by a cursor of
  // their own.
  static QList<qint64> markedRecords() {
    dbf::Table rows;
    openBook(rows);
    QList<qint64> marked;
    for (rows.goTop(); !rows.eof(); rows.skip())
      if (!rows.text(u"SLEC99").trimmed().isEmpty()) marked.append(rows.recNo());
    return marked;
  }

  // Declared before the book so that it is destroyed after it, and a message box raised while the
  // window goes down still meets the script.
  ScriptedMessageBoxes boxes;
  std::unique_ptr<TFormSLECash> book;
};

TEST_F(CashReceiptScreensTest, ANewRowIsNumberedKindedTotalledAndADuplicateIsAsked) {
  showBook();
  withEntry(Qt::Key_F2, [&](TFormSLECashData& entry) {
    EXPECT_EQ(entry.field("xEditNumber")->text(), u"1000-00001");
    EXPECT_EQ(entry.kindBox()->currentText(), u"사업");
    EXPECT_EQ(entry.field("xEditMonth")->text(), QDate::currentDate().toString(u"yyyy.MM"));
    // The kind follows the business-number check digit on leaving the field.
    const QList<std::pair<QString, QString>> kinds = {
        {"010-1234-5678", "개인"}, {"", "사업"}, {"800101-1234567", "개인"}, {"000-00-00000", "사업"},
        {"123-45-67891", "사업"},  {"123-45-67890", "개인"}, {"010-1234-5678", "개인"}};
    // The numbers go through one dialog in turn, so the kind has to switch both ways. The last,
    // 010-1234-5678, is the one saved below.
    for (const auto& [idNo, kind] : kinds) {
      type(entry, "xEditIdNo", idNo);
      EXPECT_EQ(entry.kindBox()->currentText(), kind) << idNo.toStdString();
    }
    type(entry, "xEditSupply", QStringLiteral("10000"));
    type(entry, "xEditVat", QStringLiteral("1000"));
    // No total was typed: leaving the amounts made it, 10000 + 1000.
    EXPECT_EQ(entry.entry().total, 11000);
    entry.field("xEditName")->setText(QStringLiteral("홍길동"));
    QTest::keyClick(&entry, Qt::Key_F12);
  });
  const QStringList saved = receiptsAsPeerReads(
      QStringList{"SLEC18", "SLEC04", "SLEC03", "SLEC06", "SLEC07", "SLEC09", "SLEC15", "SLEC16",
                                 "SLEC10", "SLEC65"});
  // A fresh row has P in SLEC16 and no state in SLEC10. The last field is the search key, with
  // nothing between its second and third comma as there is no approval number yet.
  EXPECT_EQ(saved, QStringList{"+1000-00001|010-1234-5678|개인|10000|1000|11000|홍길동|P||100000001,01012345678,,홍길동"})
      << saved.join(u' ').toStdString();

  // The number of a live row: No keeps the dialog open with it, Yes takes
  // the next free number.
  bool stayedOpen = false;
  withEntry(Qt::Key_F2, [&](TFormSLECashData& entry) {
    EXPECT_EQ(entry.field("xEditNumber")->text(), u"1000-00002");
    entry.field("xEditNumber")->setText(QStringLiteral("1000-00001"));
    // The question comes up inside the F12 press, so its answer must be queued before the key.
    boxes.queueAnswers({false});
    QTest::keyClick(&entry, Qt::Key_F12);
    // Has to be read here: after the second F12 the dialog is closed and the number changed.
    stayedOpen = entry.isVisible() && entry.field("xEditNumber")->text() == u"1000-00001";
    boxes.queueAnswers({true});
    QTest::keyClick(&entry, Qt::Key_F12);
  });
  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(boxes.shown().size(), 2);
  EXPECT_EQ(boxes.shown()[0].message, TFormSLECashData::kDuplicateQuestion);
  EXPECT_EQ(rowsAsPeerReads("SLECASH.DBF", "SLEC18"), (QStringList{"+1000-00001", "+1000-00002"}));
  EXPECT_EQ(book->table().text(u"SLEC18").trimmed(), u"1000-00002");  // the book stands on the new row
}

// The total of the two largest amounts shows whole and is refused, naming
// its limit; nothing is stored.
TEST_F(CashReceiptScreensTest, ATotalPastNineDigitsIsShownWholeAndRefused) {
  showBook();
  bool stayedOpen = false;
  withEntry(Qt::Key_F2, [&](TFormSLECashData& entry) {
    type(entry, "xEditSupply", QStringLiteral("999999999"));
    type(entry, "xEditVat", QStringLiteral("99999999"));
    // 999,999,999 + 99,999,999 = 1,099,999,998, ten digits; the box must not cut it to the nine
    // that can be stored.
    EXPECT_EQ(entry.field("xEditTotal")->text().trimmed(), u"1,099,999,998");
    QTest::keyClick(&entry, Qt::Key_F12);
    stayedOpen = entry.isVisible();
    // A refused save leaves the dialog open, and the modal run would not end without this.
    entry.reject();
  });
  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].message,
            QStringLiteral("합계금액의 최대범위(999,999,999원)를 넘어섰습니다: 1,099,999,998원\r\r저장할 수 없습니다."));
  EXPECT_EQ(rowsAsPeerReads("SLECASH.DBF", "SLEC18"), QStringList());
}

// The supply typed or pasted last and saved at once with F12: the total
// its leaving computes is what is stored, whole, or the save is refused
// naming the limit; a decimal is not taken.
TEST_F(CashReceiptScreensTest, TheSupplyTypedOrPastedLastIsSavedWholeOrRefused) {
  showBook();
  const QString limit = QStringLiteral("공급가액의 최대범위(999,999,999원)를 넘어섰습니다: %1원\r\r저장할 수 없습니다.");
  struct Case {
    const char* supply;
    // A paste can bring separators and a decimal point in one piece, so it is tried apart from
    // typed keys.
    bool pasted;
    QString refusal;  // empty: saved with the supply as total
    // Expected in both supply and total of the saved row; not looked at when the save is refused.
    qint64 stored;
  } cases[] = {
      {"999999999", false, {}, 999'999'999},
      {"-999999999", false, {}, -999'999'999},
      {"0", false, {}, 0},
      {"1000000000", false, limit.arg(QStringLiteral("1,000,000,000")), 0},
      {"3000000000", false, limit.arg(QStringLiteral("3,000,000,000")), 0},
      {"-1000000000", false, limit.arg(QStringLiteral("-1,000,000,000")), 0},
      {"3,000,000,000", true, limit.arg(QStringLiteral("3,000,000,000")), 0},
      {"2,500", true, {}, 2500},
      {"1234.56", true, {}, 7},  // refused as pasted: the 7 typed before stays
  };
  // The accepted cases pile up in one book, one row each in the order of the list, and are
  // compared together at the end.
  QStringList expected;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.supply);
    bool stayedOpen = false;
    withEntry(Qt::Key_F2, [&](TFormSLECashData& entry) {
      // The focus has to be real here: F12 is pressed while the supply still has the keyboard, and
      // leave() is not called, so the save itself must take in the last text.
      entry.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&entry));
      TxEdit* supply = entry.field("xEditSupply");
      supply->setFocus();
      supply->selectAll();
      if (c.pasted) {
        // The 7 shows what a paste did: an accepted one replaces it, as "2,500" does, and a
        // refused one leaves it to be saved.
        QTest::keyClicks(supply, QStringLiteral("7"));
        supply->selectAll();
        QGuiApplication::clipboard()->setText(QString::fromLatin1(c.supply));
        supply->paste();
      } else {
        QTest::keyClicks(supply, QString::fromLatin1(c.supply));
      }
      QTest::keyClick(&entry, Qt::Key_F12);
      stayedOpen = entry.isVisible();
      if (stayedOpen) entry.reject();
    });
    EXPECT_EQ(stayedOpen, !c.refusal.isEmpty());
    if (!c.refusal.isEmpty()) {
      ASSERT_FALSE(boxes.shown().isEmpty());
      EXPECT_EQ(boxes.shown().last().message, c.refusal);
      continue;
    }
    // One argument fills both places, so 2500 gives "2500|2500"; no VAT is entered and the total
    // equals the supply.
    expected << QStringLiteral("%1|%1").arg(c.stored);
  }
  QStringList stored;
  // Drops the leading "+" of a live row, which the expected texts do not carry.
  for (const QString& row : receiptsAsPeerReads(QStringList{"SLEC06", "SLEC09"})) stored << row.mid(1);
  EXPECT_EQ(stored, expected);
}

TEST_F(CashReceiptScreensTest, AnApprovedRowKeepsItsIdentityAndAmountsInTheEntryDialog) {
  addReceipt(QStringLiteral("1000-00001"), {{"SLEC10", "승인완료"}, {"SLEC04", "010-1111-2222"},
                                            {"SLEC03", "개인"}, {"SLEC06", "5000"}, {"SLEC16", "C"}});
  addReceipt(QStringLiteral("1000-00002"), {{"SLEC04", "010-3333-4444"}, {"SLEC03", "개인"}});
  showBook();
  for (const int row : {1, 2}) {
    SCOPED_TRACE(row);
    // Moves the book's table, not the grid; F3 edits the record the table stands on. The rows were
    // added to an empty book, so their record numbers are 1 and 2.
    book->table().go(row);
    withEntry(Qt::Key_F3, [&](TFormSLECashData& entry) {
      const bool approved = row == 1;
      // Only what the service approved is locked. The name stays open in both rows, and its change
      // must arrive in both.
      for (const char* field : {"xEditIdNo", "xEditSupply", "xEditVat", "xEditTotal"})
        EXPECT_EQ(entry.field(field)->isReadOnly(), approved) << field;
      EXPECT_EQ(entry.kindBox()->isEnabled(), !approved);
      EXPECT_FALSE(entry.field("xEditName")->isReadOnly());
      // The caption differs with the row: the first has C in SLEC16, the second has it blank.
      EXPECT_EQ(entry.numberLabel()->text(), approved ? u"업체번호" : u"고객번호");
      entry.field("xEditName")->setText(QStringLiteral("고친이름"));
      QTest::keyClick(&entry, Qt::Key_F12);
    });
  }
  const QStringList saved = receiptsAsPeerReads({"SLEC04", "SLEC06", "SLEC15", "SLEC16"});
  // The blank SLEC16 of the second row is stored as P by the save, while the C of the first is
  // kept.
  EXPECT_EQ(saved, (QStringList{"+010-1111-2222|5000|고친이름|C", "+010-3333-4444|0|고친이름|P"}))
      << saved.join(u' ').toStdString();
}

TEST_F(CashReceiptScreensTest, MarksCountUpAndDownAndADeleteIsAskedAndAudited) {
  {
    // An empty book has nothing to delete.
    showBook();
    QTest::keyClick(book->grid(), Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].message, TFormSLECash::kNothingToDeleteMessage);
    // The rows below are added behind the window's back, so the book is closed and opened again to
    // show them.
    book->close();
  }
  for (const char* number : {"1000-00001", "1000-00002", "1000-00003"}) addReceipt(QString::fromLatin1(number));
  showBook();
  // Space marks the current row and steps down, so two presses from the top mark rows 0 and 1 and
  // leave row 2 alone.
  QTest::keyClick(book->grid(), Qt::Key_Home, Qt::ControlModifier);
  QTest::keyClick(book->grid(), Qt::Key_Space);
  QTest::keyClick(book->grid(), Qt::Key_Space);
  EXPECT_EQ(marked(), 2);
  EXPECT_EQ(cell(0, 0), u"선택");
  EXPECT_EQ(cell(2, 0), QString());
  QTest::keyClick(book->grid(), Qt::Key_Home, Qt::ControlModifier);
  // Space on a marked row takes its mark off again, and the count goes from 2 to 1.
  QTest::keyClick(book->grid(), Qt::Key_Space);
  EXPECT_EQ(marked(), 1);
  EXPECT_EQ(cell(0, 0), QString());

  book->table().go(2);
  // Answers are used in the order queued: the first delete is declined and must change nothing,
  // the second goes through.
  boxes.queueAnswers({false, true});
  book->deleteReceipt();  // No
  book->deleteReceipt();  // Yes
  EXPECT_EQ(boxes.shown().last().message, TFormSLECash::kDeleteQuestion);
  // The deleted row stays in the file with its flag set, so the other reader still sees it, with
  // "-".
  EXPECT_EQ(rowsAsPeerReads("SLECASH.DBF", "SLEC18"), (QStringList{"+1000-00001", "-1000-00002", "+1000-00003"}));
  // A single audit row, although the delete was called twice: the declined one writes none.
  EXPECT_EQ(rowsAsPeerReads("SLEVENT.DBF", QStringList{"SLEVENT03", "SLEVENT04", "SLEVENT05"}),
            QStringList{"+SLE|삭제|1000-00002"});
  EXPECT_EQ(book->grid()->model()->rowCount(), 2);
}

// What the book does before the grid is looked at and Space pressed.
struct CashReceiptBookStepCase {
  const char* name;
  // Run once the book is shown and active, before the grid is checked.
  std::function<void()> act;
  bool tableOnTheGridsRow = true;  // false: act moved the table behind the grid's back
};

// The grid's current row, its highlighted row and the book's record are one
// record after every command, save, refresh and return of the keyboard, the
// keyboard is in the grid, and Space marks the row the grid highlights and
// no other, even when the table was moved without the grid.
TEST_F(CashReceiptScreensTest, TheGridsRowIsTheBooksRecordAndSpaceMarksIt) {
  // Saves one field of the book's current row through the entry dialog, the way a user's change
  // gets there.
  const auto changeTo = [this](const char* field, const QString& text) {
    withEntry(Qt::Key_F3, [&](TFormSLECashData& entry) {
      entry.field(field)->setText(text);
      QTest::keyClick(&entry, Qt::Key_F12);
    });
  };
  // The rows of one customer, as a register's query leaves them, with the
  // first of them current; then that row saved under another customer.
  const auto saveOutOfTheRowsShown = [this, changeTo] {
    // Filter and position are set on the table alone; the refresh click below makes the grid
    // follow. After the save the name no longer fits the filter, so the edited row drops out of
    // the rows shown.
    book->table().setFilter(QStringLiteral("SLEC15 = ") + dbf::quoteLiteral(QStringLiteral("갑")));
    book->table().goTop();
    book->button(QStringLiteral("NavRefresh"))->click();
    changeTo("xEditName", QStringLiteral("을"));
  };
  // 0999-00001 sorts before every 1000- number, so that save moves the row within the order and
  // the grid must follow the record, not the row index.
  const QList<CashReceiptBookStepCase> cases = {
      {"just opened", [] {}},
      {"a save moved the row to the top of the order",
       [changeTo] { changeTo("xEditNumber", QStringLiteral("0999-00001")); }},
      {"a save took the row out of the rows shown", saveOutOfTheRowsShown},
      {"the keyboard went to another window and came back",
       [this, saveOutOfTheRowsShown] {
         saveOutOfTheRowsShown();
         QWidget elsewhere;
         elsewhere.show();
         elsewhere.activateWindow();
         ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
         // Coming back to the window is the step under test: the book must find a current row
         // again although the one it had is no longer shown.
         book->activateWindow();
         ASSERT_TRUE(QTest::qWaitForWindowActive(book.get()));
       }},
      {"another PC deleted the row, then a refresh",
       [this] {
         // A second cursor plays the other PC. The deletion is committed before the record is
         // unlocked, so it is written while the lock is still held.
         dbf::Table peer;
         openBook(peer);
         peer.go(book->table().recNo());
         peer.lockRecord();
         peer.deleteRecord();
         peer.commit();
         peer.unlockRecord();
         book->button(QStringLiteral("NavRefresh"))->click();
       }},
      {"the table moved without the grid", [this] { book->table().goTop(); }, false},
  };
  // Set anew in each case, since every case opens a new book; the lambda below captures it by
  // reference and sees the grid of the case running.
  QTableView* grid = nullptr;
  // The record of the grid's current row, once it is the highlighted row
  // and the book's record.
  const auto expectInStep = [&] {
    const QModelIndex current = grid->currentIndex();
    EXPECT_TRUE(current.isValid());
    const QModelIndexList highlighted = grid->selectionModel()->selectedRows();
    // Exactly one highlighted row is wanted: a highlight left on the old row would mislead the
    // user about what Space marks.
    EXPECT_EQ(highlighted.size(), 1);
    EXPECT_EQ(highlighted.value(0).row(), current.row());
    // The model gives the record number behind a grid row, which is what can be compared with the
    // table's position.
    const qint64 shown = current.data(dbf::TableModel::kRecNoRole).toLongLong();
    EXPECT_EQ(book->table().recNo(), shown);
    return shown;
  };
  for (const CashReceiptBookStepCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The index and any other file of the table go too, so that record numbers and marks start
    // afresh in each case.
    for (const QString& file : QDir(dataFolder()).entryList({QStringLiteral("SLECASH.*")}))
      QFile::remove(dataFolder() + u'/' + file);
    dbf::Table::create(dataPath("SLECASH.DBF"), findTableLayout(u"SLECASH.DBF")->fields);
    int number = 0;
    // Two rows share a name so that one is still shown under the filter after the other is saved
    // out of it; the third stands outside the filter from the start.
    for (const char* name : {"갑", "갑", "병"})
      addReceipt(QStringLiteral("1000-0000%1").arg(++number), {{"SLEC15", QString::fromUtf8(name)}});
    showBook();
    book->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(book.get()));
    c.act();
    grid = book->grid();
    // The box that has the keyboard whenever the book is the active window.
    EXPECT_EQ(book->focusWidget(), grid);
    // When the table was moved alone, grid and table are known to differ at this point, so only
    // the grid's record is noted.
    const qint64 shown = c.tableOnTheGridsRow ? expectInStep()
                                              : grid->currentIndex().data(dbf::TableModel::kRecNoRole).toLongLong();
    QTest::keyClick(grid, Qt::Key_Space);
    // The mark must be on the record the grid showed before the key, and it must be the only one
    // in the file.
    EXPECT_EQ(markedRecords(), QList<qint64>{shown});
    // Space moves on after marking, so grid and table are compared again on the row reached. In
    // the last case this also shows that the key brought the table back to the grid.
    expectInStep();
    book->close();
  }
}

struct CashReceiptScreensSearchCase {
  const char* input;
  int kind;             // 0: the search key, 1: the issue date
  qint64 chosen;        // the record chosen at once; 0 when the dialog stays open
  const char* message;  // the message left when it stays open
};

TEST_F(CashReceiptScreensTest, TheQuickSearchFindsByKeyDateAndCustomerNumber) {
  const auto receipt = [](const char* number, const char* date, const char* customer, const char* idNo,
                          const char* approval, const char* name) {
    // The search key is built by the book's own routine and stored with the row, since the search
    // looks in SLEC65 and not in the separate fields.
    const QString key = cashReceiptSearchKey(QString::fromLatin1(number), QString::fromLatin1(idNo),
                                             QString::fromLatin1(approval), QString::fromUtf8(name));
    // The customer number is stored right-aligned in ten places: "17" becomes eight blanks and 17.
    addReceipt(QString::fromLatin1(number), {{"SLEC01", QString::fromLatin1(date)},
                                             {"SLEC14", QString::fromLatin1(customer).rightJustified(10)},
                                             {"SLEC15", QString::fromUtf8(name)},
                                             {"SLEC03", "개인"},
                                             {"SLEC04", QString::fromLatin1(idNo)},
                                             {"SLEC05", QString::fromLatin1(approval)},
                                             {"SLEC16", "P"},
                                             {"SLEC65", key}});
  };
  receipt("1000-00001", "2024.03.05", "17", "010-1234-5678", "111222333", "홍길동");
  receipt("1000-00002", "2024.03.20", "5", "800101-1234567", "444555666", "홍길순");
  receipt("1000-00003", "2024.04.01", "6", "123-45-67891", "777888999", "O\"Neil's 상회");

  // A leading "/" asks for a customer number, anything else for a part of the key: "555" is found
  // in the middle of 444555666. A single hit closes the dialog, several are only counted. The
  // inputs with quotes must be searched as plain text and not upset the filter expression.
  const QList<CashReceiptScreensSearchCase> cases = {
      {"/17", 0, 1, ""},
      {"/ 6", 0, 3, ""},  // blanks go: the number is right-aligned
      {"/99", 0, 0, "고객번호가 없습니다. 찾을 자료를 다시 입력하세요"},
      {"/1\"7'", 0, 0, "고객번호가 없습니다. 찾을 자료를 다시 입력하세요"},
      {"   ", 0, 0, "찾을 자료가 공백입니다. 찾을 자료를 다시 입력하세요"},
      {"홍길", 0, 0, "해당자료가 2개 존재합니다."},
      {"010-1234", 0, 1, ""},  // "-" is not part of the key
      {"555", 0, 2, ""},
      {"00003", 0, 3, ""},
      {"O\"Neil's", 0, 3, ""},
      {"없는이름", 0, 0, "해당자료가 없습니다. 찾을 자료를 다시 입력하세요"},
      {"2024.03", 1, 0, "해당자료가 2개 존재합니다."},
      {"2024.04", 1, 3, ""},
  };
  for (const CashReceiptScreensSearchCase& c : cases) {
    SCOPED_TRACE(c.input);
    TFormSLECashSeek seek;
    QString shown;
    onNextDialog([&](QDialog& dialog) {
      // The list starts on the first issue date.
      EXPECT_EQ(dialog.findChild<QTableView*>(QStringLiteral("DBGrid1"))->currentIndex().row(), 0);
      EXPECT_EQ(seek.dataset().text(u"SLEC01"), u"2024.03.05");
      auto* edit = dialog.findChild<TxEdit*>(QStringLiteral("xEditData"));
      // Alt+1 chooses the search key and Alt+2 the issue date; kind is added to the key code of 1.
      QTest::keyClick(edit, Qt::Key(Qt::Key_1 + c.kind), Qt::AltModifier);
      edit->setText(QString::fromUtf8(c.input));
      QTest::keyClick(edit, Qt::Key_Return);
      // Read before the dialog is closed by hand, so it is the message the search left.
      shown = dialog.findChild<QLabel*>(QStringLiteral("LabelMsg"))->text();
      if (dialog.isVisible()) dialog.reject();
    });
    const int result = seek.exec();
    EXPECT_EQ(result, c.chosen ? QDialog::Accepted : QDialog::Rejected);
    if (c.chosen) {
      EXPECT_EQ(seek.ChosenRecNo, c.chosen);
      // The number is handed on in its full ten places, blanks included, as the book stores it.
      EXPECT_EQ(seek.CustomerNo.size(), 10);
      EXPECT_EQ(seek.Kind.trimmed(), u"개인");
      EXPECT_EQ(seek.NumberType, u"P");
    } else {
      EXPECT_EQ(shown, QString::fromUtf8(c.message));
    }
  }
}

TEST_F(CashReceiptScreensTest, SortKeysPickAnOrderAndClose) {
  addReceipt(QStringLiteral("1000-00001"));
  showBook();
  // The 7 comes after the 1 on purpose: the order is 1 by then, so ending at 2 shows that the key
  // picks that order and does not just leave the old one.
  const QList<std::pair<Qt::Key, int>> keys = {{Qt::Key_2, 2}, {Qt::Key_1, 1}, {Qt::Key_7, 2}};
  for (const auto& [key, order] : keys) {
    SCOPED_TRACE(order);
    bool closed = false;
    // The structured binding is copied into a capture of its own, because lambdas could not
    // capture bindings before C++20.
    onNextDialog([&, key = key](QDialog& dialog) {
      QTest::keyClick(&dialog, key);
      closed = !dialog.isVisible();
    });
    QTest::keyClick(book.get(), Qt::Key_F6);
    EXPECT_TRUE(closed);
    EXPECT_EQ(book->table().order(), order);
  }
}

TEST_F(CashReceiptScreensTest, ACancelReasonNeedsTwoHangulLetters) {
  const QList<std::pair<QString, bool>> reasons = {{"가", false}, {"abc", false}, {"거래취소", true}};
  for (const auto& [reason, accepted] : reasons) {
    SCOPED_TRACE(reason.toStdString());
    TFormSLECashCancel cancel;
    QString hint;
    onNextDialog([&, reason = reason](QDialog&) {
      cancel.reasonEdit()->setText(reason);
      QTest::keyClick(&cancel, Qt::Key_F12);
      // Read inside the callback for both outcomes: a refusal swaps the hint for the reason, an
      // accepted one leaves the opening text.
      hint = cancel.hint()->text();
      if (cancel.isVisible()) cancel.reject();
    });
    EXPECT_EQ(cancel.exec() == QDialog::Accepted, accepted);
    // A refused text must not reach Reason, even after the dialog is closed.
    EXPECT_EQ(cancel.Reason, accepted ? reason : QString());
    EXPECT_EQ(hint, accepted ? QStringLiteral("취소사유를 선택하거나 직접 입력하면 됩니다")
                             : TFormSLECashCancel::kTooShortMessage);
  }
  // A choice writes its word.
  TFormSLECashCancel cancel;
  onNextDialog([&](QDialog&) {
    // The second of the choices; clicking it must be enough, with nothing typed.
    cancel.findChildren<QRadioButton*>().at(1)->click();
    QTest::keyClick(&cancel, Qt::Key_F12);
  });
  ASSERT_EQ(cancel.exec(), QDialog::Accepted);
  EXPECT_EQ(cancel.Reason, u"오류발급취소");
}

TEST_F(CashReceiptScreensTest, TheHistoryShowsOneCustomerAndGoesToASpreadsheet) {
  addReceipt(QStringLiteral("1000-00001"), {{"SLEC14", "        17"}, {"SLEC01", "2024.03.05"}, {"SLEC06", "10000"}});
  addReceipt(QStringLiteral("1000-00002"), {{"SLEC14", "         5"}, {"SLEC01", "2024.03.06"}});
  addReceipt(QStringLiteral("1000-00003"), {{"SLEC14", "        17"}, {"SLEC01", "2024.03.01"}, {"SLEC10", "승인취소"}});
  TFormSLECashPri history;
  history.CustomerName = QStringLiteral(" 홍길동 ");
  // Set before show, which loads the history; customer 99 has no receipts, so an empty list must
  // come up as 0.
  history.CustomerNo = QStringLiteral("        99");
  history.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&history));
  EXPECT_EQ(history.counter()->text(), u"0");
  EXPECT_EQ(history.grid()->model()->rowCount(), 0);
  history.CustomerNo = QStringLiteral("        17");
  // Setting CustomerNo does not reload by itself; title, rows and counter follow this call.
  history.LoadHistory();
  EXPECT_EQ(history.windowTitle(), u" 개별발행이력 : 홍길동");
  // The cancelled receipt counts as well: the history filters by customer and not by state.
  EXPECT_EQ(history.counter()->text(), u"2");

  const QString path = root() + QStringLiteral("/이력.xlsx");
  bool saved = false;
  onNextDialog([&](QDialog& dialog) {
    // If some other dialog came up, the cast gives null, saved stays false and the assertion below
    // reports it.
    auto* form = dynamic_cast<TFormDBF2Excel*>(&dialog);
    if (form) {
      form->TargetFileName = path;
      saved = form->SaveToExcel();
    }
    // Closes the form in either case, so that exportRows can return.
    dialog.reject();
  });
  boxes.queueAnswers({false});  // not opened
  history.exportRows();
  ASSERT_TRUE(saved);
  // The file is opened by another program's reader, openpyxl, which prints the first ten columns
  // of each row as JSON; a workbook only the writer understands would fail here.
  const auto [code, output] = runProgram(
      QStringLiteral("/usr/bin/python3"),
      {QStringLiteral("-c"),
       QStringLiteral("import json, sys, openpyxl\nsheet = openpyxl.load_workbook(sys.argv[1]).active\n"
                      "print(json.dumps([[c for c in row[:10]] for row in sheet.iter_rows(values_only=True)]))\n"),
       path});
  ASSERT_EQ(code, 0) << output.toStdString();
  const QVariantList rows = QJsonDocument::fromJson(output.toUtf8()).toVariant().toList();
  // The heading row and the two receipts of customer 17.
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0].toList().mid(0, 3), QVariantList({"문서번호", "발행일자", "년월"}));
  // 1000-00003 is dated 03.01 and 1000-00001 is dated 03.05, so date order puts the higher number
  // first.
  EXPECT_EQ(rows[1].toList()[0].toString().trimmed(), u"1000-00003");  // issue-date order
  EXPECT_EQ(rows[1].toList()[9].toString().trimmed(), u"승인취소");
  EXPECT_EQ(rows[2].toList()[0].toString().trimmed(), u"1000-00001");
}

}  // namespace

namespace {

TEST_F(CashReceiptScreensTest, TheSettingsWarnOfAWrongBusinessNumberAndSaveEveryKey) {
  TFormSLECashSet settings;
  onNextDialog([&](QDialog&) {
    auto* number = settings.findChild<TxEdit*>(QStringLiteral("xEditFrNo"));
    auto* warning = settings.findChild<QLabel*>(QStringLiteral("LabelFrNoError"));
    EXPECT_EQ(number->text(), u"000-00-00000");
    EXPECT_TRUE(warning->isHidden());
    const QList<std::pair<QString, bool>> numbers = {
        {"123-45-67890", true}, {"123-45-67891", false}, {"", false}, {"000-00-00000", false}};
    // Only a number that is filled in and fails its check digit is warned about; an empty one and
    // the all-zero one it opens with are not.
    for (const auto& [typed, warned] : numbers) {
      number->setText(typed);
      leave(number);
      // isHidden tells whether the label itself was hidden, whatever the state of the window
      // around it.
      EXPECT_EQ(!warning->isHidden(), warned) << typed.toStdString();
    }
    number->setText(QStringLiteral("123-45-67890"));
    settings.findChild<QCheckBox*>(QStringLiteral("CheckBoxPR1ON"))->setChecked(true);
    settings.findChild<QComboBox*>(QStringLiteral("ComboP1Port"))->setCurrentText(QStringLiteral("COM4"));
    QTest::keyClick(&settings, Qt::Key_F12);  // a wrong number is only warned about
  });
  ASSERT_EQ(settings.exec(), QDialog::Accepted);
  // Read back from the stored settings and not from the dialog, which shows that F12 wrote them.
  const ECashSettings saved = readECashSettings();
  // Keys not touched above are stored too, with the values the dialog opened with; only PR1ON,
  // P1Port and FRNO were changed.
  EXPECT_EQ(saved.CFORM, u"1");
  EXPECT_EQ(saved.PR1ON, u"Y");
  EXPECT_EQ(saved.P1Name, u"SRP350");
  EXPECT_EQ(saved.P1Port, u"COM4");
  EXPECT_EQ(saved.FRNO, u"123-45-67890");
  EXPECT_EQ(saved.FRTEL2, u"전화번호2");
}

}  // namespace
