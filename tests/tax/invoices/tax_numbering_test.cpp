#include "tax/invoices/tax_numbering.h"

#include "foundation/journal/request_journal.h"
#include "tax/etax/etax_requests.h"

#include "foundation/routines/text_routines.h"
#include "platform/failure.h"
#include "tests/tax/tax_fixture.h"
#include "tests/tax/book_number_workers.h"


namespace {

using namespace Qt::StringLiterals;

class TaxNumberingTest : public TaxFolderTest {
 protected:
  static void openHeaders(dbf::Table& headers) { xOpenSLTAX(dataFolder(), headers, true, false); }
};

struct NumberCase {
  QStringList book;  // numbers in the book; "-" before one marks it deleted
  QString next;      // the number given, trimmed; empty when refused
};

TEST_F(TaxNumberingTest, TheNextNumberFollowsTheGreatestLiveOneAndRefusesOneTooLong) {
  const QList<NumberCase> cases = {
      {{}, "1000-00001"},
      {{"1000-00001", "1000-00009"}, "1000-00010"},
      {{"A-99"}, "A-100"},
      {{"1000-00007", "-1000-00008"}, "1000-00008"},  // a deleted document is no longer in the book
      {{"9999-99998", "-9999-99999"}, "9999-99999"},  // a deleted last number blocks nothing
      {{"-1000-00001"}, "1000-00001"},
      {{"A-100", "A-99", "A-101"}, "A-102"},           // text order: numbers taken already are passed over
      {{"1000-99999"}, ""},                            // no successor fits in 10 characters
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.book.join(u' ').toStdString());
    QFile::remove(dataPath("SLTAX.DBF"));
    QFile::remove(dataPath("SLTAX.NSX"));
    dbf::Table::create(dataPath("SLTAX.DBF"), findTableLayout(u"SLTAX.DBF")->fields);
    for (const QString& number : c.book)
      addDocument(number.startsWith(u'-') ? number.mid(1) : number, {}, number.startsWith(u'-'));
    dbf::Table headers;
    openHeaders(headers);
    EXPECT_EQ(proposeTaxDocumentNumber(headers).number.trimmed(), c.next);
    const qint64 rows = headers.recordCount();
    const TaxNumberResult taken =
        appendTaxDocument(headers, [](dbf::Table& row) { row.setText(u"SLTAX05", u"상호"); });
    EXPECT_EQ(taken.number.trimmed(), c.next);
    EXPECT_EQ(taken.ok(), !c.next.isEmpty());
    if (taken.ok()) {
      EXPECT_EQ(headers.text(u"SLTAX01"), xPadRight(c.next, 10));
      EXPECT_EQ(headers.text(u"SLTAX05").trimmed(), u"상호");
      EXPECT_FALSE(headers.isRecordLocked());
    } else {
      EXPECT_TRUE(taken.refusal.contains(u"10자리"));
      EXPECT_EQ(headers.recordCount(), rows);
    }
  }
}

// A number an invoice went out to the e-tax service under, which the book
// does not hold yet (its booking under way, or the book put back to before
// it), is not given to another document, proposed, appended or typed.
TEST_F(TaxNumberingTest, ANumberAnInvoiceWentOutUnderIsNotGivenAgain) {
  addDocument(u"1000-00004"_s, {});
  {
    RequestJournal journal(dataFolder(), RequestJournal::Check::None);
    JournalEntry open = journal.open({u"ETAX"_s, u"BILL|202405|11|P11|000001"_s, u"register"_s,
                                      etaxNumberedKey(u"pn1"_s, u"1000-00005"_s, u"2024.05.31"_s), 11000});
    JournalEntry taken = journal.open({u"ETAX"_s, u"BILL|202405|12|P12|000001"_s, u"register"_s,
                                       etaxNumberedKey(u"pn2"_s, u"1000-00006"_s, u"2024.05.31"_s), 22000});
    journal.answer(taken, keepEtaxAnswer({true, u"2024.05.31"_s, u"pn2"_s}));
    journal.book(taken, {}, u"연동완료"_s);
    JournalEntry refused = journal.open({u"ETAX"_s, u"BILL|202405|13|P13|000001"_s, u"register"_s,
                                         etaxNumberedKey(u"pn3"_s, u"1000-00007"_s, u"2024.05.31"_s), 33000});
    journal.answer(refused, keepEtaxAnswer({false, u"거절"_s, u"pn3"_s}));
    journal.book(refused, {}, u"발행 실패"_s);
  }
  dbf::Table headers;
  openHeaders(headers);
  EXPECT_EQ(proposeTaxDocumentNumber(headers).number.trimmed(), u"1000-00007"_s);
  EXPECT_TRUE(taxNumberTaken(headers, u"1000-00005"_s));
  EXPECT_FALSE(appendTaxDocumentAs(headers, u"1000-00006"_s, [](dbf::Table&) {}));
  EXPECT_EQ(appendTaxDocument(headers, [](dbf::Table&) {}).number.trimmed(), u"1000-00007"_s);
}

TEST_F(TaxNumberingTest, AFailingFillLeavesNoLiveRowAndNoLock) {
  dbf::Table headers;
  openHeaders(headers);
  EXPECT_THROW(appendTaxDocument(headers, [](dbf::Table& row) { row.setText(u"SLTAX05", u"\U0001F600"); }),
               Failure);
  EXPECT_EQ(headers.visibleCount(), 0);
  // The lock is gone, and the number was never stored: a second cursor takes it.
  dbf::Table other;
  openHeaders(other);
  EXPECT_EQ(appendTaxDocument(other, [](dbf::Table&) {}).number.trimmed(), u"1000-00001");
}

TEST_F(TaxNumberingTest, TwoProcessesTakingNumbersAtOnceNeverShareOne) {
  constexpr int kEach = 40;
  {
    dbf::Table headers;
    openHeaders(headers);  // builds the index before the workers share it
  }
  const QStringList expected = firstBookNumbers(2 * kEach);
  EXPECT_EQ(numbersTakenByTwoWorkers(dataFolder(), "SLTAX", kEach), expected);

  // Every row is in the file, as another reader sees it.
  QStringList stored = rowsAsPeerReads("SLTAX.DBF", "SLTAX01");
  stored.sort();
  QStringList live;
  for (const QString& number : expected) live.append(u'+' + number);
  EXPECT_EQ(stored, live);
}

}  // namespace
