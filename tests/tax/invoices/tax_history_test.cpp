// The company history: one business number's documents in issue-date
// order, their export read back with python3-openpyxl; and the book as the
// programs create it, with its prints, lists and history enabled.
#include "foundation/audit/audit_log.h"
#include "foundation/excel/excel_export.h"
#include "foundation/widgets/message_boxes.h"
#include "tax/invoices/tax_book_screen.h"
#include "tax/invoices/tax_history.h"
#include "tests/support/next_dialog.h"
#include "tests/support/sheet_peer.h"
#include "tests/tax/tax_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

using TaxHistoryTest = TaxFolderTest;

// Documents 1 and 3 share a business number and 2 has another, so the history must show two rows.
// Number 3 is added last but dated first, which lets the export tell issue-date order from the
// order of entry.
TEST_F(TaxHistoryTest, OneBusinessInIssueDateOrderGoesToASpreadsheet) {
  ScriptedMessageBoxes boxes;
  addDocument(QStringLiteral("1000-00001"), {{"SLTAX04", QStringLiteral("211-86-12345")},
                                             {"SLTAX02", QStringLiteral("2024.03.05")},
                                             {"SLTAX05", QStringLiteral("한빛상사")},
                                             {"SLTAX13", QStringLiteral("10000")}});
  addDocument(QStringLiteral("1000-00002"), {{"SLTAX04", QStringLiteral("105-81-00001")},
                                             {"SLTAX02", QStringLiteral("2024.03.01")}});
  addDocument(QStringLiteral("1000-00003"), {{"SLTAX04", QStringLiteral("211-86-12345")},
                                             {"SLTAX02", QStringLiteral("2024.02.01")},
                                             {"SLTAX29", QStringLiteral("발행완료")}});
  TFormSLTaxPri history;
  history.CompanyName = QStringLiteral(" 한빛상사 ");
  // A number with a quote is only ever a literal.
  history.BusinessNo = QStringLiteral("211\" .or. \"1\"=\"1");
  history.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&history));
  // Read as part of a condition, the quoted text would hold for all three documents and the
  // counter would show 3; as a plain value it matches none.
  EXPECT_EQ(history.counter()->text(), u"0");
  history.BusinessNo = QStringLiteral("211-86-12345");
  // The window is already open, so the new number takes effect through this call, which refreshes
  // both the title and the counter.
  history.ShowCompanyHistory();
  EXPECT_EQ(history.windowTitle(), u" 개별발행이력 : 한빛상사");
  EXPECT_EQ(history.counter()->text(), u"2");

  const QString path = root() + QStringLiteral("/이력.xlsx");
  bool saved = false;
  // Handler and answer are both set up before exportRows, which runs the dialog itself. If some
  // other dialog appears, the cast gives null, saved stays false and the test fails, but the
  // dialog is still closed.
  onNextDialog([&](QDialog& dialog) {
    if (auto* form = dynamic_cast<TFormDBF2Excel*>(&dialog)) {
      form->TargetFileName = path;
      saved = form->SaveToExcel();
    }
    dialog.reject();
  });
  boxes.queueAnswers({false});  // not opened
  history.exportRows();
  ASSERT_TRUE(saved);
  const QJsonArray rows = sheetAsPeerReads(path);
  // One heading row and the two documents.
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0].toArray().size(), 13);
  EXPECT_EQ(rows[0][0].toString(), u"문서번호");
  EXPECT_EQ(rows[0][12].toString(), u"이메일");
  EXPECT_EQ(rows[1][0].toString().trimmed(), u"1000-00003");  // issue-date order
  EXPECT_EQ(rows[1][2].toString().trimmed(), u"발행완료");
  EXPECT_EQ(rows[2][0].toString().trimmed(), u"1000-00001");
}

// The test never hands history to the book, yet the book's button shows this very window. It is
// declared before the book and so is destroyed after it.
TEST_F(TaxHistoryTest, TheBookOfTheProgramsPrintsListsAndShowsTheHistory) {
  dbf::Table::create(dataPath("SLEVENT.DBF"), auditLogLayout().fields);
  addDocument(QStringLiteral("1"), {{"SLTAX04", QStringLiteral("211-86-12345")}, {"SLTAX05", QStringLiteral("한빛")}});
  TFormSLTaxPri history;
  std::unique_ptr<TFormSLTaxMain> book(createTaxBook(nullptr));
  book->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(book.get()));
  for (const char* button : {"BitBtnPrtDeal", "BitBtnPrtDay", "BitBtnPrtComp", "BitBtnPri"})
    EXPECT_TRUE(book->button(QString::fromLatin1(button))->isEnabled()) << button;
  book->button(QStringLiteral("BitBtnPri"))->click();
  EXPECT_TRUE(history.isVisible());
  // Company name and number come from the book's only document, hence the title and a count of 1.
  EXPECT_EQ(history.windowTitle(), u" 개별발행이력 : 한빛");
  EXPECT_EQ(history.counter()->text(), u"1");
  history.close();
  book->close();
}

}  // namespace
