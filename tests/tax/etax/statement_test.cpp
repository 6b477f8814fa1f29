#include "tax/etax/etax_link.h"
#include "tax/etax/statement_tokens.h"

#include "tests/tax/etax/etax_fixture.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

QString valueOf(const TemplateEntries& entries, const QString& token) {
  for (const ExcelRowEntry& entry : entries)
    if (entry.Token == token) return entry.Value;
  return QStringLiteral("<none>");
}

// The book's settings without a supplier, as the CMS batch hands them.
TSGSet bookWithoutSupplier() {
  TSGSet book;
  book.SGS_GLINEOK = QStringLiteral("Y");
  book.SGS_GLINE = QStringLiteral("항상 감사합니다");
  return book;
}

// The office's identity as the goldens print it: by shared key, and by the
// book's field.
const QList<std::tuple<const char*, QString TSGSet::*, const char16_t*>> kSupplier = {
    {"NO", &TSGSet::SGS_FRNO, u"123-45-67891"},  {"COMP", &TSGSet::SGS_FRCOMP, u"우리직업소개소"},
    {"NAME", &TSGSet::SGS_FRNAME, u"이소장"},     {"ADDR1", &TSGSet::SGS_FRADDR1, u"부산시"},
    {"ADDR2", &TSGSet::SGS_FRADDR2, u"중앙대로 9"}, {"UP", &TSGSet::SGS_FRUP, u"서비스"},
    {"JONG", &TSGSet::SGS_FRJONG, u"직업소개"},
};

TSGSet supplier() {
  TSGSet book = bookWithoutSupplier();
  for (const auto& [key, field, value] : kSupplier) book.*field = QString::fromUtf16(value);
  return book;
}

// The link's statement names the office's identity of the shared file,
// whatever supplier its caller's book holds.
void keepSupplierInTheSharedFile(const QString& dataFolder) {
  for (const auto& [key, field, value] : kSupplier)
    ini::writeValue(etaxSettingsFile(dataFolder), QStringLiteral("ETAX"), QString::fromLatin1(key),
                    QString::fromUtf16(value));
}

using StatementTest = EtaxFolderTest;

TEST_F(StatementTest, TheStatementFileMatchesItsGoldenCopy) {
  installStatementTemplate();
  keepSupplierInTheSharedFile(dataFolder());
  EtaxLink link;
  link.setTaxSettings(bookWithoutSupplier());
  QString problem;
  ASSERT_TRUE(link.WriteStatement(dataFolder(), sampleRecord(), QStringLiteral("pn240305101010123"), problem));
  EXPECT_EQ(link.statementFile(QStringLiteral("pn240305101010123")),
            home() + QStringLiteral("DOC/pn240305101010123.TXT"));
  EXPECT_EQ(bytesOf(link.statementFile(QStringLiteral("pn240305101010123"))),
            bytesOf(QStringLiteral(PLACEON_SOURCE_DIR "/tests/tax/etax/golden/statement.txt")));
}

// Every amount at its limit (a quantity of seven digits, a price and an
// amount of 21억, a VAT of nine digits, either sign), amounts wider than
// their masks side by side, totals of ten digits of either sign with all
// their separators and a standard too wide
// for its place: every digit in the file, a blank between every two
// amounts, each amount ending where its column ends, the texts cut short.
TEST_F(StatementTest, TheStatementFileShowsEveryAmountWholeAtTheLimits) {
  installStatementTemplate();
  TTaxBaro record = sampleRecord();
  const TTaxBaroLine lines[] = {
      {QStringLiteral("20240305"), QStringLiteral("설비 일체"), QStringLiteral("대형"), 9'999'999, 2'140'000'000,
       2'140'000'000, 999'999'999},
      {QStringLiteral("20240305"), QStringLiteral("설비 회수"), QString(), -9'999'999, -2'140'000'000,
       -2'140'000'000, -999'999'999},
      {QStringLiteral("20240306"), QStringLiteral("반품 정산 대용량 묶음 상품"), QStringLiteral("규격이 아주 긴 특수 규격품"), 2,
       999'999'999, 1'999'999'998, 199'999'999},
      {QStringLiteral("20240306"), QStringLiteral("볼펜"), QStringLiteral("흑색"), 1, 500, 500, 50},
  };
  for (int n = 1; n <= 4; ++n) record.entry(n) = lines[n - 1];
  record.lineCount = 4;
  keepSupplierInTheSharedFile(dataFolder());
  // Ten-digit totals of either sign keep every separator.
  const struct {
    qint64 supply, vat, grand;
    const char* golden;
  } totals[] = {{-9'999'999'999, -999'999'999, -9'999'999'999, "statement_limits_attachment.txt"},
                {4'139'999'998, 413'999'999, 4'553'999'997, "statement_limits_plus_attachment.txt"}};
  for (const auto& total : totals) {
    SCOPED_TRACE(total.golden);
    record.supplyTotal = total.supply;
    record.vatTotal = total.vat;
    record.grandTotal = total.grand;
    EtaxLink link;
    link.setTaxSettings(bookWithoutSupplier());
    QString problem;
    ASSERT_TRUE(link.WriteStatement(dataFolder(), record, QStringLiteral("pn240305101010124"), problem))
        << problem.toStdString();
    EXPECT_EQ(bytesOf(link.statementFile(QStringLiteral("pn240305101010124"))),
              bytesOf(QStringLiteral(PLACEON_SOURCE_DIR "/tests/tax/etax/golden/") + QLatin1String(total.golden)));
  }
}

TEST_F(StatementTest, TokensCoverSeventeenLinesAndWideTotals) {
  TTaxBaro record = sampleRecord();
  record.company = QStringLiteral("아주아주긴이름을가진주식회사입니다");  // 34 bytes
  record.lineCount = 18;
  for (int n = 1; n <= 18; ++n)
    record.entry(n) = {QStringLiteral("20240301"), QStringLiteral("품목%1").arg(n), QString(), 1, n, n, 0};
  record.grandTotal = 9876543210;
  record.supplyTotal = 8978675645;
  const TemplateEntries tokens = statementTokens(record, supplier());
  EXPECT_EQ(valueOf(tokens, QStringLiteral(".NAME")), QStringLiteral("아주아주긴이름을가진주"));  // 22 bytes
  EXPECT_EQ(valueOf(tokens, QStringLiteral(".PYYYY")), QStringLiteral(" 2024"));
  EXPECT_EQ(valueOf(tokens, QStringLiteral(".PMM")), QStringLiteral("  03"));
  EXPECT_EQ(valueOf(tokens, QStringLiteral(".SUMMONEY")), QStringLiteral("9,876,543,210"));
  EXPECT_EQ(valueOf(tokens, QStringLiteral(".FS")), QStringLiteral("8,978,675,645"));
  EXPECT_EQ(valueOf(tokens, QStringLiteral(".HANMONEY")), QStringLiteral("구십팔억칠천육백오십사만삼천이백십 원정"));
  EXPECT_EQ(valueOf(tokens, QStringLiteral(".GLINE")), QStringLiteral("항상 감사합니다"));
  EXPECT_EQ(valueOf(tokens, QStringLiteral(".CG")), QStringLiteral("품목16"));
  EXPECT_EQ(valueOf(tokens, QStringLiteral(".CH")), QStringLiteral("품목17"));
  EXPECT_EQ(valueOf(tokens, QStringLiteral(".BA")), QStringLiteral("0301"));
  EXPECT_EQ(tokens.size(), 22 + 17 * 7);  // line 18 has no slot

  // A summary-only record shows its summary line; every other slot is empty.
  record.summaryOnly = true;
  const TemplateEntries summary = statementTokens(record, TSGSet());
  EXPECT_EQ(valueOf(summary, QStringLiteral(".C1")), QStringLiteral("복사용지 외2건"));
  EXPECT_EQ(valueOf(summary, QStringLiteral(".C2")), QString());
  EXPECT_EQ(valueOf(summary, QStringLiteral(".CH")), QString());
  EXPECT_EQ(valueOf(summary, QStringLiteral(".GLINE")), QString());
}

TEST_F(StatementTest, ItemLinesComeFromTheBookWithTheSummaryOfTheHeader) {
  addDocument(QStringLiteral("0000000042"), {{"SLTAX13", QStringLiteral("410000")}, {"SLTAX14", QStringLiteral("41000")}});
  addLine(QStringLiteral("0000000042"), {QStringLiteral("1"), 250000, false, 25000, 10, 25000});
  addLine(QStringLiteral("0000000042"), {QStringLiteral("3"), 176000, true, 16000, 2, 88000});
  addLine(QStringLiteral("0000000042"), {QStringLiteral("A"), 0, false, 0, 0, 500});
  addDocument(QStringLiteral("0000000043"), {{"SLTAX13", QStringLiteral("9000")}, {"SLTAX14", QStringLiteral("900")}});
  addLine(QStringLiteral("0000000043"), {QStringLiteral("1"), 9000, false, 900, 3, 3000});

  TSGSet book;
  book.SGS_ORGDAN = QStringLiteral("Y");
  EtaxLink link;
  link.setTaxSettings(book);
  TTaxBaro record = sampleRecord();
  record.entry(5).item = QStringLiteral("stale");
  link.LoadItemLines(dataFolder(), record);
  EXPECT_EQ(record.lineCount, 3);
  EXPECT_EQ(record.entry(2).item, QStringLiteral("품목3"));
  EXPECT_EQ(record.entry(2).supply, 160000);  // gross: amount less VAT
  EXPECT_EQ(record.entry(2).unitPrice, 80000);
  EXPECT_EQ(record.entry(3).unitPrice, 500);  // quantity 0 keeps its price
  EXPECT_EQ(record.entry(5).item, QString());
  EXPECT_EQ(record.supplyTotal, 410000);
  EXPECT_EQ(record.vatTotal, 41000);
  EXPECT_EQ(record.grandTotal, 451000);
  const TTaxBaroLine& summary = record.summary();
  EXPECT_EQ(summary.item, QStringLiteral("품목1 외2건"));
  EXPECT_EQ(summary.date, QStringLiteral("20240305"));
  EXPECT_EQ(summary.quantity, 1);
  EXPECT_EQ(summary.unitPrice, 410000);
  EXPECT_EQ(summary.vat, 41000);

  // One line: its name and standard; no lines: an empty name, the header's sums.
  record.number = QStringLiteral("0000000043");
  link.LoadItemLines(dataFolder(), record);
  EXPECT_EQ(record.summary().item, QStringLiteral("품목1"));
  EXPECT_EQ(record.summary().supply, 9000);
  record.number = QStringLiteral("0000000099");
  link.LoadItemLines(dataFolder(), record);
  EXPECT_EQ(record.lineCount, 0);
  EXPECT_EQ(record.grandTotal, 0);
  EXPECT_EQ(record.summary().item, QString());
  EXPECT_EQ(record.summary().supply, 0);
}

}  // namespace
