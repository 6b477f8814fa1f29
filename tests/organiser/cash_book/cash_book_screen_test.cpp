// The cash book and the annual events list offscreen: entries typed into
// the panels and read back through python3-dbf, refused amounts, VAT, the
// month bar, the copy from the month before, and the find dialog. With
// PLACEON_SCREENSHOT_DIR set, pictures of both screens are kept there.
#include "organiser/cash_book/cash_book_dialogs.h"
#include "organiser/cash_book/cash_book_screen.h"
#include "organiser/events/record_find_dialog.h"
#include "organiser/events/year_data_screen.h"
#include "organiser/family/family_dialogs.h"
#include "organiser/organiser_tables.h"
#include "platform/dbf/table.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/routines/number_routines.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/tables/period_tables.h"
#include "organiser/cash_book/cash_period_options.h"
#include "tests/organiser/money_books/money_fixture.h"
#include "tests/support/next_dialog.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <functional>

namespace {

// With PLACEON_SCREENSHOT_DIR set, keeps a picture of window there.
void keepPicture(QWidget& window, const char* name) {
  const QString folder = qEnvironmentVariable("PLACEON_SCREENSHOT_DIR");
  if (!folder.isEmpty()) {
    EXPECT_TRUE(window.grab().save(QDir(folder).filePath(QLatin1String(name))));
  }
}

class CashBookScreenTest : public MoneyFolderTest {
 protected:
  void show() {
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    screen.OpenMonth({2024, 1});
  }
  void press(Qt::Key key) { QTest::keyClick(&screen, key); }

  // A new entry of day with the amounts typed, saved with F12.
  void enter(const char* day, const char* item, const char* income, const char* expense) {
    press(Qt::Key_F2);
    ASSERT_EQ(screen.mode(), ScreenMode::Insert);
    screen.dayEdit()->setText(QString::fromLatin1(day));
    screen.itemEdit()->setText(QString::fromUtf8(item));
    screen.incomeEdit()->setText(QString::fromLatin1(income));
    screen.expenseEdit()->setText(QString::fromLatin1(expense));
    press(Qt::Key_F12);
  }

  ScriptedMessageBoxes boxes{true};
  TFormCoinMain screen;
};

// Its buttons in one row made the window 1,387 pixels wide: it fits a
// 1280-pixel screen, frame included.
TEST_F(CashBookScreenTest, TheWindowFitsA1280PixelScreen) {
  // Measured before it is shown: shown on a screen smaller than it, its
  // content would scroll.
  EXPECT_LE(screen.minimumSizeHint().width(), 1280 - 20);
}

TEST_F(CashBookScreenTest, EntriesTypedOnTheScreenKeepTheirBalancesInDayOrder) {
  show();
  EXPECT_EQ(screen.yearLabel()->text(), QStringLiteral("2024"));
  EXPECT_EQ(screen.monthLabel()->text(), QStringLiteral("01"));
  enter("1", "매출", "100,000", "0");
  enter("03", "식대", "0", "30,000");
  enter("02", "교통비", "0", "20,000");
  EXPECT_EQ(screen.mode(), ScreenMode::Browse);
  EXPECT_EQ(screen.kindEdit()->text(), QStringLiteral("지출"));

  // Deleting the first entry recomputes from 0.
  screen.table().setOrder(screen.table().orderOf(u"SLB01"));
  screen.table().goTop();
  screen.run(ScreenCommand::Delete);  // the default answer is Yes
  screen.close();
  EXPECT_EQ(monthAsPeerReads(2024, 1, {"SLB01", "SLB02", "SLB13"}),
            (QStringList{"03|식대|-50000", "02|교통비|-20000"}));
}

// Every change typed on the screen and saved with F12 leaves every stored
// balance right, as another PC reads the file, without F7.
// A day the month lacks, typed or pasted, is refused with the month named
// and nothing is stored: February 2024 has 29 days.
TEST_F(CashBookScreenTest, ADayTheMonthLacksIsRefused) {
  show();
  screen.OpenMonth({2024, 2});
  for (const char* day : {"00", "30", "ab", ""}) {
    SCOPED_TRACE(day);
    const qsizetype told = boxes.shown().size();
    enter(day, "식대", "0", "1,000");
    EXPECT_NE(screen.mode(), ScreenMode::Browse) << "saved";
    ASSERT_GT(boxes.shown().size(), told);
    EXPECT_TRUE(boxes.shown().last().message.startsWith(QStringLiteral("일 \""))) << boxes.shown().last().message.toStdString();
    press(Qt::Key_Escape);
  }
  enter("29", "식대", "0", "1,000");
  EXPECT_EQ(screen.mode(), ScreenMode::Browse);
  screen.close();
  EXPECT_EQ(monthAsPeerReads(2024, 2, {"SLB01", "SLB02"}), QStringList{"29|식대"});
}

TEST_F(CashBookScreenTest, EveryStoredBalanceIsRightAfterAnEntryMovesChangesOrGoes) {
  show();
  enter("01", "매출", "100,000", "0");
  enter("02", "교통비", "0", "20,000");
  enter("03", "식대", "0", "30,000");
  enter("04", "잔돈", "5", "0");
  const auto modify = [this](const char* item, const std::function<void()>& change) {
    // The entry picked in the grid, as the user picks it.
    const QAbstractItemModel* rows = screen.grid()->model();
    int found = -1;
    for (int row = 0; row < rows->rowCount() && found < 0; ++row)
      for (int column = 0; column < rows->columnCount(); ++column)
        if (rows->index(row, column).data().toString().trimmed() == QString::fromUtf8(item)) found = row;
    ASSERT_GE(found, 0) << item;
    screen.grid()->setCurrentIndex(rows->index(found, 0));
    press(Qt::Key_F3);
    ASSERT_EQ(screen.mode(), ScreenMode::Modify);
    ASSERT_EQ(screen.itemEdit()->text().trimmed(), QString::fromUtf8(item));
    change();
    press(Qt::Key_F12);
    ASSERT_EQ(screen.mode(), ScreenMode::Browse);
  };
  const QStringList fields{"SLB01", "SLB02", "SLB13"};
  const auto typeInto = [](TxEdit* box, const char* text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QString::fromUtf8(text));
  };

  // The first entry moved past the others, typed in last and saved at once.
  modify("매출", [&] { typeInto(screen.dayEdit(), "05"); });
  EXPECT_EQ(monthAsPeerReads(2024, 1, fields),
            (QStringList{"05|매출|50005", "02|교통비|-20000", "03|식대|-50000", "04|잔돈|-49995"}));
  // Back before them all.
  modify("매출", [&] { typeInto(screen.dayEdit(), "01"); });
  EXPECT_EQ(monthAsPeerReads(2024, 1, fields),
            (QStringList{"01|매출|100000", "02|교통비|80000", "03|식대|50000", "04|잔돈|50005"}));
  // An amount changed, typed in last.
  modify("교통비", [&] { typeInto(screen.expenseEdit(), "999999999"); });
  EXPECT_EQ(monthAsPeerReads(2024, 1, fields),
            (QStringList{"01|매출|100000", "02|교통비|-999899999", "03|식대|-999929999", "04|잔돈|-999929994"}));
  // The last entry moved back between two others.
  modify("잔돈", [&] { typeInto(screen.dayEdit(), "02"); });
  EXPECT_EQ(monthAsPeerReads(2024, 1, fields),
            (QStringList{"01|매출|100000", "02|교통비|-999899999", "03|식대|-999929994", "02|잔돈|-999899994"}));
  // Deleted: the balances after it lose its income, past nine digits.
  screen.table().setOrder(screen.table().orderOf(u"SLB01"));
  screen.table().goTop();
  screen.run(ScreenCommand::Delete);  // the default answer is Yes
  screen.close();
  EXPECT_EQ(monthAsPeerReads(2024, 1, fields),
            (QStringList{"02|교통비|-999999999", "03|식대|-1000029994", "02|잔돈|-999999994"}));
}

// A month made when the balance held nine places, with an entry in it:
// opened on the screen, a 999,999,999 expense typed and saved at once is
// balanced in the file, the earlier entry kept.
TEST_F(CashBookScreenTest, AnOlderMonthBalancesA999999999Expense) {
  QList<dbf::FieldDef> older = periodTableLayouts().front().fields;
  for (dbf::FieldDef& field : older)
    if (field.name == u"SLB13") field.width = 9;
  ASSERT_TRUE(QDir().mkpath(dataFolder() + QStringLiteral("/COIN")));
  dbf::Table::create(coinMonthFile(dataFolder(), {2024, 1}), older);
  {
    dbf::Table month;
    xOpenCoinDB(dataFolder(), month, true, false, QStringLiteral("202401"));
    addEntry(month, "01", "잔돈", 5, 0, {{"SLB13", QStringLiteral("5")}});
  }
  show();
  enter("02", "큰 지출", "0", "999,999,999");
  EXPECT_EQ(screen.mode(), ScreenMode::Browse);
  screen.close();
  EXPECT_EQ(monthAsPeerReads(2024, 1, {"SLB01", "SLB02", "SLB12", "SLB13"}),
            (QStringList{"01|잔돈|0|5", "02|큰 지출|999999999|-999999994"}));
}

TEST_F(CashBookScreenTest, TheVatBoxTakesTheVatOfTheAmount) {
  show();
  press(Qt::Key_F2);
  const struct {
    const char* income;
    const char* expense;
    bool on;
    int vat;
  } cases[] = {{"0", "11,000", true, 1000}, {"22,000", "0", true, 2000}, {"22,000", "0", false, 0}};
  for (const auto& c : cases) {
    screen.incomeEdit()->setText(QString::fromLatin1(c.income));
    screen.expenseEdit()->setText(QString::fromLatin1(c.expense));
    screen.vatBox()->setChecked(!c.on);
    QTest::mouseClick(screen.vatBox(), Qt::LeftButton, {}, QPoint(4, screen.vatBox()->height() / 2));
    EXPECT_EQ(screen.vatBox()->isChecked(), c.on);
    EXPECT_EQ(xToInt(screen.vatEdit()->text()), c.vat) << c.income << " " << c.expense;
  }
  keepPicture(screen, "cash_book_new_entry.png");
  press(Qt::Key_Escape);
}

TEST_F(CashBookScreenTest, JanuaryLooksBackToDecemberOfTheYearBefore) {
  dbf::Table december;
  openMonth(december, 2023, 12);
  addEntry(december, "03", "월세", 0, 500000, {{"SLB03", "사무실"}});
  addEntry(december, "20", "매출", 70000, 0, {{"SLB05", "VAT"}, {"SLB14", "6364"}});
  december.close();
  show();
  addEntry(screen.table(), "18", "잔돈", 10, 0);

  press(Qt::Key_F2);
  QString opened;
  onNextDialog([&opened](QDialog& dialog) {
    auto& before = static_cast<TFormCoinBefore&>(dialog);
    opened = before.dataSet().tableName();
    before.Choose();  // the first entry from day 18 on: day 20
  });
  press(Qt::Key_F11);
  EXPECT_TRUE(opened.endsWith(QStringLiteral("DB202312.DBF"), Qt::CaseInsensitive)) << opened.toStdString();
  EXPECT_EQ(screen.itemEdit()->text(), QStringLiteral("매출"));
  EXPECT_EQ(xToInt(screen.incomeEdit()->text()), 70000);
  EXPECT_EQ(xToInt(screen.vatEdit()->text()), 6364);
  EXPECT_TRUE(screen.vatBox()->isChecked());
  EXPECT_EQ(screen.kindEdit()->text(), QStringLiteral("수입"));
  screen.run(ScreenCommand::Cancel);

  screen.PriorMonth();
  EXPECT_EQ(screen.month(), (CoinMonth{2023, 12}));
  EXPECT_EQ(screen.monthLabel()->text(), QStringLiteral("12"));
  screen.PriorMonth();  // a month never opened is created
  EXPECT_TRUE(QFileInfo::exists(coinMonthFile(dataFolder(), {2023, 11})));
  screen.NextMonth();
  screen.NextMonth();
  EXPECT_EQ(screen.month(), (CoinMonth{2024, 1}));
  keepPicture(screen, "cash_book.png");
}

TEST_F(CashBookScreenTest, ThePeriodChoicesAreKeptWhetherConfirmedOrNot) {
  {
    TFormSLScope93 dialog(QStringLiteral("2024.01.01"), QStringLiteral("2024.01.31"), nullptr);
    EXPECT_TRUE(dialog.vatButton(0)->isChecked());
    EXPECT_TRUE(dialog.optionBox(2)->isChecked());
    EXPECT_EQ(dialog.itemEdit()->text(), QStringLiteral("_"));
    dialog.vatButton(1)->setChecked(true);
    dialog.optionBox(0)->setChecked(false);
    dialog.itemEdit()->setText(QStringLiteral("교통비"));
    dialog.reject();
    EXPECT_FALSE(dialog.Confirmed);
  }
  const CashScopeMemory kept = readCashScopeMemory();
  EXPECT_EQ(kept.vat, QStringLiteral("2"));
  EXPECT_FALSE(kept.noItemTotals);
  EXPECT_EQ(kept.itemBox, QStringLiteral("교통비"));

  TFormSLScope93 dialog(QStringLiteral("2024.01.01"), QStringLiteral("2024.01.31"), nullptr);
  EXPECT_TRUE(dialog.vatButton(1)->isChecked());
  dialog.toEdit()->setText(QStringLiteral("2024.02.15"));
  dialog.Confirm();
  EXPECT_TRUE(dialog.Confirmed);
  EXPECT_EQ(dialog.Options.toDate, QStringLiteral("2024.02.15"));
  EXPECT_EQ(dialog.Options.vat, QStringLiteral("2"));
  EXPECT_EQ(dialog.Options.itemFilter, QStringLiteral("교통비"));
  EXPECT_EQ(dialog.Options.remarkFilter, QString());  // "_" stands for none
  EXPECT_FALSE(dialog.Options.noItemTotals);
}

class YearDataScreenTest : public MoneyFolderTest {
 protected:
  void SetUp() override {
    MoneyFolderTest::SetUp();
    registerOrganiserTables();
    dbf::Table::create(dataPath("SLMS.DBF"), findTableLayout(u"SLMS.DBF")->fields);
    // A customer's yearly anniversary and a one-time one.
    addRow("SLMS.DBF", {{"SLMS01", "M        17"}, {"SLMS02M", "03.02"}, {"SLMS03", "양"}, {"SLMS04", "홍길동 생일"},
                        {"SLMS05", "Y"}});
    addRow("SLMS.DBF", {{"SLMS01", "M        17"}, {"SLMS02M", "04.01"}, {"SLMS04", "면접"}, {"SLMS05", "N"}});
  }

  void press(Qt::Key key) { QTest::keyClick(&screen, key); }

  ScriptedMessageBoxes boxes{true};
  TFormYearData screen;
};

TEST_F(YearDataScreenTest, NewEventsAreYearlyAndOwnedByNoOne) {
  screen.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
  EXPECT_EQ(screen.eventCount(), 1);
  press(Qt::Key_F2);
  EXPECT_EQ(screen.panel()->title(), QStringLiteral("신규입력"));
  screen.dateEdit()->setText(QStringLiteral("05.05"));
  screen.markEdit()->setText(QStringLiteral("양"));
  screen.textEdit()->setText(QStringLiteral("ABC 창립기념일"));
  press(Qt::Key_F12);
  EXPECT_EQ(screen.mode(), ScreenMode::Browse);
  EXPECT_EQ(screen.table().visibleCount(), 2);
  EXPECT_EQ(rowsAsPeerReads("SLMS.DBF", QStringList{"SLMS01", "SLMS02M", "SLMS04", "SLMS05"}),
            (QStringList{"+M        17|03.02|홍길동 생일|Y", "+M        17|04.01|면접|N", "+|05.05|ABC 창립기념일|Y"}));
  keepPicture(screen, "year_data.png");
}

TEST_F(YearDataScreenTest, ANewEventStartsWithEmptyBoxesAndTheMarkChooserLeavesTheFocusInTheMark) {
  screen.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
  press(Qt::Key_F2);
  EXPECT_EQ(screen.dateEdit()->text().trimmed(), QStringLiteral("."));
  for (TxEdit* edit : {screen.markEdit(), screen.textEdit(), screen.remarkEdit()}) EXPECT_EQ(edit->text(), QString());
  QTest::keyClicks(screen.dateEdit(), QStringLiteral("1230"));
  screen.markEdit()->setFocus();
  onNextDialog([](QDialog& dialog) {
    auto& chooser = static_cast<TFormSLStatYang&>(dialog);
    chooser.choice(1)->setChecked(true);
    QTest::keyClick(&chooser, Qt::Key_Return);
  });
  QTest::keyClick(screen.markEdit(), Qt::Key_Return);
  EXPECT_EQ(screen.markEdit()->text(), QStringLiteral("음"));
  EXPECT_EQ(screen.focusWidget(), screen.markEdit());
  QTest::keyClick(screen.markEdit(), Qt::Key_Return);
  EXPECT_EQ(screen.focusWidget(), screen.textEdit()) << "Enter in a filled mark moves on";
  screen.textEdit()->insert(QStringLiteral("그믐"));  // as typed at the cursor
  screen.remarkEdit()->insert(QStringLiteral("비고"));
  screen.run(ScreenCommand::Save);
  ASSERT_EQ(screen.mode(), ScreenMode::Browse);
  EXPECT_EQ(screen.table().text(u"SLMS04").left(2), QStringLiteral("그믐"));
  EXPECT_EQ(screen.table().text(u"SLMS06").left(2), QStringLiteral("비고"));
  EXPECT_EQ(screen.table().text(u"SLMS03").left(1), QStringLiteral("음"));
}

TEST_F(YearDataScreenTest, TheFindComparesTheFieldsTogether) {
  addRow("SLMS.DBF", {{"SLMS02M", "05.05"}, {"SLMS04", "ABC 창립기념일"}, {"SLMS05", "Y"}});
  screen.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
  struct Case {
    const char* text;
    bool caseMatters;
    bool substring;
    const char* result;  // empty: not found
  };
  const QList<Case> cases = {
      {"abc", false, true, "05.05 (ABC 창립기념일)"},
      {"abc", true, true, ""},
      {"ABC 창립기념일", false, false, ""},  // the date and the other fields count too
      {"생일", false, true, "03.02 (홍길동 생일)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    QString result;
    QString caption;
    onNextDialog([&](QDialog& dialog) {
      auto& find = static_cast<TFormYearFound&>(dialog);
      caption = screen.panel()->title();
      EXPECT_TRUE(find.substringBox()->isChecked() && !find.caseBox()->isChecked()) << "as the find starts";
      find.searchBox()->setText(QString::fromUtf8(c.text));
      find.caseBox()->setChecked(c.caseMatters);
      find.substringBox()->setChecked(c.substring);
      find.Search();
      result = find.resultLine()->text();
      if (QString::fromUtf8(c.text) == u"abc" && !c.caseMatters) keepPicture(find, "year_found.png");
      find.reject();
    });
    screen.run(ScreenCommand::Find);
    EXPECT_EQ(caption, QStringLiteral("자료찾기"));
    EXPECT_EQ(result, QString::fromUtf8(c.result));
    if (*c.result != 0) {
      EXPECT_EQ(screen.textEdit()->text(), QString::fromUtf8(c.result).section(u'(', 1).chopped(1));
    }
  }
  EXPECT_EQ(boxes.shown().size(), 2);  // the two searches without a match
}

}  // namespace
