// A document saved as the entry screen saves it: the header, the lines
// with dense codes, a number change, and the number taken by another PC
// between the check and the save. Tables read back with python3-dbf.
#include "tax/invoices/tax_document.h"

#include "platform/failure.h"
#include "tax/invoices/tax_numbering.h"
#include "tests/tax/tax_fixture.h"

namespace {

class TaxDocumentTest : public TaxFolderTest {
 protected:
  void SetUp() override {
    TaxFolderTest::SetUp();
    xOpenSLTAX(dataFolder(), headers, true, false);
    xOpenSLTAXB(dataFolder(), lines, true, false);
  }

  static TaxItemRow row(const QString& item, qint64 amount, qint64 vat = 0) {
    TaxItemRow r;
    r.date = QStringLiteral("2024.02.03");
    r.item = item;
    r.amount = amount;
    r.vat = vat;
    return r;
  }

  // A new document under number with items a, b, c on rows 1, 2 and 5.
  TaxDocument saveNew(const QString& number) {
    TaxDocument document = blankTaxDocument();
    document.texts[QStringLiteral("SLTAX02")] = QStringLiteral("2024.02.03");
    document.texts[QStringLiteral("SLTAX03")] = QStringLiteral("17");
    document.texts[QStringLiteral("SLTAX04")] = QStringLiteral("123-45-67890");
    document.texts[QStringLiteral("SLTAX05")] = QStringLiteral("한빛 상사");
    document.rows[0] = row(QStringLiteral("가"), 1000, 100);
    document.rows[1] = row(QStringLiteral("나"), 2000, 200);
    document.rows[4] = row(QStringLiteral("다"), 3000, 300);
    EXPECT_TRUE(saveTaxDocument(headers, lines, document, 0, QString(), number));
    return document;
  }

  // SLTAX13 to SLTAX18 of the first header row, as python3-dbf reads them.
  static QList<double> storedHeaderAmounts() {
    const QJsonDocument dump = peerDump("SLTAX.DBF");
    QList<double> amounts;
    for (int column = 10; column <= 15; ++column) amounts.append(dump["rows"][0]["values"][column].toDouble());
    return amounts;
  }

  dbf::Table headers;
  dbf::Table lines;
};

TEST_F(TaxDocumentTest, ANewDocumentIsStoredWithDenseLineCodesAndItsSearchKey) {
  saveNew(QStringLiteral("1000-00001"));
  headers.close();
  lines.close();
  EXPECT_EQ(rowsAsPeerReads("SLTAX.DBF", QStringList{"SLTAX01", "SLTAX03", "SLTAX21", "SLTAX22", "SLTAX29", "SLTAX65"}),
            QStringList{QStringLiteral("+1000-00001|17|청구|C|연동예정|100000001,1234567890,한빛상사")});
  EXPECT_EQ(peerDump("SLTAX.DBF")["rows"][0]["values"][0].toString(), QStringLiteral("1000-00001"));
  EXPECT_EQ(rowsAsPeerReads("SLTAXB.DBF", QStringList{"SLTAXB01", "SLTAXB02", "SLTAXB04"}),
            (QStringList{"+1000-00001|1|가", "+1000-00001|2|나", "+1000-00001|3|다"}));
}

TEST_F(TaxDocumentTest, ModifyingDeletesBlankedRowsAndMovesLinesToANewNumber) {
  TaxDocument document = saveNew(QStringLiteral("1000-00001"));
  headers.goTop();
  TaxDocument read = readTaxDocument(headers, lines);
  EXPECT_EQ(read.rows[2].item, QStringLiteral("다"));  // rows 1, 2 and 5 read back packed
  read.rows[1].item.clear();                            // row 2 blanked
  ASSERT_TRUE(saveTaxDocument(headers, lines, read, headers.recNo(), QStringLiteral("1000-00001"),
                              QStringLiteral("1000-00001")));
  headers.goTop();
  read = readTaxDocument(headers, lines);
  ASSERT_TRUE(saveTaxDocument(headers, lines, read, headers.recNo(), QStringLiteral("1000-00001"),
                              QStringLiteral("2000-1")));
  headers.close();
  lines.close();
  EXPECT_EQ(rowsAsPeerReads("SLTAX.DBF", QStringList{"SLTAX01", "SLTAX65"}),
            QStringList{QStringLiteral("+2000-1|20001,1234567890,한빛상사")});
  QStringList live;
  for (const QString& line : rowsAsPeerReads("SLTAXB.DBF", QStringList{"SLTAXB01", "SLTAXB02", "SLTAXB04"}))
    if (line.startsWith(u'+')) live << line;
  EXPECT_EQ(live, (QStringList{"+2000-1|1|가", "+2000-1|2|다"}));
}

TEST_F(TaxDocumentTest, TotalsCoverOnlyTheRowsThatAreStored) {
  QList<TaxItemRow> rows(kTaxLineCount);
  rows[0] = row(QStringLiteral("가"), 11000, 1000);
  rows[0].gross = true;
  rows[1] = row(QString(), 5000, 500);          // an amount without item: no line
  rows[2] = row(QStringLiteral("  "), 700, 70);  // blanks only: no line either
  rows[3] = row(QStringLiteral("나"), 1005, 100);
  const TaxTotals totals = storedRowTotals(rows);
  EXPECT_EQ(totals.supply, 10000 + 1005);
  EXPECT_EQ(totals.vat, 1100);
  EXPECT_EQ(totals.total, 12105);
}

// The header keeps the sums of the lines it stores, whatever its boxes
// said: a row blanked since the totals were shown, a VAT typed by hand.
TEST_F(TaxDocumentTest, TheHeaderKeepsTheSumsOfTheLinesItStores) {
  addDocument(QStringLiteral("1000-00001"), {{"SLTAX13", "801"}, {"SLTAX14", "80"}, {"SLTAX15", "881"},
                                             {"SLTAX16", "100"}, {"SLTAX17", "300"}, {"SLTAX18", "681"}});
  addLine(QStringLiteral("1000-00001"), {QStringLiteral("1"), 100, false, 10});
  addLine(QStringLiteral("1000-00001"), {QStringLiteral("2"), 200, false, 20});
  addLine(QStringLiteral("1000-00001"), {QStringLiteral("3"), 300, false, 30});
  addLine(QStringLiteral("1000-00001"), {QStringLiteral("4"), 201, false, 20});
  headers.goTop();
  TaxDocument read = readTaxDocument(headers, lines);
  read.rows[1].item.clear();
  ASSERT_TRUE(saveTaxDocument(headers, lines, read, headers.recNo(), QStringLiteral("1000-00001"),
                              QStringLiteral("1000-00001")));
  EXPECT_EQ(storedHeaderAmounts(), (QList<double>{601, 60, 661, 100, 300, 461}));

  headers.goTop();
  read = readTaxDocument(headers, lines);
  read.rows[0].vat = 150;  // typed by hand; the header still says 60
  ASSERT_TRUE(saveTaxDocument(headers, lines, read, headers.recNo(), QStringLiteral("1000-00001"),
                              QStringLiteral("1000-00001")));
  EXPECT_EQ(storedHeaderAmounts(), (QList<double>{601, 200, 801, 100, 300, 601}));
}

// An amount past what the fields and the forms hold is refused whole,
// naming the limit; nothing is written.
TEST_F(TaxDocumentTest, AnAmountPastItsLimitIsRefusedNotCut) {
  const auto lineOf = [](qint64 price, qint64 quantity, qint64 vat) {
    TaxItemRow r = row(QStringLiteral("대형"), price * quantity, vat);
    r.price = price;
    r.quantity = quantity;
    return r;
  };
  struct Case {
    const char* what;
    QList<TaxItemRow> rows;
    QString problem;  // empty: kept
  };
  const QList<Case> cases = {
      {"six lines of 999,999,999 x 2", QList<TaxItemRow>(6, lineOf(999'999'999, 2, 200'000'000)),
       QStringLiteral("공급가 합계의 최대범위(9,999,999,999원)를 넘어섰습니다: 11,999,999,988원")},
      {"a VAT total past the nine VAT cells",
       QList<TaxItemRow>(5, lineOf(1'999'999'998, 1, 200'000'000)),
       QStringLiteral("부가세 합계의 최대범위(999,999,999원)를 넘어섰습니다: 1,000,000,000원")},
      {"a line VAT typed past its box", {lineOf(1000, 1, 1'000'000'000)},
       QStringLiteral("1번째 품목 부가세액의 최대범위(999,999,999원)를 넘어섰습니다: 1,000,000,000원")},
      {"the largest document kept", QList<TaxItemRow>(4, lineOf(2'000'000'000, 1, 200'000'000)), QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TaxDocument document = blankTaxDocument();
    for (int n = 0; n < c.rows.size(); ++n) document.rows[n] = c.rows[n];
    EXPECT_EQ(taxDocumentAmountProblem(withStoredTotals(document)), c.problem);
    const qint64 rows = headers.recordCount();
    if (c.problem.isEmpty()) {
      EXPECT_TRUE(saveTaxDocument(headers, lines, document, 0, QString(), QStringLiteral("9000-1")));
      EXPECT_EQ(headers.number(u"SLTAX15"), 8'800'000'000.0);
      continue;
    }
    try {
      saveTaxDocument(headers, lines, document, 0, QString(), QStringLiteral("9000-2"));
      ADD_FAILURE() << "saved";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.text(), c.problem);
    }
    EXPECT_EQ(headers.recordCount(), rows);
  }
}

TEST_F(TaxDocumentTest, ANumberAnotherPCTookMeanwhileIsNotSavedTwice) {
  saveNew(QStringLiteral("1000-00001"));
  // Another cursor (another PC) stores the number the screen checked.
  dbf::Table other;
  xOpenSLTAX(dataFolder(), other, true, false);
  EXPECT_FALSE(taxNumberTaken(other, QStringLiteral("1000-00002")));
  ASSERT_TRUE(appendTaxDocumentAs(other, QStringLiteral("1000-00002"), [](dbf::Table&) {}));
  const qint64 rows = headers.recordCount();
  EXPECT_FALSE(saveTaxDocument(headers, lines, blankTaxDocument(), 0, QString(), QStringLiteral("1000-00002")));
  EXPECT_EQ(headers.recordCount(), rows + 0);
  EXPECT_TRUE(taxNumberTaken(headers, QStringLiteral("1000-00002")));
  // The document itself does not clash with its own number.
  headers.goTop();
  EXPECT_FALSE(taxNumberTaken(headers, QStringLiteral("1000-00001"), headers.recNo()));
  EXPECT_TRUE(taxNumberTaken(headers, QStringLiteral("1000-00001"), headers.recNo() + 1));
}

}  // namespace
