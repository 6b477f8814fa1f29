// Padding the book's document numbers to one width, with the lines moving
// along; widths the book cannot take and padding that would make two
// numbers equal are refused with nothing changed. Read back with
// python3-dbf.
#include "foundation/tables/table_openers.h"
#include "platform/dbf/table.h"
#include "tax/invoices/tax_renumbering.h"
#include "tests/tax/tax_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

class TaxRenumberingTest : public TaxFolderTest {
 protected:
  void open() {
    xOpenSLTAX(dataFolder(), headers, false, false);
    xOpenSLTAXB(dataFolder(), lines, false, false);
  }

  QString refusal(int width) {
    open();
    const QString text = taxRenumberRefusal(headers, width);
    headers.close();
    lines.close();
    return text;
  }

  int run(int width, const TaxRenumberHook& hook = {}, const std::function<bool(qint64)>& progress = {}) {
    open();
    EXPECT_EQ(taxRenumberRefusal(headers, width), QString());
    const int done = renumberTaxDocuments(headers, lines, width, hook, progress);
    headers.close();
    lines.close();
    return done;
  }

  dbf::Table headers;
  dbf::Table lines;
};

TEST_F(TaxRenumberingTest, NumbersArePaddedAndTheirLinesMoveAlong) {
  for (const char* number : {"10", "500", "9", "2000"}) {
    addDocument(QString::fromLatin1(number), {{"SLTAX22", QStringLiteral("P")}, {"SLTAX05", QStringLiteral("한빛")}});
    addLine(QString::fromLatin1(number), {QStringLiteral("1"), 100});
    addLine(QString::fromLatin1(number), {QStringLiteral("2"), 200});
  }
  addDocument(QStringLiteral("1000-00001"), {{"SLTAX22", QStringLiteral("C")}});
  addLine(QStringLiteral("1000-00001"), {QStringLiteral("1"), 300});

  QStringList hooked;
  EXPECT_EQ(run(4, [&](const QString& old, const QString& now, const QStringList& texts) {
              hooked << old.trimmed() + u'>' + now + u'|' + texts.value(4).trimmed();
            }),
            3);
  EXPECT_EQ(rowsAsPeerReads("SLTAX.DBF", "SLTAX01"),
            QStringList({"+0010", "+0500", "+0009", "+2000", "+1000-00001"}));
  EXPECT_EQ(rowsAsPeerReads("SLTAXB.DBF", QStringList{"SLTAXB01", "SLTAXB02"}),
            QStringList({"+0010|1", "+0010|2", "+0500|1", "+0500|2", "+0009|1", "+0009|2", "+2000|1", "+2000|2",
                         "+1000-00001|1"}));
  // Only documents of customers ("P") reach the hook.
  EXPECT_EQ(hooked, QStringList({"10>0010|한빛", "500>0500|한빛", "9>0009|한빛"}));
}

TEST_F(TaxRenumberingTest, ARunStoppedKeepsWhatItDid) {
  for (const char* number : {"1", "2", "3"}) addDocument(QString::fromLatin1(number));
  EXPECT_EQ(run(3, {}, [](qint64 recNo) { return recNo < 3; }), 2);
  EXPECT_EQ(rowsAsPeerReads("SLTAX.DBF", "SLTAX01"), QStringList({"+001", "+002", "+3"}));
}

TEST_F(TaxRenumberingTest, RefusedRunsChangeNothing) {
  for (int n = 1; n <= 10; ++n) addDocument(QString::number(n));
  EXPECT_EQ(refusal(1), QStringLiteral("자릿수가 전체 자료갯수보다 적으므로 처리가불가능합니다"));
  EXPECT_EQ(refusal(11),
            QStringLiteral("10자리보다 크게 할 수 없습니다.\r저장 가능한 자릿수가 10 이하로 다시 지정하십시오."));
  // "9" padded to 4 would be the "0009" already there; a deleted "0010"
  // is no document.
  addDocument(QStringLiteral("0009"));
  addDocument(QStringLiteral("0010"), {}, true);
  addLine(QStringLiteral("9"), {QStringLiteral("1"), 100});
  const QString collision = refusal(4);
  EXPECT_TRUE(collision.contains(QStringLiteral("0009"))) << collision.toStdString();
  EXPECT_EQ(rowsAsPeerReads("SLTAX.DBF", "SLTAX01"),
            QStringList({"+1", "+2", "+3", "+4", "+5", "+6", "+7", "+8", "+9", "+10", "+0009", "-0010"}));
  EXPECT_EQ(rowsAsPeerReads("SLTAXB.DBF", "SLTAXB01"), QStringList({"+9"}));
  // Widths that pad nothing into a clash are taken: "A1" becomes "000A1".
  EXPECT_EQ(refusal(2), QString());
  EXPECT_EQ(paddedTaxNumber(QStringLiteral("A1        "), 5), QStringLiteral("000A1"));
  EXPECT_EQ(paddedTaxNumber(QStringLiteral("1000-00001"), 10), QStringLiteral("1000-00001"));
}

// A number that went out to the e-tax service stays: the service holds the
// invoice under "77", registered, withdrawn or sent with its answer lost
// (each keeps its key).
TEST_F(TaxRenumberingTest, ANumberThatWentOutStays) {
  for (const auto& [number, state] : QList<std::pair<QString, QString>>{{u"77"_s, u"연동완료"_s},
                                                                        {u"78"_s, u"연동취소"_s},
                                                                        {u"79"_s, u"연동예정"_s}})
    addDocument(number, {{"SLTAX28", u"pn24030510101"_s + number}, {"SLTAX29", state}});
  addDocument(u"80"_s, {{"SLTAX29", u"연동예정"_s}});
  EXPECT_EQ(run(4), 1);
  EXPECT_EQ(rowsAsPeerReads("SLTAX.DBF", "SLTAX01"), QStringList({"+77", "+78", "+79", "+0080"}));
}

// The rows padded are those the book shows; every live row is compared.
TEST_F(TaxRenumberingTest, OnlyTheRowsShownArePadded) {
  addDocument(QStringLiteral("7"), {{"SLTAX02", QStringLiteral("2024.03.01")}});
  addDocument(QStringLiteral("8"), {{"SLTAX02", QStringLiteral("2024.04.01")}});
  open();
  headers.setFilter(QStringLiteral("SLTAX02 >= \"2024.04\""));
  EXPECT_EQ(renumberTaxDocuments(headers, lines, 3, {}, {}), 1);
  headers.close();
  lines.close();
  EXPECT_EQ(rowsAsPeerReads("SLTAX.DBF", "SLTAX01"), QStringList({"+7", "+008"}));
}

}  // namespace
