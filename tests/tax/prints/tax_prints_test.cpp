// The statement print and the issue lists printed to the text-file target
// against golden files, from small templates written for the tests.
#include "foundation/print/page_setup_dialog.h"
#include "platform/text/cp949.h"
#include "foundation/print/shipped_templates.h"
#include "foundation/tables/table_openers.h"
#include "foundation/widgets/message_boxes.h"
#include "platform/dbf/table.h"
#include "platform/print/printer.h"
#include "tests/support/run_program.h"
#include "tax/prints/issue_list_reports.h"
#include "tax/prints/statement_data.h"
#include "tax/prints/statement_print.h"
#include "tests/support/scripted_report_jobs.h"
#include "tests/tax/prints/tax_print_fixture.h"

#include <QRegularExpression>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

const QStringList kStatementTemplate = {
    QStringLiteral("거래명세서 .PAGE"),
    QStringLiteral("일자 .PYYYY.PMM.PDD  받는자 .NAME 대표 .INFO  공급자 .FRNO"),
    QStringLiteral("합계 .SUMMONEY  .HANMONEY"),
    QStringLiteral(".B1 .C1                  .D1              .E1   .G1        .F1         .H1"),
    QStringLiteral(".B2 .C2                  .D2              .E2   .G2        .F2         .H2"),
    QStringLiteral(".B3 .C3                  .D3              .E3   .G3        .F3         .H3"),
    QStringLiteral(".B4 .C4                  .D4              .E4   .G4        .F4         .H4"),
    QStringLiteral(".B5 .C5                  .D5              .E5   .G5        .F5         .H5"),
    QStringLiteral(".B6 .C6                  .D6              .E6   .G6        .F6         .H6"),
    QStringLiteral(".B7 .C7                  .D7              .E7   .G7        .F7         .H7"),
    QStringLiteral(".B8 .C8                  .D8              .E8   .G8        .F8         .H8"),
    QStringLiteral(".B9 .C9                  .D9              .E9   .G9        .F9         .H9"),
    QStringLiteral(".BA .CA                  .DA              .EA   .GA        .FA         .HA"),
    QStringLiteral(".BB .CB                  .DB              .EB   .GB        .FB         .HB"),
    QStringLiteral(".BC .CC                  .DC              .EC   .GC        .FC         .HC"),
    QStringLiteral(".BD .CD                  .DD              .ED   .GD        .FD         .HD"),
    QStringLiteral(".BE .CE                  .DE              .EE   .GE        .FE         .HE"),
    QStringLiteral(".BF .CF                  .DF              .EF   .GF        .FF         .HF"),
    QStringLiteral(".BG .CG                  .DG              .EG   .GG        .FG         .HG"),
    QStringLiteral("합계                                                   .FS         .HS"),
    QStringLiteral(".GLINE"),
    QStringLiteral(".EOF"),
    QStringLiteral("이 줄은 인쇄되지 않습니다"),
};

// Each form on its case: form 1 with 15 lines (two sheets of two copies,
// "1 / 2"), form 2 with 20 lines (a second form with its header), form 4
// with 16 lines (line 16 once, the totals on the last page), and form 4
// with 5 lines under codes 1, 3, 4, 6 and 9, a gross line, an amount too
// wide for its mask and the "이하여백" marker; forms 1 and 2 with minus
// lines at their limits, every digit clear of its neighbours and of the
// texts, and form 4 (the statement template) with the same lines.
TEST_F(TaxPrintTest, StatementsPrintOnTheirForms) {
  useTemplate("SLPRT#T5.TXT", kStatementTemplate);
  addStatement(QStringLiteral("1000-00001"), QStringLiteral("211-86-12345"), QStringLiteral("한빛상사"),
               QStringLiteral("2024.03.05"), plainLines(15), 50'000);
  addStatement(QStringLiteral("1000-00002"), QStringLiteral("211-86-12345"), QStringLiteral("한빛상사"),
               QStringLiteral("2024.03.06"), plainLines(20));
  addStatement(QStringLiteral("1000-00003"), QStringLiteral("105-81-00001"), QStringLiteral("가람테크"),
               QStringLiteral("2024.03.07"), plainLines(16));
  addStatement(QStringLiteral("1000-00004"), QStringLiteral("105-81"), QStringLiteral("가람테크"),
               QStringLiteral("2024.03.08"),
               {{"1", "2024.03.01", QStringLiteral("복사용지")},
                {"3", "2024.03.02", QStringLiteral("토너 카트리지 대용량 검정색 두개"), 2, 5500, 11'000, 1'000, true},
                {"4", "2024.03.03", QStringLiteral("설치비"), 1, 1'500'000'000, 1'500'000'000, 0},
                {"6", "2024.03.04", QStringLiteral("배송비"), 1, 3000, 3000, 300},
                {"9", "2024.03.05", QStringLiteral("할인"), 1, -500, -500, -50}});
  addStatement(QStringLiteral("1000-00005"), QStringLiteral("105-81-00001"), QStringLiteral("가람테크"),
               QStringLiteral("2024.03.09"),
               {{"1", "2024.03.01", QStringLiteral("반품 정산 대용량 묶음"), 1, -1'999'999'998, -1'999'999'998, -199'999'999},
                {"2", "2024.03.02", QStringLiteral("설비 회수"), -9'999'999, -2'140'000'000, -2'140'000'000,
                 -999'999'999}});
  const struct {
    const char* number;
    const char* form;
    bool marker;
    const char* golden;
  } cases[] = {
      {"1000-00001", "1", true, "statement_form1.txt"},
      {"1000-00002", "2", true, "statement_form2.txt"},
      {"1000-00003", "4", false, "statement_form4.txt"},
      {"1000-00004", "4", true, "statement_marker.txt"},
      {"1000-00005", "1", false, "statement_limits_form1.txt"},
      {"1000-00005", "2", false, "statement_limits_form2.txt"},
      {"1000-00005", "4", false, "statement_limits_form4.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.golden);
    TSGSet settings = supplier(c.form);
    settings.SGS_GSPCOK = c.marker ? QStringLiteral("Y") : QStringLiteral("N");
    expectGolden(printedStatement(QString::fromLatin1(c.number), settings), QString::fromLatin1(c.golden));
  }
  EXPECT_EQ(jobs.keysAsked(), QStringList({QStringLiteral("SLPRT#T2.TXT"), QStringLiteral("SLPRT#T3.TXT"),
                                           QStringLiteral("SLPRT#T5.TXT"), QStringLiteral("SLPRT#T5.TXT"),
                                           QStringLiteral("SLPRT#T2.TXT"), QStringLiteral("SLPRT#T3.TXT"),
                                           QStringLiteral("SLPRT#T5.TXT")}));
}

// Form 2: a unit price wider than its cell moves the quantity left, a
// blank between them, instead of printing over it.
TEST_F(TaxPrintTest, FormTwoKeepsTheQuantityBesideAWidePrice) {
  addStatement(QStringLiteral("1000-00001"), QStringLiteral("211-86-12345"), QStringLiteral("한빛상사"),
               QStringLiteral("2024.03.05"),
               {{"1", "2024.03.01", QStringLiteral("부품"), 99, 12'345'678, 1'222'222'122, 0},
                {"2", "2024.03.02", QStringLiteral("반품"), -9'999'999, 1, -9'999'999, 0}});
  const QString printed = cp949::decode(printedStatement(QStringLiteral("1000-00001"), supplier("2")));
  EXPECT_TRUE(printed.contains(QRegularExpression(QStringLiteral(" 99 12,345,678 +1,222,222,122")))) << printed.toStdString();
  EXPECT_TRUE(printed.contains(QRegularExpression(QStringLiteral(" -9,999,999 +1 +-9,999,999")))) << printed.toStdString();
}

// Form 1: the widest unit price keeps the quantity beside it and its unit
// after it; balances of ten digits and a sign, wider than their nine
// places, print whole, each caption moved left with its balance.
TEST_F(TaxPrintTest, FormOnePrintsTheWidestPriceAndBalancesWhole) {
  addStatement(QStringLiteral("1000-00001"), QStringLiteral("211-86-12345"), QStringLiteral("한빛상사"),
               QStringLiteral("2024.03.05"),
               {{"1", "2024.03.01", QStringLiteral("부품"), 1, -5, -5, 0},
                {"2", "2024.03.02", QStringLiteral("설비"), 1, -2'140'000'000, -2'140'000'000, 0}},
               -7'859'999'994);
  const QString printed = cp949::decode(printedStatement(QStringLiteral("1000-00001"), supplier("1")));
  EXPECT_TRUE(printed.contains(QRegularExpression(QStringLiteral(" 1 -2,140,000,000 EA")))) << printed.toStdString();
  EXPECT_TRUE(printed.contains(QRegularExpression(QStringLiteral("이전미수 *-7,859,999,994 +결제잔액 *-9,999,999,999"))))
      << printed.toStdString();
}

// Form 1 on the printer, here a PDF file: the sheet of two copies, each
// text at its cell.
TEST_F(TaxPrintTest, FormOneGoesToThePrinter) {
  const QString pdf = root() + QStringLiteral("/statement.pdf");
  usePdfPrinter(pdf);
  const auto restore = qScopeGuard([] { usePdfPrinter(QString()); });
  addStatement(QStringLiteral("1000-00001"), QStringLiteral("211-86-12345"), QStringLiteral("한빛상사"),
               QStringLiteral("2024.03.05"), plainLines(3), 50'000);
  jobs.useSystemSetup();
  ScriptedPageSetup setup;
  setup.queue({QStringLiteral("PRT"), {}, QStringLiteral("현재위치"), 0, false});
  dbf::Table headers, lines;
  xOpenSLTAX(dataFolder(), headers, false, false);
  xOpenSLTAXB(dataFolder(), lines, false, false);
  headers.goTop();
  TSLPrt3T print;
  print.Headers = &headers;
  print.Lines = &lines;
  print.Settings = supplier("1");
  useSupplier(print.Settings);
  print.Print(QStringLiteral("거래명세서 인쇄"));
  const QString text = programOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  EXPECT_EQ(text.count(QStringLiteral("한빛상사")), 2) << text.toStdString();
  EXPECT_EQ(text.count(QStringLiteral("품목3")), 2);
  EXPECT_EQ(text.count(u'\f'), 1);  // one sheet
}

TEST_F(TaxPrintTest, AMissingTemplateOrAnUnknownFormPrintsNothing) {
  addStatement(QStringLiteral("1000-00001"), QStringLiteral("211-86-12345"), QStringLiteral("한빛상사"),
               QStringLiteral("2024.03.05"), plainLines(2));
  EXPECT_TRUE(printedStatement(QStringLiteral("1000-00001"), supplier("3")).isEmpty());
  EXPECT_TRUE(boxes.shown().last().message.contains(QStringLiteral("SLPRT#T4")));
  EXPECT_TRUE(jobs.keysAsked().isEmpty());
  EXPECT_TRUE(printedStatement(QStringLiteral("1000-00001"), supplier("7")).isEmpty());
}

// A business number prints in one form whether it is kept with its
// hyphens (as typed) or as ten digits (as an invoice's identity keeps it).
TEST_F(TaxPrintTest, NumbersAreSpacedToTwelveCharacters) {
  const QString business = QStringLiteral("1 2 3 - 4 5 - 6 7 8 9 0 ");
  const std::pair<const char*, QString> cases[] = {
      {"123-45-67890", business},
      {"1234567890", business},
      {" 1234567890 ", business},
      {"105", QStringLiteral("1 0 5 ") + QString(18, u' ')},
      {"0002", QStringLiteral("0 0 0 2 ") + QString(16, u' ')},
      {"   -  -     ", QString(24, u' ')},
  };
  for (const auto& [stored, printed] : cases) EXPECT_EQ(spacedNumber(QString::fromLatin1(stored)), printed) << stored;
}

// Three invoices of one company and two of another: rows numbered within
// each company, its business number on its first row, its subtotal, and
// the grand total with the count 5.
TEST_F(TaxPrintTest, TheListByCompanyHasSubtotals) {
  useTemplate("SLPRT#52.txt",
              {QString(), QString(), QString(), QStringLiteral("         .TITLE         "),
               QStringLiteral("출력 .DATE  쪽 .PG"), QStringLiteral("순번 사업자번호   문서번호   업체명     합계"),
               QStringLiteral("----"), QStringLiteral(".SEQ .TAX04       .TAX01     .TAX05     .TAX15"),
               QStringLiteral("     소계 .SumSeq                          .Sum15"), QStringLiteral("===="),
               QStringLiteral("~~~~"), QStringLiteral("     총계 .TotSeq .Tot13 .Tot14 .Tot15"),
               QStringLiteral("끝")});
  addStatement(QStringLiteral("1000-00001"), QStringLiteral("211-86-12345"), QStringLiteral("한빛상사"),
               QStringLiteral("2024.03.05"), plainLines(1));
  addStatement(QStringLiteral("1000-00002"), QStringLiteral("105-81-00001"), QStringLiteral("가람테크"),
               QStringLiteral("2024.03.06"), plainLines(2));
  addStatement(QStringLiteral("1000-00003"), QStringLiteral("211-86-12345"), QStringLiteral("한빛상사"),
               QStringLiteral("2024.03.07"), plainLines(3));
  addStatement(QStringLiteral("1000-00004"), QStringLiteral("105-81-00001"), QStringLiteral("가람테크"),
               QStringLiteral("2024.03.08"), plainLines(4));
  addStatement(QStringLiteral("1000-00005"), QStringLiteral("211-86-12345"), QStringLiteral("한빛상사"),
               QStringLiteral("2024.04.01"), plainLines(5));
  TSLPrt52 report;
  report.RowFilter = QStringLiteral("SLTAX02 <= \"2024.03.31\" .or. SLTAX05 = \"한빛\"");
  expectGolden(printedList(report, QStringLiteral("업체별 세금계산서 발행내역 ( 월별: 2024.03 )")),
               QStringLiteral("list_by_company.txt"));
}

// The period list in the book's order (here by company), with the totals
// under the last row.
TEST_F(TaxPrintTest, ThePeriodListInTheBooksOrder) {
  useTemplate("SLPRT#51.txt",
              {QString(), QString(), QString(), QStringLiteral("     .TITLE     "), QStringLiteral("출력 .DATE  쪽 .PG"),
               QStringLiteral("순번 문서번호   업체명     공급가액"), QStringLiteral("----"),
               QStringLiteral(".SEQ .TAX01     .TAX05     .TAX13"), QStringLiteral("===="),
               QStringLiteral("     합계 .Tot13 .Tot14 .Tot15"), QStringLiteral("끝")});
  addStatement(QStringLiteral("1000-00001"), QStringLiteral("211-86-12345"), QStringLiteral("한빛상사"),
               QStringLiteral("2024.03.05"), plainLines(1));
  addStatement(QStringLiteral("1000-00002"), QStringLiteral("105-81-00001"), QStringLiteral("가람테크"),
               QStringLiteral("2024.03.06"), plainLines(2));
  addStatement(QStringLiteral("1000-00003"), QStringLiteral("105-81-00001"), QStringLiteral("가람테크"),
               QStringLiteral("2024.04.06"), plainLines(3));
  TSLPrt51 report;
  report.RowOrder = 5;  // SLTAX05, the company
  report.RowFilter = QStringLiteral("SLTAX02 <= \"2024.03.31\"");
  expectGolden(printedList(report, QStringLiteral("기간별 발행내역서")), QStringLiteral("list_by_period.txt"));
}

// The templates the program ships fill every token they hold, the lists
// with the office's own name at their foot and a blank between a number of
// ten characters and the date after it.
TEST_F(TaxPrintTest, TheShippedTemplatesLeaveNoTokenUnfilled) {
  copyShippedTemplates(QStringLiteral(PLACEON_SOURCE_DIR "/sys"), dataFolder());
  addStatement(QStringLiteral("1000-00001"), QStringLiteral("211-86-12345"), QStringLiteral("한빛상사"),
               QStringLiteral("2024.03.05"), plainLines(2));
  addStatement(QStringLiteral("1000-00002"), QStringLiteral("105-81-00001"), QStringLiteral("가람테크"),
               QStringLiteral("2024.03.06"), plainLines(3));
  const QRegularExpression token(QStringLiteral("\\.[A-Z][A-Za-z0-9]+"));
  const auto expectFilled = [&](const QByteArray& bytes, const char* what) {
    const QString text = cp949::decode(bytes);
    EXPECT_TRUE(text.contains(QStringLiteral("한빛상사"))) << what;
    EXPECT_FALSE(text.contains(token)) << what << "\n" << text.toStdString();
  };
  const QString office = QStringLiteral("새봄직업소개소");
  const auto expectListed = [&](const QByteArray& bytes, const char* what) {
    expectFilled(bytes, what);
    const QString text = cp949::decode(bytes);
    EXPECT_TRUE(text.contains(office)) << what;
    EXPECT_FALSE(text.contains(QStringLiteral("우리직업소개소"))) << what;
    EXPECT_FALSE(text.contains(QStringLiteral("1000-000012024"))) << what << "\n" << text.toStdString();
  };
  TSLPrt51 period;
  period.OfficeName = office;
  expectListed(printedList(period, QStringLiteral("기간별")), "SLPRT#51");
  TSLPrt52 byCompany;
  byCompany.OfficeName = office;
  expectListed(printedList(byCompany, QStringLiteral("업체별")), "SLPRT#52");
  TSLPrt53 withItems;
  withItems.OfficeName = office;
  expectListed(printedList(withItems, QStringLiteral("기간별")), "SLPRT#53");
  for (const char* form : {"3", "4"}) expectFilled(printedStatement(QStringLiteral("1000-00001"), supplier(form)), form);
}

// The period list with items: an invoice without lines prints its closing
// lines only; a gross line shows its supply less its VAT.
TEST_F(TaxPrintTest, ThePeriodListWithItems) {
  useTemplate("SLPRT#53.txt",
              {QString(), QString(), QString(), QStringLiteral("         .TITLE         "),
               QStringLiteral("출력 .DATE  쪽 .PG"), QStringLiteral("순번 문서번호   업체명     품목       공급     부가세     합계"),
               QStringLiteral("----"), QStringLiteral(".SEQ .TAX01     .TAX05     .B04       .B08     .B10       .B99"),
               QStringLiteral("                          .B04       .B08     .B10       .B99"),
               QStringLiteral("     문서합계 .TAX13 .TAX14 .TAX15"), QStringLiteral("....."),
               QStringLiteral("     총계 .Tot13 .Tot14 .Tot15"), QStringLiteral("====="), QStringLiteral("끝")});
  addStatement(QStringLiteral("1000-00001"), QStringLiteral("211-86-12345"), QStringLiteral("한빛상사"),
               QStringLiteral("2024.03.05"),
               {{"1", "2024.03.05", QStringLiteral("복사용지"), 2, 5500, 11'000, 1'000, true},
                {"2", "2024.03.05", QStringLiteral("토너"), 1, 11'000, 11'000, 1'000}});
  addStatement(QStringLiteral("1000-00002"), QStringLiteral("105-81-00001"), QStringLiteral("가람테크"),
               QStringLiteral("2024.03.06"), {});
  addDocument(QStringLiteral("1000-00003"), {{"SLTAX05", QStringLiteral("다른달")}, {"SLTAX02", QStringLiteral("2024.04.01")}});
  TSLPrt53 report;
  report.RowFilter = QStringLiteral("SLTAX02 <= \"2024.03.31\"");
  expectGolden(printedList(report, QStringLiteral("기간별 발행내역서")), QStringLiteral("list_with_items.txt"));
}

}  // namespace
