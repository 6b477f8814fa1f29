// A document saved as the entry screen saves it: the header, the lines
// with dense codes, a number change, and the number taken by another PC
// between the check and the save. Tables read back with python3-dbf.
#include "tax/invoices/tax_document.h"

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
