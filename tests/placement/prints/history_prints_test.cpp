// The consultation card through its template to the text-file target, and
// the A4 card printed to PDF and read back with pdftotext.
#include "placement/prints/history_card_report.h"
#include "placement/prints/history_quick_card.h"

#include "placement/history/history_list.h"
#include "placement/history/history_records.h"
#include "tests/support/next_dialog.h"
#include "tests/placement/prints/print_fixture.h"
#include "tests/support/run_program.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {

// A history owner is a letter followed by the ten-character number. The letter is part of the key,
// as "Y         7" is a different owner with the same number.
const QString kHistoryPrintsSeeker = QStringLiteral("M         7");

class HistoryPrintsTest : public LedgerPrintTest {
 protected:
  void SetUp() override {
    LedgerPrintTest::SetUp();
    useTemplate(TIKPrt3E::kReportKey, QStringLiteral("history_card_template.txt"));
    // This consultation has the same number 7 but another letter. It must stay out of the seeker's
    // list and cards.
    addRow("ILH.DBF", {{"ILH01", QStringLiteral("        99")}, {"ILH02", QStringLiteral("Y         7")}});
  }

  // Consultations 1 to count of the seeker, content "내용n".
  void consultations(int count) {
    for (int n = 1; n <= count; ++n)
      addRow("ILH.DBF", {{"ILH01", QStringLiteral("%1").arg(n, 10)},
                         {"ILH02", kHistoryPrintsSeeker},
                         {"ILH03", QStringLiteral("2024.03.%1").arg(n, 2, 10, QLatin1Char('0'))},
                         {"ILH04", QStringLiteral("10:%1").arg(n, 2, 10, QLatin1Char('0'))},
                         {"ILH05", QStringLiteral("김상담")},
                         {"ILH06", QStringLiteral("전화")},
                         {"ILH07", QStringLiteral("취업")},
                         {"ILH21", QStringLiteral("내용%1").arg(n)},
                         {"ILH22", n == 2 ? QStringLiteral("둘째 줄") : QString()}});
  }

  // The owner's data is set before ShowOwnerHistory, which loads the rows for OwnerKey.
  void showList() {
    list.OwnerKey = kHistoryPrintsSeeker;
    list.OwnerName = QStringLiteral("홍길동");
    list.OwnerPhone = QStringLiteral("010-1234-5678");
    list.OwnerPart = QStringLiteral("간병");
    list.show();
    list.ShowOwnerHistory();
  }

  // The list is closed before the base class takes its own part down.
  void TearDown() override {
    list.close();
    LedgerPrintTest::TearDown();
  }

  TFormIKSerHis list;
};

// Two consultations a page: the third starts a page with its own header.
TEST_F(HistoryPrintsTest, CardMatchesTheGoldenFile) {
  consultations(3);
  showList();
  const QString printed = queueText(24);
  TIKPrt3E card;
  // The card reads the rows from the list's own data set through a pointer, so the list must stay
  // alive while it prints.
  card.Table = &list.dataSet();
  card.ScopeMode = 1;
  card.OwnerName = list.OwnerName;
  card.OwnerPhone = list.OwnerPhone;
  card.OwnerPart = list.OwnerPart;
  // A fixed day keeps the output equal to the golden file whenever the test runs.
  card.Today = kToday;
  card.Print(QStringLiteral("상담카드 인쇄"));
  EXPECT_EQ(jobs.keysAsked(), QStringList{TIKPrt3E::kReportKey});
  EXPECT_EQ(bytesOf(printed), bytesOf(golden(QStringLiteral("history_card.txt")))) << bytesOf(printed).toStdString();
}

TEST_F(HistoryPrintsTest, MissingTemplateIsToldAndPrintsNothing) {
  consultations(1);
  // The assertion also proves that the template was there, so the failure below comes from its
  // removal.
  ASSERT_TRUE(QFile::remove(dataFolder() + QStringLiteral("/sys/IKPRT#E01.txt")));
  showList();
  list.PrintCard();
  // The missing template is noticed before any print job is asked for.
  EXPECT_TRUE(jobs.keysAsked().isEmpty());
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_TRUE(boxes.shown()[0].message.contains(TIKPrt3E::kReportKey)) << boxes.shown()[0].message.toStdString();
}

// Six consultations a page, newest first; the page label only when there
// are two pages or more.
TEST_F(HistoryPrintsTest, A4CardPagesAndLabels) {
  // Seven rows are the smallest number that needs a second page, and six still fill just one. A
  // null absent skips the check for text that must not appear.
  struct Case {
    int rows;
    QStringList pages;  // what each page must hold, in this order
    const char* absent;
  };
  const Case cases[] = {
      {7, {"Page 1/ 2", "내용7", "내용2", "Page 2/ 2", "내용1"}, nullptr},
      // pdftotext reads the spaced title's letters as one word.
      {6, {"상담카드", "홍길동", "010-1234-5678", "간병", "내용6", "둘째 줄", "내용1"}, "Page"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    // The table and its index are made anew, so the numbers start at 1 in each case.
    for (const char* file : {"ILH.DBF", "ILH.NSX"}) QFile::remove(dataPath(file));
    dbf::Table::create(dataPath("ILH.DBF"), findTableLayout(QStringLiteral("ILH.DBF"))->fields);
    consultations(c.rows);
    showList();
    const QString pdf = root() + QStringLiteral("/card%1.pdf").arg(c.rows);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    TFormIKPrtQuick77 card;
    card.OwnerName = list.OwnerName;
    card.OwnerPhone = list.OwnerPhone;
    card.OwnerPart = list.OwnerPart;
    card.Table = &list.dataSet();
    EXPECT_EQ(card.Print(printer), c.rows > 6 ? 2 : 1);
    const QString text = programOutput(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // Each text is searched from the place of the one before, which checks the order as well as
    // the presence. A missing text gives -1 and fails the comparison, and the position then stays
    // where it was.
    qsizetype at = 0;
    for (const QString& expected : c.pages) {
      const qsizetype found = text.indexOf(expected, at);
      EXPECT_GE(found, at) << expected.toStdString() << "\n" << text.toStdString();
      at = std::max(found, at);
    }
    if (c.absent) {
      EXPECT_FALSE(text.contains(QString::fromUtf8(c.absent))) << text.toStdString();
    }
    // pdftotext ends each page with a form feed, so their count is the number of pages in the
    // file.
    EXPECT_EQ(text.count(u'\f'), c.rows > 6 ? 2 : 1);
    list.close();
  }
}

TEST_F(HistoryPrintsTest, A4CardOpensInThePrintPreview) {
  consultations(2);
  showList();
  QString shown;
  // The handler is set before the preview opens and rejects it, so that PrintQuickCard can return.
  // Class name and title go into one string, which stays empty if no dialog came up.
  onNextDialog([&](QDialog& dialog) {
    shown = QString::fromLatin1(dialog.metaObject()->className()) + dialog.windowTitle();
    dialog.reject();
  });
  list.PrintQuickCard();
  EXPECT_EQ(shown, QStringLiteral("QPrintPreviewDialog 상담카드"));
  EXPECT_EQ(list.dataSet().text(u"ILH01"), QStringLiteral("         2"));  // the list keeps its row
  EXPECT_TRUE(boxes.shown().isEmpty());
}

}  // namespace
