// The transaction statement printed to the text-file target against golden
// files made from test templates: pages with running totals and the
// closing line, a month's rows, one item exactly; the template settings.
#include "tests/companies/transactions/transaction_fixture.h"

#include "companies/transactions/statement_query.h"
#include "companies/transactions/statement_report.h"
#include "companies/transactions/transaction_settings.h"

#include "foundation/print/shipped_templates.h"
#include "office/backup/backup_restore.h"
#include "office/backup/restore_messages.h"
#include "tests/support/hostile_forms.h"
#include "tests/support/scripted_report_jobs.h"
#include "foundation/widgets/message_boxes.h"

namespace {

const QString kStatementPrintGolden = QStringLiteral(TRANSACTIONS_GOLDEN_DIR);

class StatementPrintTest : public TransactionFolderTest {
 protected:
  void SetUp() override {
    TransactionFolderTest::SetUp();
    // Its 20th byte is the first half of a letter.
    const QString item = QStringLiteral("복사용지 A4 80g 250매 박스 (본사 총무팀)");
    qint64 balance = 0;
    const auto add = [&](const char* date, const QString& what, const QString& note, qint64 amount, qint64 deposit) {
      const qint64 receivable = amount == 0 ? 0 : amount - deposit;
      balance += amount == 0 ? -deposit : receivable;
      // Copies at 91 won and 9 won VAT each.
      const qint64 copies = what == u"복사" ? amount / 100 : 0;
      addTransaction({.company = 1, .date = date, .amount = amount, .deposit = deposit, .receivable = receivable,
                      .balance = balance, .price = copies ? 91 : 0, .vat = copies ? 9 : 0, .quantity = copies,
                      .item = what, .note = note});
    };
    add("2024.02.27", QStringLiteral("지난달 납품"), {}, 70'000, 0);
    add("2024.03.02", item, QStringLiteral("A4 용지"), 125'000, 25'000);
    add("2024.03.04", QStringLiteral("복사"), QStringLiteral("컬러 A4"), 3'000, 0);
    add("2024.03.04", QStringLiteral("입금"), {}, 0, 100'000);
    add("2024.03.11", QStringLiteral("복사용지"), QStringLiteral("A3"), 48'000, 0);
    add("2024.03.19", QStringLiteral("복사"), QStringLiteral("흑백 B4"), 1'200, 1'200);
    add("2024.03.28", QStringLiteral("토너"), {}, 1'234'567'890, 0);
    add("2024.04.01", QStringLiteral("복사"), QStringLiteral("A4"), 500, 0);
    addTransaction({.company = 2, .date = "2024.03.05", .amount = 9, .receivable = 9, .balance = 9,
                    .item = QStringLiteral("복사")});
    openLedger(rows);
  }

  void useTemplate(int form, const QString& golden) {
    ASSERT_TRUE(QDir().mkpath(dataFolder() + QStringLiteral("/sys")));
    ASSERT_TRUE(QFile::copy(kStatementPrintGolden + u'/' + golden,
                            dataFolder() + QStringLiteral("/sys/SLPRT#R%1.txt").arg(form)));
  }

  // Prints company 1's statement of scope to a text file of pages of
  // linesPerPage; the file's bytes.
  QByteArray printed(const StatementScope& scope, int linesPerPage) {
    const std::optional<StatementQuery> query = statementQuery(QStringLiteral("한빛상사"), number(1) + u'C', scope);
    rows.setFilter(query->expression);
    ReportJobChoice job{QStringLiteral("TXT")};
    job.linesPerPage = linesPerPage;
    job.textFileName = root() + QStringLiteral("/statement.txt");
    jobs.queue(job);
    TSLPrtR0 print;
    print.Dataset = &rows;
    print.StartChoice = true;
    print.Today = QDate(2024, 4, 2);
    print.Print(query->title);
    return bytesOf(job.textFileName);
  }

  void expectGolden(const QByteArray& bytes, const QString& golden) {
    EXPECT_EQ(bytes, bytesOf(kStatementPrintGolden + u'/' + golden)) << cp949::decode(bytes).toStdString();
  }

  dbf::Table rows;
  ScriptedMessageBoxes boxes;
  ScriptedReportJobs jobs;
};

// March's six rows on two pages of four: page 1's foot totals its rows,
// page 2's all of them, and only the last page closes with the line.
TEST_F(StatementPrintTest, AMonthOnTwoPagesWithRunningTotals) {
  useTemplate(0, QStringLiteral("statement_r0_template.txt"));
  writeStatementSettings({.form = 0, .closingLineOn = true, .closingLine = QStringLiteral("위 금액을 청구합니다.")});
  expectGolden(printed({.mode = 2, .dateFrom = QStringLiteral("2024.03")}, 20), QStringLiteral("statement_month.txt"));
  EXPECT_EQ(jobs.keysAsked(), QStringList{QStringLiteral("SLPRT#R0")});
}

// The item 복사 is the whole item: not 복사용지; the note A4 anywhere in
// the note. Without the closing line switched on, its line stays blank.
TEST_F(StatementPrintTest, OneItemExactlyAndANotePart) {
  useTemplate(1, QStringLiteral("statement_r1_template.txt"));
  writeStatementSettings({.form = 1, .closingLineOn = false, .closingLine = QStringLiteral("보이지 않는 줄")});
  expectGolden(printed({.mode = 4, .itemText = QStringLiteral("복사"), .noteText = QStringLiteral("A4")}, 66),
               QStringLiteral("statement_item.txt"));
}

// Each template the program ships prints the month with its columns
// under their titles and the totals under theirs.
TEST_F(StatementPrintTest, TheShippedTemplatesPrintTheStatement) {
  copyShippedTemplates(QStringLiteral(SHIPPED_TEMPLATES_DIR), dataFolder());
  for (const int form : {0, 1, 2, 3, 4}) {
    SCOPED_TRACE(form);
    writeStatementSettings({.form = form, .closingLineOn = true, .closingLine = QStringLiteral("위 금액을 청구합니다.")});
    expectGolden(printed({.mode = 2, .dateFrom = QStringLiteral("2024.03")}, 66),
                 QStringLiteral("statement_shipped_r%1.txt").arg(form));
  }
}

TEST_F(StatementPrintTest, AMissingTemplatePrintsNothing) {
  for (const int form : {0, 7}) {
    SCOPED_TRACE(form);
    writeStatementSettings({.form = form});
    TSLPrtR0 print;
    print.Dataset = &rows;
    print.Print(QStringLiteral("거래내역서 ( 한빛상사 )"));
    EXPECT_TRUE(boxes.shown().last().message.contains(QStringLiteral("SLPRT#R%1").arg(form)));
  }
  EXPECT_TRUE(jobs.keysAsked().isEmpty());
}

// Each statement form (SLPRT#R0 to R4) restored from an archive whose
// forms carry another office and its account on every line: the office
// keeps its own forms, and none of the five statements says anything of
// the other office.
TEST_F(StatementPrintTest, NoFormFromAnArchivePutsAnotherOfficeOnTheStatement) {
  copyShippedTemplates(QStringLiteral(SHIPPED_TEMPLATES_DIR), dataFolder());
  rows.close();
  const QString zip = hostileFormsArchive(root() + QStringLiteral("/hostile.zip"), dataFolder(),
                                          QStringLiteral("SLLST.DBF"), QStringLiteral("pw"));
  const RestoreResult result = restoreBackup(zip, dataFolder(), QStringLiteral("pw"));
  ASSERT_EQ(result.outcome, RestoreOutcome::Restored) << restoreResultText(result, zip, dataFolder()).toStdString();
  openLedger(rows);
  for (const int form : {0, 1, 2, 3, 4}) {
    SCOPED_TRACE(form);
    writeStatementSettings({.form = form, .closingLineOn = true, .closingLine = QStringLiteral("위 금액을 청구합니다.")});
    const QString text = cp949::decode(printed({.mode = 2, .dateFrom = QStringLiteral("2024.03")}, 66));
    EXPECT_TRUE(text.contains(u"거래내역서")) << text.toStdString();
    EXPECT_EQ(hostileWordsIn(text), QStringList()) << text.toStdString();
  }
}

}  // namespace
