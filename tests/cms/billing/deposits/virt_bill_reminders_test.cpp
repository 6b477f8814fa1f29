/*
 * Sends the virtual-account reminders of one month against tables built in a temporary folder and
 * checks what went out and what was logged. Four bills differ in one respect each, so the single
 * one that gets through shows that the tick, the payment state and the mobile number each hold a
 * bill back. The send helper joins the steps in their order: settings, day counts, ticks, sending.
 * A recording handover keeps the requests in place of a real SMS service.
 */
#include "cms/billing/deposits/virt_bill_reminders.h"
#include "cms/members/notices/notice_sender.h"
#include "platform/ini/ini_file.h"
#include "tests/cms/billing/billing_fixture.h"
#include "tests/cms/billing/recording_sms_handover.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

const QString kVirtBillRemindersPeriod = u"202405"_s;

class VirtRemindersTest : public BillingFolderTest {
 protected:
  void SetUp() override {
    BillingFolderTest::SetUp();
    dbf::Table::create(dataPath("SLTRANS.DBF"), findTableLayout(u"SLTRANS.DBF"_s)->fields);
    QDir().mkpath(home() + u"LOG"_s);
    // LoadSettings in send reads these values, so they have to be on disk before it runs; the
    // message template is what the expected text of the first test is built from.
    ini::writeValues(home() + u"LOG/SLUSER.INI"_s,
                     {{u"NH"_s, u"VirtMsgOk1"_s, u"Y"_s},
                      {u"NH"_s, u"VirtMsg3"_s, u".고객명 .입금일자 .입금액원 .은행명 .계좌번호 .예금주"_s}});
    addReminded(u"1"_s, u"05"_s, u"10"_s, u"010-1234-5678"_s);
    addReminded(u"2"_s, u"05"_s, u"15"_s, u"010123456"_s);   // mobile of 9 characters
    addReminded(u"3"_s, u"05"_s, u"12"_s, u"01012345678"_s);  // paid
    addReminded(u"4"_s, u"07"_s, u"10"_s, u"01012345678"_s);  // day not ticked
  }

  static void addReminded(const QString& customer, const QString& day, const QString& state, const QString& mobile) {
    addMember(customer, {{"SLCMS51", u"2"_s}, {"SLCMS52", u"김하나"_s}, {"SLCMS53", mobile},
                         {"SLCMS63", u"04 국민"_s}, {"SLCMS64", u"123-456"_s}, {"SLCMS65", u"김하나"_s}});
    // The bill carries the customer number padded to 10 characters, while BCMS02 and BCMS91 get
    // "P" and "U" before it; the log row is later recognised by that "U1".
    addBill(kVirtBillRemindersPeriod, {{"BCMS01", xPadLeft(customer, 10)}, {"BCMS02", u"P"_s + customer}, {"BCMS06", day},
                      {"BCMS21", state}, {"BCMS20", u"1"_s}, {"BCMS51", u"2"_s}, {"BCMS96", u"12000"_s},
                      {"BCMS91", u"U"_s + customer}});
  }

  VirtReminderResult send(RecordingHandover& handover, bool confirm, QStringList& questions) {
    TTransComm notices(&handover);
    notices.Confirm = [&](const QString& question) {
      questions.append(question);
      return confirm;
    };
    notices.LoadSettings();
    DayBuckets buckets = countVirtDays(dataFolder(), kVirtBillRemindersPeriod);
    // Ticks day 05 and clears the other days, which leaves customer 4 with its day 07 out.
    for (int i = 0; i < kTickableDays; ++i) buckets[i].ticked = buckets[i].day == u"05";
    return sendVirtReminders(dataFolder(), kVirtBillRemindersPeriod, buckets, notices, {});
  }
};

TEST_F(VirtRemindersTest, RemindsTheUnpaidBillsOfTheTickedDaysWithAUsableMobileAndLogsThem) {
  const DayBuckets buckets = countVirtDays(dataFolder(), kVirtBillRemindersPeriod);
  // Customers 1, 2 and 4 count: the total is taken before ticks and mobile numbers matter, but
  // already without the paid bill.
  EXPECT_EQ(buckets[kDayTotal].count, 3);
  RecordingHandover handover;
  QStringList questions;
  const VirtReminderResult result = send(handover, true, questions);
  EXPECT_EQ(result.sent, 1);
  ASSERT_EQ(handover.requests.size(), 1);
  EXPECT_EQ(handover.requests[0].Phone1, u"010-1234-5678"_s);
  // The day 05 joins the period 202405 to 2024.05.05, 12000 gains its separator, and "04 국민" loses
  // its leading code.
  EXPECT_EQ(handover.requests[0].Message, u"김하나 2024.05.05 12,000원 국민 123-456 김하나"_s);
  EXPECT_EQ(questions.size(), 1);
  EXPECT_EQ(liveRowsAsPeerReads(u"SLTRANS.DBF"_s, {u"SLTR02"_s, u"SLTR04"_s, u"SLTR10"_s, u"SLTR11"_s, u"SLTR51"_s}),
            QStringList{u"U1|13|2024.05|2024.05.05|2"_s});
}

TEST_F(VirtRemindersTest, ARefusedFirstMessageSendsAndLogsNothing) {
  RecordingHandover handover;
  QStringList questions;
  const VirtReminderResult result = send(handover, false, questions);
  EXPECT_TRUE(result.stopped);
  EXPECT_EQ(result.sent, 0);
  EXPECT_TRUE(handover.requests.isEmpty());
  EXPECT_TRUE(liveRowsAsPeerReads(u"SLTRANS.DBF"_s, {u"SLTR02"_s}).isEmpty());
}

}  // namespace
