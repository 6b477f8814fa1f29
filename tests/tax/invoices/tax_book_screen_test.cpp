// The tax-invoice book driven offscreen: what its receivers get from the
// marks, the range and "전체자료", the month range, the delete with its
// refusal and audit row, the link cancel and the order kept across shows.
#include "tax/invoices/tax_book_screen.h"

#include "foundation/audit/audit_log.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/widgets/message_boxes.h"
#include "platform/dbf/table.h"
#include "tests/support/next_dialog.h"
#include "tests/tax/tax_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

class TaxBookScreenTest : public TaxFolderTest {
 protected:
  void SetUp() override {
    TaxFolderTest::SetUp();
    dbf::Table::create(dataPath("SLEVENT.DBF"), auditLogLayout().fields);
    add("1", "2024.01.31", "청구", "연동예정");
    add("2", "2024.02.01", "영수", "연동예정");
    add("3", "2024.02.10", "청구", "발행완료");
    add("4", "2024.02.29", "제외", "연동예정");
    add("5", "2024.03.01", "청구", "연동예정");
    add("6", "2024.02.15", "청구", "연동완료");
    for (const char* number : {"1", "6"}) {
      addLine(QString::fromLatin1(number), {"1", 100});
      addLine(QString::fromLatin1(number), {"2", 200});
    }
  }

  static void add(const char* n, const char* date, const char* kind, const char* state) {
    addDocument(QString::fromLatin1(n), {{"SLTAX02", QString::fromLatin1(date)},
                                         {"SLTAX21", QString::fromUtf8(kind)},
                                         {"SLTAX29", QString::fromUtf8(state)},
                                         {"SLTAX28", QStringLiteral("KEY-") + QString::fromLatin1(n)}});
  }

  void showBook() {
    if (!book) {
      book = std::make_unique<TFormSLTaxMain>();
      TaxBookServices services;
      services.printInvoices = [this](QWidget*, const TaxPrintRequest& request) { printed << received(request); };
      services.showLink = [this](const TSGSet&, const TaxBookSelection& selection) { linked.push_back(selection); };
      services.cancelLink = [this](const QString&, const QString& key) {
        cancelled << key;
        if (!refusal.isEmpty()) return TaxLinkCancelResult{false, key, refusal, settledBefore, true};
        return TaxLinkCancelResult{true, key, QStringLiteral("2024.05.01"), settledBefore};
      };
      book->setServices(services);
    }
    book->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(book.get()));
  }

  // What a print receiver sees: "marked n:" and the rows of the cursor, or
  // "current:" and the current document.
  static QString received(const TaxPrintRequest& request) {
    dbf::Table& headers = *request.headers;
    if (!request.marked) return QStringLiteral("current:") + headers.text(u"SLTAX01").trimmed();
    QString rows = QStringLiteral("marked %1:").arg(request.count);
    for (headers.goTop(); !headers.eof(); headers.skip()) rows += headers.text(u"SLTAX01").trimmed();
    return rows;
  }

  void goTo(const char* number) {
    book->documents().setOrder(1);
    ASSERT_TRUE(book->documents().seek(QString::fromLatin1(number)));
    book->RefreshBook();
  }
  void press(Qt::Key key) { QTest::keyClick(book.get(), key); }
  void markRow(const char* number) {
    goTo(number);
    QTest::keyClick(book->grid(), Qt::Key_Space);
  }
  QString current() { return book->documents().text(u"SLTAX01").trimmed(); }

  // The range dialog answered with the month from the dialog's month box.
  void rangeOfMonth(const QString& month) {
    onNextDialog([month](QDialog& dialog) {
      for (QRadioButton* option : dialog.findChildren<QRadioButton*>())
        if (option->text() == QStringLiteral("월  별")) option->click();
      dialog.findChild<TxEdit*>(QStringLiteral("xEdit2_FDate"))->setText(month);
      QTest::keyClick(&dialog, Qt::Key_F12);
    });
    press(Qt::Key_F11);
  }

  ScriptedMessageBoxes boxes;
  std::unique_ptr<TFormSLTaxMain> book;
  QStringList printed;
  QStringList cancelled;
  QStringList settledBefore;  // what the cancel service says it settled first
  QString refusal;            // why the cancel service sends nothing; empty: it cancels
  std::vector<TaxBookSelection> linked;
};

// The send result is read without the mark a request in flight leaves at
// its end ("#" and four letters or digits); a text that only looks like
// one stays whole.
TEST_F(TaxBookScreenTest, TheSendResultIsShownWithoutItsMark) {
  const struct {
    const char* number;
    const char* stored;
    const char* shown;
  } cases[] = {
      {"7", "전송실패 #JXHN", "전송실패"},
      {"8", "#AB12", ""},
      {"9", "연동 #12", "연동 #12"},
      {"10", "2024.05.01 #Z9Z9", "2024.05.01"},
  };
  for (const auto& c : cases)
    addDocument(QString::fromLatin1(c.number), {{"SLTAX02", QStringLiteral("2024.04.01")},
                                                {"SLTAX27", QString::fromUtf8(c.stored)}});
  showBook();
  QAbstractItemModel& grid = *book->grid()->model();
  int result = -1;
  for (int column = 0; column < grid.columnCount(); ++column)
    if (grid.headerData(column, Qt::Horizontal).toString() == QStringLiteral("전송결과")) result = column;
  ASSERT_GE(result, 0);
  QHash<QString, QString> shown;
  for (int row = 0; row < grid.rowCount(); ++row)
    shown[grid.index(row, 1).data().toString().trimmed()] = grid.index(row, result).data().toString();
  for (const auto& c : cases) EXPECT_EQ(shown.value(QString::fromLatin1(c.number)), QString::fromUtf8(c.shown)) << c.stored;
}

TEST_F(TaxBookScreenTest, ReceiversGetTheMarkedRowsWithinTheRangeElseTheCurrentDocument) {
  showBook();
  struct Step {
    std::function<void()> act;
    const char* printed;  // after F7
    const char* current;  // the row the grid stands on after the print
  };
  const QList<Step> steps = {
      {[] {}, "current:6", "6"},
      {[this] {
         markRow("1");
         markRow("2");
         goTo("5");
       },
       "marked 2:12", "5"},
      // the month 2024.02 without "제외": 2, 3 and 6; of the marks only 2
      {[this] { rangeOfMonth(QStringLiteral("2024.02")); }, "marked 1:2", "6"},
      // "전체자료": the old marks no longer count
      {[this] { press(Qt::Key_F12); }, "current:6", "6"},
      // a mark outside the range prints the current document alone
      {[this] {
         markRow("5");
         rangeOfMonth(QStringLiteral("2024.02"));
         goTo("3");
       },
       "current:3", "3"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.printed);
    printed.clear();
    step.act();
    press(Qt::Key_F7);
    EXPECT_EQ(printed, QStringList{QString::fromUtf8(step.printed)});
    EXPECT_EQ(current(), QString::fromLatin1(step.current));
  }
  // After the last print the grid shows the range again: three rows, and
  // the counter says so.
  EXPECT_EQ(book->grid()->model()->rowCount(), 3);
  EXPECT_EQ(book->counter()->text(), QStringLiteral("3"));
  book->button(QStringLiteral("BitBtnBaro"))->click();
  ASSERT_EQ(linked.size(), 1u);
  EXPECT_EQ(linked[0].markedCount, 1);
  EXPECT_EQ(linked[0].rangeRows, 3);
  EXPECT_EQ(linked[0].mark, book->bookSelection().mark);
  EXPECT_TRUE(linked[0].rangeCondition.contains(u"substr(SLTAX02,1,7)"));
}

TEST_F(TaxBookScreenTest, CommandsWithoutTheirReceiverOrADocumentStayDisabled) {
  showBook();
  EXPECT_TRUE(book->button(QStringLiteral("BitBtnPrtTax"))->isEnabled());
  EXPECT_FALSE(book->button(QStringLiteral("BitBtnPrtDeal"))->isEnabled());
  EXPECT_FALSE(book->button(QStringLiteral("BitBtnPrtDay"))->isEnabled());
  EXPECT_FALSE(book->button(QStringLiteral("BitBtnPri"))->isEnabled());
  EXPECT_TRUE(book->button(QStringLiteral("BitBtnEdit"))->isEnabled());
  rangeOfMonth(QStringLiteral("2023.01"));  // a range without rows is an empty book
  EXPECT_EQ(book->grid()->model()->rowCount(), 0);
  EXPECT_FALSE(book->button(QStringLiteral("BitBtnEdit"))->isEnabled());
  press(Qt::Key_F12);
  EXPECT_TRUE(book->button(QStringLiteral("BitBtnEdit"))->isEnabled());
}

TEST_F(TaxBookScreenTest, DeleteRefusesALinkedDocumentAndTracesEveryDelete) {
  showBook();
  goTo("6");
  book->deleteDocument();
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_TRUE(boxes.shown()[0].message.contains(u"연동취소"));
  goTo("3");  // issued: Ctrl+D refuses it without the question
  QTest::keyClick(book->grid(), Qt::Key_D, Qt::ControlModifier);
  ASSERT_EQ(boxes.shown().size(), 2);
  EXPECT_TRUE(boxes.shown()[1].message.startsWith(u"전자세금계산서 서비스에 발행된 자료는 삭제할 수 없습니다."));
  goTo("1");
  boxes.queueAnswers({false, true});
  book->deleteDocument();  // No: nothing
  book->deleteDocument();
  EXPECT_EQ(book->grid()->model()->rowCount(), 5);
  book->close();
  EXPECT_EQ(rowsAsPeerReads("SLTAX.DBF", "SLTAX01"), (QStringList{"-1", "+2", "+3", "+4", "+5", "+6"}));
  EXPECT_EQ(rowsAsPeerReads("SLTAXB.DBF", QStringList{"SLTAXB01", "SLTAXB02"}),
            (QStringList{"-1|1", "-1|2", "+6|1", "+6|2"}));
  EXPECT_EQ(rowsAsPeerReads("SLEVENT.DBF", QStringList{"SLEVENT04", "SLEVENT05"}),
            QStringList{QStringLiteral("+삭제|1")});
}

TEST_F(TaxBookScreenTest, ALinkCancelTakesOnlyALinkedRowAndRecordsTheOutcome) {
  showBook();
  goTo("5");
  book->cancelLink();
  EXPECT_EQ(boxes.shown().last().message, QStringLiteral("연동완료인 자료에 한해서 승인취소가 가능합니다"));
  EXPECT_TRUE(cancelled.isEmpty());
  // The requests of earlier runs the cancel settles first are named after it.
  settledBefore = {QStringLiteral("3: 연동완료 KEY-3")};
  goTo("6");
  book->cancelLink();
  EXPECT_EQ(cancelled, QStringList{QStringLiteral("KEY-6")});
  EXPECT_EQ(book->documents().text(u"SLTAX29").trimmed(), QStringLiteral("연동취소"));
  EXPECT_EQ(book->documents().text(u"SLTAX27").trimmed(), QStringLiteral("2024.05.01"));
  EXPECT_EQ(boxes.shown().last().message, QStringLiteral("3: 연동완료 KEY-3"));
}

// A withdrawal refused before it went (the invoice went to another host
// than the one set) is no answer of the service: the refusal is shown
// whole, and the row keeps its result and date.
TEST_F(TaxBookScreenTest, ALinkCancelRefusedBeforeItWentShowsItWholeAndLeavesTheRow) {
  showBook();
  goTo("6");
  const QString before = book->documents().text(u"SLTAX27");
  refusal = QStringLiteral("이 문서를 보낸 전자세금 서비스(etax.old.example)와 지금 설정된 서비스(SLETAX.INI의 SERVICE: "
                           "127.0.0.1)가 달라 보내지 않습니다.\r같은 서비스[F8]로 한 번 기록하면 그 주소로 보냅니다.");
  book->cancelLink();
  EXPECT_EQ(book->documents().text(u"SLTAX29").trimmed(), QStringLiteral("연동완료"));
  EXPECT_EQ(book->documents().text(u"SLTAX27"), before);
  EXPECT_EQ(boxes.shown().last().message, QStringLiteral("연동취소 실패 : ") + refusal);
}

TEST_F(TaxBookScreenTest, TheOrderIsKeptAcrossShowsAndEachShowStartsWithoutARange) {
  showBook();
  rangeOfMonth(QStringLiteral("2024.02"));
  book->documents().setOrder(2);
  book->RefreshBook();
  book->close();
  showBook();
  EXPECT_EQ(book->documents().order(), 2);
  EXPECT_EQ(current(), QStringLiteral("5"));  // the last issue date
  EXPECT_TRUE(book->bookSelection().rangeCondition.isEmpty());
  EXPECT_EQ(book->grid()->model()->rowCount(), 6);
  EXPECT_EQ(book->counter()->text(), QStringLiteral("6 / 6"));

  const QString screenshot = qEnvironmentVariable("PLACEON_SCREENSHOT");
  if (!screenshot.isEmpty()) {
    book->resize(1200, 500);
    QApplication::processEvents();
    EXPECT_TRUE(book->grab().save(screenshot + QStringLiteral("-book.png")));
  }
}

}  // namespace
