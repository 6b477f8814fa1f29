// The bank, loan and card books and a list editor offscreen: rows typed
// into the panels and read back through python3-dbf, the bank book's
// balances in date order whatever the grid shows, the filter of a picked
// name holding quotes, the card book's remembered order; the find and sort
// dialogs. With
// PLACEON_SCREENSHOT_DIR set, pictures of the screens are kept there.
#include "organiser/money_books/bank_settings.h"
#include "organiser/money_books/money_book_dialogs.h"
#include "organiser/money_books/money_book_screen.h"
#include "organiser/money_books/money_list_screens.h"
#include "organiser/organiser_tables.h"
#include "platform/dbf/table.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/widgets/message_boxes.h"
#include "tests/organiser/money_books/money_fixture.h"
#include "tests/support/next_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace {

void moneyBookScreenKeepPicture(QWidget& window, const char* name) {
  const QString folder = qEnvironmentVariable("PLACEON_SCREENSHOT_DIR");
  if (!folder.isEmpty()) {
    EXPECT_TRUE(window.grab().save(QDir(folder).filePath(QLatin1String(name))));
  }
}

class MoneyBookScreenTest : public MoneyFolderTest {
 protected:
  void SetUp() override {
    MoneyFolderTest::SetUp();
    registerOrganiserTables();
    for (const char* file : {"SLBANK.DBF", "SLG.DBF", "SLLENT.DBF", "SLCARD.DBF", "SLL.DBF", "SLD.DBF"})
      dbf::Table::create(dataPath(file), findTableLayout(QString::fromLatin1(file))->fields);
  }

  static void show(QWidget& screen) {
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
  }

  // A new row typed into screen's panel and saved.
  static void enter(MoneyBookScreen& screen, const QList<std::pair<const char*, const char*>>& values) {
    screen.run(ScreenCommand::New);
    ASSERT_EQ(screen.mode(), ScreenMode::Insert);
    for (const auto& [field, value] : values) screen.fields().edit(QLatin1String(field))->setText(QString::fromUtf8(value));
    screen.run(ScreenCommand::Save);
    EXPECT_EQ(screen.mode(), ScreenMode::Browse);
  }

  static QStringList bankRows() { return peerReads(dataPath("SLBANK.DBF"), {"SLB01", "SLB03", "SLB13"}); }

  ScriptedMessageBoxes boxes{true};
};

TEST_F(MoneyBookScreenTest, BankBalancesFollowDateOrderWhateverTheGridShows) {
  TFormBankMain screen;
  show(screen);
  enter(screen, {{"SLB01", "2024.03.01"}, {"SLB02", "입금"}, {"SLB11", "10,000"}, {"SLB03", "A은행"}});
  enter(screen, {{"SLB01", "2024.03.03"}, {"SLB02", "출금"}, {"SLB12", "3,000"}, {"SLB03", "A은행"}});
  enter(screen, {{"SLB01", "2024.03.02"}, {"SLB02", "입금"}, {"SLB11", "70,000"}, {"SLB03", "B은행"}});
  // Sorted by item, a row saved between the two of A.
  screen.table().setOrder(2);
  enter(screen, {{"SLB01", "2024.03.02"}, {"SLB02", "가불"}, {"SLB11", "500"}, {"SLB03", "A은행"}});
  EXPECT_EQ(bankRows(), (QStringList{"2024.03.01|A은행|10000", "2024.03.03|A은행|7500", "2024.03.02|B은행|70000",
                                     "2024.03.02|A은행|10500"}));

  // Overall, while the grid shows bank B only: a save in B's row moves A's
  // rows after it too.
  writeBankSettings({.perBank = false, .automatic = true});
  addRow("SLG.DBF", {{"SLG01", "A은행"}});
  addRow("SLG.DBF", {{"SLG01", "B은행"}});
  onNextDialog([](QDialog& dialog) {
    auto& picker = static_cast<MoneyListPicker&>(dialog);
    picker.grid()->selectRow(1);
    picker.Choose();
  });
  screen.PickFilter();
  ASSERT_EQ(screen.table().visibleCount(), 1);
  screen.run(ScreenCommand::Modify);
  screen.fields().edit(QStringLiteral("SLB11"))->setText(QStringLiteral("60,000"));
  screen.run(ScreenCommand::Save);
  EXPECT_EQ(bankRows(), (QStringList{"2024.03.01|A은행|10000", "2024.03.03|A은행|67500", "2024.03.02|B은행|70000",
                                     "2024.03.02|A은행|70500"}));

  // Without the automatic recalculation a new row keeps 0 until F7.
  writeBankSettings({.perBank = false, .automatic = false});
  enter(screen, {{"SLB01", "2024.03.04"}, {"SLB02", "입금"}, {"SLB11", "1"}, {"SLB03", "B은행"}});
  EXPECT_EQ(bankRows().last(), QStringLiteral("2024.03.04|B은행|"));
  screen.RecalcBalances();
  EXPECT_EQ(bankRows().last(), QStringLiteral("2024.03.04|B은행|67501"));
  moneyBookScreenKeepPicture(screen, "bank_book.png");
}

// A row moved to another date by typing its date last and saving with F12
// leaves every stored balance right, as another PC reads the file, in both
// ways of counting, without F7.
TEST_F(MoneyBookScreenTest, EveryStoredBankBalanceIsRightAfterARowMoves) {
  for (const bool perBank : {true, false}) {
    SCOPED_TRACE(perBank ? "per bank" : "overall");
    writeBankSettings({.perBank = perBank, .automatic = true});
    for (const char* file : {"SLBANK.DBF", "SLBANK.NSX", "SLBANK.SMT"}) QFile::remove(dataPath(file));
    dbf::Table::create(dataPath("SLBANK.DBF"), findTableLayout(QStringLiteral("SLBANK.DBF"))->fields);
    TFormBankMain screen;
    show(screen);
    enter(screen, {{"SLB01", "2024.03.01"}, {"SLB02", "입금"}, {"SLB11", "9,999,999,999"}, {"SLB03", "A은행"}});
    enter(screen, {{"SLB01", "2024.03.02"}, {"SLB02", "출금"}, {"SLB12", "3,000"}, {"SLB03", "A은행"}});
    enter(screen, {{"SLB01", "2024.03.03"}, {"SLB02", "입금"}, {"SLB11", "9,999,999,999"}, {"SLB03", "A은행"}});
    const auto moveFirstRowTo = [&screen](const char* date) {
      screen.table().setOrder(screen.table().orderOf(u"SLB02"));  // as the grid may stand
      screen.table().go(1);
      screen.run(ScreenCommand::Modify);
      TxEdit* box = screen.fields().edit(QStringLiteral("SLB01"));
      box->setFocus();
      box->selectAll();
      QTest::keyClicks(box, QString::fromLatin1(date));
      QTest::keyClick(&screen, Qt::Key_F12);
      EXPECT_EQ(screen.mode(), ScreenMode::Browse);
    };
    moveFirstRowTo("20240305");
    EXPECT_EQ(bankRows(), (QStringList{"2024.03.05|A은행|19999996998", "2024.03.02|A은행|-3000",
                                       "2024.03.03|A은행|9999996999"}));
    moveFirstRowTo("20240301");
    EXPECT_EQ(bankRows(), (QStringList{"2024.03.01|A은행|9999999999", "2024.03.02|A은행|9999996999",
                                       "2024.03.03|A은행|19999996998"}));
    screen.close();
  }
}

TEST_F(MoneyBookScreenTest, APickedNameHoldingQuotesFiltersTheBook) {
  const QString name = QStringLiteral("O'Neil \"은행\"");
  addRow("SLG.DBF", {{"SLG01", name}, {"SLG02", "보통예금"}});
  addRow("SLBANK.DBF", {{"SLB01", "2024.03.01"}, {"SLB03", name}});
  addRow("SLBANK.DBF", {{"SLB01", "2024.03.02"}, {"SLB03", "다른은행"}});
  TFormBankMain screen;
  show(screen);
  onNextDialog([](QDialog& dialog) { static_cast<MoneyListPicker&>(dialog).Choose(); });
  screen.PickFilter();
  EXPECT_EQ(screen.filterKey(), name + QString(7, u' '));  // 13 bytes, padded to 20
  EXPECT_EQ(screen.table().visibleCount(), 1);
  EXPECT_EQ(screen.table().text(u"SLB03").trimmed(), name);
  screen.ShowAllRows();
  EXPECT_EQ(screen.table().visibleCount(), 2);

  // The settings dialog writes both choices.
  onNextDialog([](QDialog& dialog) {
    auto& settings = static_cast<TFormBankStat&>(dialog);
    EXPECT_TRUE(settings.perBankButton()->isChecked());
    settings.overallButton()->setChecked(true);
    settings.Confirm();
  });
  screen.EditSettings();
  EXPECT_FALSE(ReadBankStat());
}

TEST_F(MoneyBookScreenTest, LoanAndCardRowsKeepWhatWasTyped) {
  {
    TFormLentMain loans;
    show(loans);
    enter(loans, {{"SLB01", "2024.03.01"}, {"SLB02", "2024.03"}, {"SLB11", "300,000"}, {"SLB12", "9,700,000"},
                  {"SLB03", "주택자금"}});
    // Every digit of a ten-digit amount, as its field holds it.
    enter(loans, {{"SLB01", "2024.04.01"}, {"SLB02", "2024.04"}, {"SLB11", "300,000"}, {"SLB12", "1,500,000,000"},
                  {"SLB03", "주택자금"}});
    moneyBookScreenKeepPicture(loans, "loan_book.png");
  }
  EXPECT_EQ(peerReads(dataPath("SLLENT.DBF"), {"SLB01", "SLB02", "SLB03", "SLB11", "SLB12"}),
            (QStringList{"2024.03.01|2024.03|주택자금|300000|9700000", "2024.04.01|2024.04|주택자금|300000|1500000000"}));

  // The card book opens in the order it was left in on this PC.
  {
    TFormCardMain cards;
    show(cards);
    enter(cards, {{"SLB01", "2024.03.05"}, {"SLB02", "2024.03"}, {"SLB11", "12,000"}, {"SLB14", "12,000"},
                  {"SLB03", "회사카드"}});
    cards.table().setOrder(2);
    moneyBookScreenKeepPicture(cards, "card_book.png");
    cards.close();
  }
  TFormCardMain cards;
  show(cards);
  EXPECT_EQ(cards.table().orderTagName(), QStringLiteral("SLB03"));
  EXPECT_EQ(peerReads(dataPath("SLCARD.DBF"), {"SLB03", "SLB11", "SLB14"}), QStringList{"회사카드|12000|12000"});
}

TEST_F(MoneyBookScreenTest, ANewListRowStartsBlankAndItsAmountsAreSavedAsZero) {
  MoneyListEditor editor(loanList());
  show(editor);
  editor.run(ScreenCommand::New);
  EXPECT_EQ(editor.fields().edit(QStringLiteral("SLL01"))->text(), u" ");
  EXPECT_EQ(editor.fields().edit(QStringLiteral("SLL04"))->text(), u" ");
  editor.fields().edit(QStringLiteral("SLL01"))->setText(QStringLiteral("운전자금"));
  editor.fields().edit(QStringLiteral("SLL05"))->setText(QString());
  editor.run(ScreenCommand::Save);
  EXPECT_EQ(editor.mode(), ScreenMode::Browse);
  // A second row with the same key is saved too.
  editor.run(ScreenCommand::New);
  editor.fields().edit(QStringLiteral("SLL01"))->setText(QStringLiteral("운전자금"));
  editor.fields().edit(QStringLiteral("SLL05"))->setText(QStringLiteral("1,000,000,000"));
  editor.run(ScreenCommand::Save);
  moneyBookScreenKeepPicture(editor, "loan_list.png");
  EXPECT_EQ(peerReads(dataPath("SLL.DBF"), {"SLL01", "SLL05", "SLL06"}),
            (QStringList{"운전자금|0|0", "운전자금|1000000000|0"}));

  // The picker hands back the key padded to its width.
  MoneyListPicker picker(loanList(), nullptr);
  onNextDialog([](QDialog& dialog) { static_cast<MoneyListPicker&>(dialog).Choose(); });
  ASSERT_EQ(picker.exec(), QDialog::Accepted);
  EXPECT_EQ(picker.Key, QStringLiteral("운전자금    "));
}

}  // namespace

namespace {

// The find and sort dialogs of the books on a fixture bank book.
class MoneyBookDialogsTest : public MoneyBookScreenTest {
 protected:
  void SetUp() override {
    MoneyBookScreenTest::SetUp();
    addRow("SLBANK.DBF", {{"SLB01", "2024.03.01"}, {"SLB02", "급여 3월"}, {"SLB03", "A은행"}});
    addRow("SLBANK.DBF", {{"SLB01", "2024.03.02"}, {"SLB02", "급여 3월"}, {"SLB03", "B은행"}});
    addRow("SLBANK.DBF", {{"SLB01", "2024.03.03"}, {"SLB02", "이자"}, {"SLB03", "A은행"}});
    addRow("SLBANK.DBF", {{"SLB01", "2024.02.28"}, {"SLB02", "이자"}, {"SLB03", "C은행"}});
  }
};

TEST_F(MoneyBookDialogsTest, TheBankFindComparesDateItemAndBankAsStored) {
  TFormBankMain screen;
  show(screen);
  struct Case {
    const char* text;
    bool substring;
    bool fromStart;
    const char* result;  // empty: not found
  };
  // The item is padded to 12 bytes: "급여 3월" (8) and four blanks.
  const QList<Case> cases = {
      {"2024.03.02급여 3월    B은행", false, true, "2024.03.02, 급여 3월, B은행"},
      {"2024.03.02급여 3월B은행", false, true, ""},
      {"b은행", true, true, "2024.03.02, 급여 3월, B은행"},
      {"급여 3월", true, true, "2024.03.01, 급여 3월, A은행"},
      {"급여 3월", true, false, "2024.03.02, 급여 3월, B은행"},  // the same text again: the next row
      {"급여 3월", true, false, ""},                              // and then the end
      {"", true, true, ""},
  };
  int misses = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    QString caption;
    QString result;
    onNextDialog([&](QDialog& dialog) {
      auto& find = static_cast<MoneyBookFindDialog&>(dialog);
      caption = screen.panel()->title();
      EXPECT_TRUE(find.substringBox()->isChecked()) << "as the find starts";
      find.searchBox()->setText(QString::fromUtf8(c.text));
      find.substringBox()->setChecked(c.substring);
      (c.fromStart ? find.fromStartButton() : find.fromCurrentButton())->setChecked(true);
      find.resultLine()->clear();
      find.Search();
      result = find.resultLine()->text();
      EXPECT_TRUE(find.fromCurrentButton()->isChecked());
      if (*c.text == 'b') moneyBookScreenKeepPicture(find, "bank_found.png");
      find.reject();
    });
    screen.run(ScreenCommand::Find);
    EXPECT_EQ(caption, QStringLiteral("자료찾기"));
    EXPECT_EQ(result, QString::fromUtf8(c.result));
    if (*c.result == 0) {
      ++misses;
      ASSERT_EQ(boxes.shown().size(), misses);
      EXPECT_EQ(boxes.shown().last().message, QStringLiteral("해당 자료를 찾을수가 없습니다.\r확인후 다시 작업바랍니다."));
    } else {
      EXPECT_EQ(screen.fields().edit(QStringLiteral("SLB01"))->text(), QString::fromUtf8(c.result).left(10));
    }
  }
}

TEST_F(MoneyBookDialogsTest, SortItemsSelectTheBooksTags) {
  TFormBankMain screen;
  show(screen);
  const auto datesInOrder = [&screen] {
    QStringList dates;
    dbf::Table& table = screen.table();
    for (table.goTop(); !table.eof(); table.skip()) dates << table.text(u"SLB01").mid(5);
    return dates;
  };
  struct Case {
    int item;
    const char* typed;  // the key typed instead of a click, when set
    QStringList dates;
  };
  const QList<Case> cases = {
      {2, "3", {"03.01", "03.03", "03.02", "02.28"}},       // by bank
      {1, nullptr, {"03.01", "03.02", "02.28", "03.03"}},   // by item, then date
      {0, nullptr, {"02.28", "03.01", "03.02", "03.03"}},   // by date
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    onNextDialog([&c](QDialog& dialog) {
      auto& sort = static_cast<MoneyBookSortDialog&>(dialog);
      EXPECT_EQ(sort.item(0)->text(), QStringLiteral("1.적요일자순"));
      if (c.typed) {
        QTest::keyClick(&sort, c.typed[0]);
      } else {
        sort.item(c.item)->click();
        sort.accept();
      }
    });
    screen.run(ScreenCommand::Sort);
    EXPECT_EQ(datesInOrder(), c.dates);
  }
}

}  // namespace
