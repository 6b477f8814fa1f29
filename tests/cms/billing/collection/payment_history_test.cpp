/*
 * Checks how payments are selected for the history list and how the chosen range is kept in the
 * data folder. Rows are added directly to the payment table, loaded through loadPaymentHistory and
 * flattened to short strings for comparison. The range is written and read back with a different
 * day to tell stored values from defaults.
 */
#include "cms/billing/collection/payment_history.h"
#include "tests/cms/billing/billing_fixture.h"

namespace {

using namespace Qt::StringLiterals;

class PaymentHistoryTest : public BillingFolderTest {
 protected:
  static void addPayment(const char* customer, const char* method, const char* state, const char* month,
                         const char* date) {
    addRow("SLCMSP.DBF", {{"SLCMSP01", xPadLeft(QString::fromLatin1(customer), 10)}, {"SLCMSP51", method},
                          {"SLCMSP04", state}, {"SLCMSP07", month}, {"SLCMSP03", date}, {"SLCMSP05", "1000"}});
  }

  // Gives customer|date|state|name for a row. The name stays empty when the customer has no member
  // record, as with customer 2 below.
  static QStringList listed(const QString& method, const std::optional<PaymentHistoryRange>& range, int limit = 30000) {
    QStringList rows;
    for (const PaymentHistoryRow& row : loadPaymentHistory(dataFolder(), method, range, limit))
      rows.append(row.customerNo.trimmed() + u'|' + row.date + u'|' + row.state + u'|' + row.name);
    return rows;
  }
};

TEST_F(PaymentHistoryTest, TheAutoTransferRangePicksMonthsDatesAndStates) {
  addMember(u"1"_s, {{"SLCMS03", "홍길동"}});
  addPayment("1", "1", "15", "2014.03", "2014.03.25");
  addPayment("1", "1", "11", "2014.03", "2014.03.20");
  addPayment("2", "1", "15", "2014.02", "2014.02.25");
  addPayment("1", "1", "12", "2014.04", "2014.04.02");
  addPayment("1", "2", "11", "2014.03", "2014.03.21");
  addPayment("1", "1", "16", "2014.03", "2014.03.10");

  // Without a range: completed and collected rows, by date, with the member's name.
  EXPECT_EQ(listed(u"1"_s, std::nullopt),
            (QStringList{u"1|2014.03.20|11|홍길동"_s, u"1|2014.04.02|12|홍길동"_s}));
  // The limit caps the list: two rows match, one is returned.
  EXPECT_EQ(listed(u"1"_s, std::nullopt, 1).size(), 1);

  // Customer 2 was added later but comes first, as the list is ordered by date.
  PaymentHistoryRange failed{u"2014.02"_s, u"2014.03"_s, u"2014.01.01"_s, u"2014.12.31"_s};
  failed.C041 = failed.C042 = u"N"_s;
  EXPECT_EQ(listed(u"1"_s, failed), (QStringList{u"2|2014.02.25|15|"_s, u"1|2014.03.25|15|홍길동"_s}));

  struct Case {
    PaymentHistoryRange range;
    int rows;
  };
  // A month range that starts after its end matches nothing and is not swapped.
  PaymentHistoryRange backwards{u"2014.04"_s, u"2014.02"_s, u"2014.01.01"_s, u"2014.12.31"_s};
  // The fifth value switches the month check off, so the same backwards months no longer matter.
  // Three payments are dated in March, and the one in state 16 fails the state check, which leaves
  // two.
  PaymentHistoryRange datesOnly{u"2014.04"_s, u"2014.02"_s, u"2014.03.01"_s, u"2014.03.31"_s, u"N"_s};
  PaymentHistoryRange noStates = datesOnly;
  // With the three state switches off, state is not checked at all, so the row in state 16 joins
  // and the count is three.
  noStates.C041 = noStates.C042 = noStates.C043 = u"N"_s;
  for (const Case& c : {Case{backwards, 0}, Case{datesOnly, 2}, Case{noStates, 3}})
    EXPECT_EQ(listed(u"1"_s, c.range).size(), c.rows);
  // The same state reads differently depending on the flag: 13 has its own word only when it is
  // true.
  EXPECT_EQ(paymentHistoryWord(u"13"_s, true), u"접수"_s);
  EXPECT_EQ(paymentHistoryWord(u"13"_s, false), u"기타"_s);
}

TEST_F(PaymentHistoryTest, TheRangeIsSharedThroughTheDataFolder) {
  // Nothing is stored yet, so months and dates come from the day passed in and the switches start
  // as "Y".
  const PaymentHistoryRange fresh = readPaymentHistoryRange(dataFolder(), QDate(2014, 3, 5));
  EXPECT_EQ(fresh.F07 + fresh.T07 + fresh.F03 + fresh.T03, u"2014.032014.032014.03.052014.03.05"_s);
  EXPECT_EQ(fresh.C07 + fresh.C03 + fresh.C041 + fresh.C042 + fresh.C043, u"YYYYY"_s);
  PaymentHistoryRange changed = fresh;
  changed.F07 = u"2013.11"_s;
  changed.C042 = u"N"_s;
  writePaymentHistoryRange(dataFolder(), changed);
  // The day given here is in 2020, so getting 2013.11 and 2014.03 back proves that the stored
  // range wins over the defaults.
  const PaymentHistoryRange read = readPaymentHistoryRange(dataFolder(), QDate(2020, 1, 1));
  EXPECT_EQ(read.F07 + read.T07 + read.C042, u"2013.112014.03N"_s);
}

}  // namespace
