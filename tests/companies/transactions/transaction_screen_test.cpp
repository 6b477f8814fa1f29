// The transactions screen under the offscreen platform: rows entered,
// changed and deleted through the record panel with the balances kept,
// the panel's own arithmetic and bad input, the switches kept per PC, the
// keys of each page, the cross-company pages and their export, the
// statement command and the statement settings.
#include "tests/companies/transactions/transaction_fixture.h"

#include "companies/transactions/cross_company_page.h"
#include "companies/transactions/statement_settings_dialog.h"
#include "companies/transactions/transaction_panel.h"
#include "companies/transactions/transaction_screen.h"
#include "companies/transactions/transaction_settings.h"

#include "foundation/edit/masked_edit.h"
#include "foundation/excel/excel_export.h"
#include "tests/support/next_dialog.h"
#include "foundation/print/template_editor.h"
#include "tests/support/run_program.h"
#include "tests/support/scripted_report_jobs.h"
#include "foundation/settings/settings.h"
#include "foundation/widgets/message_boxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")); }

class TransactionScreenTest : public TransactionFolderTest {
 protected:
  void SetUp() override {
    TransactionFolderTest::SetUp();
    addCompany(1, {{"SLM01", QStringLiteral("한빛상사")}});
    addCompany(2, {{"SLM01", QStringLiteral("다온")}});
  }

  void show(TFormSLLstMain& screen) {
    screen.OwnerNo = number(1);
    screen.OwnerName = QStringLiteral("한빛상사");
    screen.show();
    screen.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    m_screen = &screen;
  }

  // A key pressed where the focus is, or on the screen when no widget has it.
  void press(Qt::Key key) const {
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m_screen, key);
  }

  // Types text into edit as the user would (the edit's old text selected
  // first), then leaves it with Tab.
  static void type(TxEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
  }

  static QStringList column(const QTableView* grid, int column) {
    QStringList cells;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
      cells << grid->model()->index(row, column).data().toString().trimmed();
    return cells;
  }

  ScriptedMessageBoxes boxes;
  QWidget* m_screen = nullptr;
};

// Opened from the company screen, the ledger is a modal window of its own,
// not a widget inside its owner.
TEST_F(TransactionScreenTest, OpensAsAModalWindowOverItsOwner) {
  QWidget owner;
  owner.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
  TFormSLLstMain screen(&owner);
  screen.OwnerNo = number(1);
  screen.OwnerName = QStringLiteral("한빛상사");
  bool checked = false;
  QTimer::singleShot(0, &screen, [&] {
    checked = true;
    EXPECT_TRUE(screen.isWindow());
    EXPECT_EQ(screen.parentWidget(), &owner);
    EXPECT_EQ(QApplication::activeModalWidget(), &screen);
    screen.close();
  });
  screen.exec();
  EXPECT_TRUE(checked);
}

// The widest numbers the masks allow show whole in the grid, in the widths
// the screen opens with and after a layout stored with narrow columns.
TEST_F(TransactionScreenTest, TheWidestNumbersShowWholeInTheGrid) {
  addTransaction({.amount = 9'999'999'999'999, .deposit = 9'999'999'999'999, .receivable = -999'999'999'999,
                  .balance = -999'999'999'999, .price = 999'999'999, .vat = 99'999'999, .quantity = 999'999});
  for (const bool narrowed : {false, true}) {
    SCOPED_TRACE(narrowed ? "stored narrow" : "first opening");
    TFormSLLstMain screen;
    show(screen);
    QTableView* grid = screen.grid();
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    const QFontMetrics metrics(grid->font());
    for (int column = 3; column <= 9; ++column) {
      const QModelIndex cell = grid->model()->index(0, column);
      const QString shown = cell.data().toString();
      EXPECT_TRUE(shown.contains(u','));
      const int room = grid->visualRect(cell).width() - 1 - 2 * margin;
      EXPECT_EQ(metrics.elidedText(shown, Qt::ElideRight, room), shown) << column;
    }
    for (int column = 0; column < grid->model()->columnCount(); ++column) grid->setColumnWidth(column, 40);
    screen.close();  // the narrow layout is stored
  }
}

TEST_F(TransactionScreenTest, RowsEnteredChangedAndDeletedKeepTheBalances) {
  TFormSLLstMain screen;
  show(screen);
  TransactionPanel& panel = *screen.fields();
  EXPECT_EQ(screen.windowTitle(), u" 거래내역");
  EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("LabelName"))->text(), u"한빛상사");
  EXPECT_EQ(screen.counter()->text(), u"0 / 0");

  // A delivery: the VAT a tenth of the price, the amount and (switched on)
  // the deposit filled in; Enter in the deposit fills what is left owed.
  screen.run(ScreenCommand::New);
  EXPECT_EQ(screen.panel()->title(), u"신규입력");
  EXPECT_EQ(panel.dateEdit()->text(), today());
  EXPECT_TRUE(panel.dateEdit()->hasFocus());
  panel.itemEdit()->setText(QStringLiteral("복사용지"));
  type(panel.priceEdit(), QStringLiteral("15000"));
  EXPECT_EQ(wonOfText(panel.vatEdit()->text()), 1'500);
  type(panel.quantityEdit(), QStringLiteral("3"));
  EXPECT_EQ(wonOfText(panel.amountEdit()->text()), 49'500);
  EXPECT_EQ(wonOfText(panel.depositEdit()->text()), 49'500);
  panel.depositBox()->click();  // off: the deposit stays as typed
  type(panel.depositEdit(), QStringLiteral("30000"));
  QTest::keyClick(panel.depositEdit(), Qt::Key_Return);
  EXPECT_EQ(wonOfText(panel.receivableEdit()->text()), 19'500);
  press(Qt::Key_F12);
  EXPECT_EQ(screen.panel()->title(), u"자료조회");
  EXPECT_EQ(balancesOf(1), QList<qint64>{19'500});

  // A payment-only row on the same date, typed straight into the deposit.
  press(Qt::Key_F2);
  EXPECT_EQ(panel.dateEdit()->text(), today());  // kept: the last date shown
  EXPECT_TRUE(panel.itemEdit()->text().isEmpty());
  type(panel.depositEdit(), QStringLiteral("5000"));
  press(Qt::Key_F12);
  EXPECT_EQ(balancesOf(1), QList<qint64>({19'500, 14'500}));
  EXPECT_EQ(column(screen.grid(), 9), QStringList({"19,500", "14,500"}));
  EXPECT_EQ(screen.counter()->text(), u"2 / 2");

  // Changing the first row's quantity carries into the second, even when
  // F12 is pressed in the edit just typed.
  screen.grid()->selectRow(0);
  press(Qt::Key_F3);
  EXPECT_EQ(screen.panel()->title(), u"자료수정");
  panel.quantityEdit()->setFocus();
  panel.quantityEdit()->selectAll();
  QTest::keyClicks(panel.quantityEdit(), QStringLiteral("2"));
  press(Qt::Key_F12);
  EXPECT_EQ(balancesOf(1), QList<qint64>({19'500, 14'500}));  // the receivable was not retyped
  press(Qt::Key_F3);
  QTest::keyClick(panel.depositEdit(), Qt::Key_Return);
  EXPECT_EQ(wonOfText(panel.amountEdit()->text()), 33'000);
  EXPECT_EQ(wonOfText(panel.receivableEdit()->text()), 3'000);
  press(Qt::Key_F12);
  EXPECT_EQ(balancesOf(1), QList<qint64>({3'000, -2'000}));

  // Bad input: an amount beyond the edit is refused with a message.
  press(Qt::Key_F3);
  type(panel.priceEdit(), QStringLiteral("999999999"));
  EXPECT_EQ(wonOfText(panel.amountEdit()->text()), 2'199'999'996);  // 2 x (999,999,999 + 99,999,999)
  type(panel.quantityEdit(), QStringLiteral("999999"));
  ASSERT_FALSE(boxes.shown().isEmpty());
  EXPECT_TRUE(boxes.shown().last().message.startsWith(QStringLiteral("거래금액이 너무 큽니다.")));
  EXPECT_EQ(wonOfText(panel.amountEdit()->text()), 2'199'999'996);
  // Saved at once, the row would keep a quantity and price its amount
  // cannot hold: refused, naming the limit, the row as it was.
  press(Qt::Key_F12);
  EXPECT_EQ(screen.panel()->title(), u"자료수정");
  EXPECT_TRUE(boxes.shown().last().message.contains(QStringLiteral("최대범위(9,999,999,999,999원)")))
      << boxes.shown().last().message.toStdString();
  EXPECT_EQ(balancesOf(1), QList<qint64>({3'000, -2'000}));
  press(Qt::Key_Escape);
  EXPECT_EQ(screen.panel()->title(), u"자료조회");

  // Deleting the first row: the payment then starts from 0.
  screen.grid()->selectRow(0);
  boxes.queueAnswers({true});
  press(Qt::Key_F4);
  EXPECT_EQ(boxes.shown().last().message, today() + QStringLiteral(" 복사용지") + QString(44, u' ') +
                                               QStringLiteral("\r\r 확실히 삭제하겠습니까 ?"));
  EXPECT_EQ(balancesOf(1), QList<qint64>{-5'000});
  boxes.queueAnswers({true});
  press(Qt::Key_F4);
  EXPECT_EQ(screen.counter()->text(), u"0 / 0");
  press(Qt::Key_F4);
  EXPECT_EQ(boxes.shown().last().message, u"삭제할 자료가 없습니다.\r\r확인 후 다시 작업바랍니다.");
  EXPECT_TRUE(balancesOf(1).isEmpty());
}

TEST_F(TransactionScreenTest, EachPageHasItsKeysAndTheSwitchesStayWithThePc) {
  xIniWrite(QStringLiteral("LSTMAIN"), QStringLiteral("LST02"), QStringLiteral("N"));
  addTransaction({.company = 1, .date = "2024.03.01", .amount = 100, .receivable = 100, .balance = 1});
  addTransaction({.company = 1, .date = "2024.03.02", .deposit = 30, .balance = 2});
  addTransaction({.company = 2, .date = "2024.03.03", .amount = 7, .receivable = 7, .balance = 7});
  {
    TFormSLLstMain screen;
    show(screen);
    TransactionPanel& panel = *screen.fields();
    EXPECT_FALSE(panel.keepDateBox()->isChecked());
    EXPECT_TRUE(panel.vatBox()->isChecked() && panel.depositBox()->isChecked());
    EXPECT_EQ(screen.counter()->text(), u"2 / 2");  // on the last row

    // F7 puts stored balances right.
    press(Qt::Key_F7);
    EXPECT_EQ(balancesOf(1), QList<qint64>({100, 70}));

    // On the balances page F4 lists again, it deletes nothing.
    screen.pages()->setCurrentIndex(1);
    QTableView* balances = screen.balancesPage()->grid();
    EXPECT_EQ(column(balances, 2), QStringList({"한빛상사", "다온"}));
    EXPECT_EQ(column(balances, 4), QStringList({"70", "7"}));
    addTransaction({.company = 2, .date = "2024.03.04", .deposit = 7, .balance = 0});
    press(Qt::Key_F4);
    EXPECT_EQ(column(balances, 2), QStringList{"한빛상사"});
    EXPECT_TRUE(boxes.shown().isEmpty());

    // The period page lists the dates its edits hold.
    screen.periodFromEdit()->setText(QStringLiteral("2024.03.02"));
    screen.periodToEdit()->setText(QStringLiteral("2024.03.03"));
    screen.pages()->setCurrentIndex(2);
    EXPECT_EQ(column(screen.periodPage()->grid(), 1), QStringList({"2024.03.02", "2024.03.03"}));

    // Back on the first page F4 deletes again; editing keeps the user there.
    screen.pages()->setCurrentIndex(0);
    press(Qt::Key_F2);
    EXPECT_FALSE(screen.pages()->isTabEnabled(1));
    panel.keepDateBox()->click();
    press(Qt::Key_Escape);
    EXPECT_TRUE(screen.pages()->isTabEnabled(2));
    boxes.queueAnswers({false});
    press(Qt::Key_F4);
    EXPECT_TRUE(boxes.shown().last().message.endsWith(QStringLiteral("확실히 삭제하겠습니까 ?")));

    // Esc on a list page closes the screen.
    screen.pages()->setCurrentIndex(1);
    press(Qt::Key_Escape);
    EXPECT_FALSE(screen.isVisible());
  }
  EXPECT_EQ(xIniRead(QStringLiteral("LSTMAIN"), QStringLiteral("LST02"), QStringLiteral("Y")), u"Y");
  EXPECT_EQ(xIniRead(QStringLiteral("LSTMAIN"), QStringLiteral("LST12"), QStringLiteral("N")), u"Y");
}

// " 엑셀로 저장[F5] " writes the page's grid, titles first, to the file asked.
TEST_F(TransactionScreenTest, ABalancesPageGoesToASpreadsheet) {
  addTransaction({.company = 2, .date = "2024.03.03", .amount = 5'000'000'000, .receivable = 5'000'000'000,
                  .balance = 5'000'000'000});
  TFormSLLstMain screen;
  show(screen);
  screen.pages()->setCurrentIndex(1);
  const QString path = root() + QStringLiteral("/미수.xlsx");
  onNextDialog([&](QDialog& dialog) {
    auto& files = static_cast<QFileDialog&>(dialog);
    EXPECT_TRUE(files.selectedFiles().value(0).contains(QStringLiteral("/DOC/PELNOR-업체미수-")));
    files.selectFile(path);
    dialog.accept();
    onNextDialog(
        [](QDialog& form) {
          static_cast<TFormDBF2Excel&>(form).SaveToExcel();
          form.reject();
        },
        &dialog);
  });
  boxes.queueAnswers({false});  // not opened
  press(Qt::Key_F5);
  const auto [code, output] = runProgram(
      QStringLiteral("/usr/bin/python3"),
      {QStringLiteral("-c"),
       QStringLiteral("import json, sys, openpyxl\nsheet = openpyxl.load_workbook(sys.argv[1]).active\n"
                      "print(json.dumps([[c for c in row[:5]] for row in sheet.iter_rows(values_only=True)]))\n"),
       path});
  ASSERT_EQ(code, 0) << output.toStdString();
  EXPECT_EQ(QJsonDocument::fromJson(output.toUtf8()).toVariant().toList(),
            QVariantList({QVariantList({"순번", "고객번호", "업체명", "최근거래일", "미수잔액"}),
                          QVariantList({"1", "2", "다온", "2024.03.03", qlonglong(5000000000)})}));  // the balance a number cell
}

// F9: the range, then the statement of the company's rows in it; the
// ledger keeps its rows and its row.
TEST_F(TransactionScreenTest, TheStatementCommandPrintsTheChosenRange) {
  addTransaction({.company = 1, .date = "2024.02.28", .item = QStringLiteral("이월")});
  addTransaction({.company = 1, .date = "2024.03.05", .item = QStringLiteral("복사")});
  addTransaction({.company = 1, .date = "2024.03.06", .item = QStringLiteral("토너")});
  addTransaction({.company = 2, .date = "2024.03.05", .item = QStringLiteral("남의것")});
  writeFile(dataFolder() + QStringLiteral("/sys/SLPRT#R0.txt"),
            QStringLiteral(".TITLE\r\n\r\n\r\n\r\n\r\n\r\n\r\n.LST02 .LST03\r\n\r\n\r\n\r\n\r\n"));
  ScriptedReportJobs jobs;
  ReportJobChoice job{QStringLiteral("TXT")};
  job.textFileName = root() + QStringLiteral("/statement.txt");
  jobs.queue(job);

  TFormSLLstMain screen;
  show(screen);
  screen.grid()->selectRow(1);
  onNextDialog([](QDialog& dialog) {
    for (QRadioButton* option : dialog.findChildren<QRadioButton*>())
      if (option->text() == u"기간별") option->click();
    dialog.findChild<TxEdit*>(QStringLiteral("xEdit3_FDate"))->setText(QStringLiteral("2024.03.01"));
    dialog.findChild<TxEdit*>(QStringLiteral("xEdit3_TDate"))->setText(QStringLiteral("2024.03.31"));
    QTest::keyClick(&dialog, Qt::Key_F12);
  });
  press(Qt::Key_F9);
  const QStringList lines = cp949::decode(bytesOf(job.textFileName)).split(QStringLiteral("\r\n"));
  ASSERT_GE(lines.size(), 9);
  EXPECT_EQ(lines[0].trimmed(), u"거래내역서 ( 한빛상사, 기간별:2024.03.01 ~ 2024.03.31 )");
  EXPECT_EQ(lines[6].simplified(), u"2024.03.05 복사");  // under the six head lines
  EXPECT_EQ(lines[8].simplified(), u"2024.03.06 토너");  // after the separator
  EXPECT_EQ(screen.counter()->text(), u"2 / 3");
  EXPECT_EQ(screen.fields()->itemEdit()->text(), u"복사");

  // Cancelled, nothing is printed.
  bool asked = false;
  onNextDialog([&asked](QDialog& dialog) {
    asked = true;
    dialog.reject();
  });
  screen.run(ScreenCommand::Print);
  EXPECT_TRUE(asked);
  EXPECT_EQ(jobs.keysAsked().size(), 1);
}

TEST_F(TransactionScreenTest, StatementSettingsAreStoredAndTheTemplateOpensInTheEditor) {
  writeStatementSettings({.form = 3, .closingLineOn = true, .closingLine = QStringLiteral("감사합니다")});
  writeFile(dataFolder() + QStringLiteral("/sys/SLPRT#R1.txt"), QStringLiteral(".TITLE\r\n"));
  TFormSLLstSet dialog;
  onNextDialog([](QDialog& shown) {
    auto& settings = static_cast<TFormSLLstSet&>(shown);
    EXPECT_EQ(settings.ComboBoxRForm->currentIndex(), 3);
    EXPECT_TRUE(settings.CheckBoxGLineOK->isChecked());
    EXPECT_EQ(settings.xEditGLine->text(), u"감사합니다");
    settings.ChangeTemplate();  // no SLPRT#R3: nothing opens
    EXPECT_EQ(QApplication::activeModalWidget(), &shown);
    settings.ComboBoxRForm->setCurrentIndex(1);
    settings.ChangeTemplate();
    auto* editor = qobject_cast<TemplateEditor*>(QApplication::activeModalWidget());
    ASSERT_NE(editor, nullptr);  // usable above the modal dialog
    EXPECT_TRUE(editor->path().endsWith(QStringLiteral("/sys/SLPRT#R1.txt")));
    editor->close();
    settings.CheckBoxGLineOK->setChecked(false);
    settings.xEditGLine->setText(QStringLiteral("끝"));
    QTest::keyClick(&shown, Qt::Key_F12);
  });
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  const StatementSettings stored = readStatementSettings();
  EXPECT_EQ(stored.form, 1);
  EXPECT_FALSE(stored.closingLineOn);
  EXPECT_EQ(stored.closingLine, u"끝");
  EXPECT_TRUE(cp949::decode(bytesOf(home() + QStringLiteral("LOG/SLLST.INI"))).contains(QStringLiteral("GLINEOK=N")));
}

}  // namespace
