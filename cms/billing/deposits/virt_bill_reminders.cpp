/*
 * Counts and sends the agreed-day reminders from the month's bill table. The same test picks the
 * bills for the count and for the send, so a day's figure and its messages follow one rule. The
 * send walks the bills, seeks each one's member by customer number, fills the notice and logs it
 * once it went out.
 */
#include "cms/billing/deposits/virt_bill_reminders.h"

#include "cms/billing/field_values.h"
#include "cms/members/notices/notice_sender.h"
#include "foundation/routines/mask_routines.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/table_openers.h"

namespace {

// Fills the notice of the bill under the cursor of bills for the member
// under the cursor of members.
void fillNotice(TTransComm& notices, const dbf::Table& bills, const dbf::Table& members, const QString& month) {
  // Reads whatever row the members cursor stands on, so the seek must have succeeded before.
  const auto field = [&members](QStringView name) { return fieldText(members, name); };
  notices.MemberKey = fieldText(bills, u"BCMS91");
  notices.CustomerCode = fieldText(bills, u"BCMS01");
  notices.CustomerInfo = field(u"SLCMS04");
  notices.Contract = field(u"SLCMS06");
  notices.CustomerName = field(u"SLCMS52");
  notices.Mobile = field(u"SLCMS53");
  notices.BillMonth = month;
  // Month "2024.05" and day "07" give "2024.05.07".
  notices.EventDate = month + u'.' + fieldText(bills, u"BCMS06");
  notices.Amount = xFormatMask(QString::number(qint64(bills.number(u"BCMS96"))), u"9,999,999");
  // The first two characters of SLCMS63 are dropped; a shorter value leaves the bank name empty.
  notices.BankName = field(u"SLCMS63").mid(2).trimmed();
  notices.AccountNo = field(u"SLCMS64");
  notices.Holder = field(u"SLCMS65");
}

}  // namespace

bool isRemindedVirtBill(const dbf::Table& bills) { return isOpenBillOf(bills, u"2"); }

DayBuckets countVirtDays(const QString& dataFolder, const QString& period) {
  dbf::Table bills;
  openBillsByDay(dataFolder, period, bills);
  return countDayBuckets(bills, isRemindedVirtBill);
}

VirtReminderResult sendVirtReminders(const QString& dataFolder, const QString& period, const DayBuckets& buckets,
                                     TTransComm& notices,
                                     const std::function<bool(qint64 done, qint64 total)>& progress) {
  VirtReminderResult result;
  // "202405" becomes "2024.05" for the notice; the table opener still gets the undotted period.
  const QString month = period.left(4) + u'.' + period.mid(4, 2);
  dbf::Table members;
  xOpenSLCMS(dataFolder, members, true, false);
  members.setOrder(members.orderOf(u"SLCMS01"));
  dbf::Table bills;
  openBillsByDay(dataFolder, period, bills);
  const qint64 total = bills.recordCount();
  qint64 done = 0;
  for (bills.goTop(); !bills.eof(); bills.skip()) {
    // Asked before the filter, so done also counts the rows passed over and starts at 0. An empty
    // callback never stops the run.
    if (progress && !progress(done, total)) {
      result.stopped = true;
      break;
    }
    ++done;
    if (!isRemindedVirtBill(bills) || !buckets.isTicked(bills.text(u"BCMS06"))) continue;
    // A member without a usable mobile number (or without a row) is passed over.
    if (!members.seek(xPadRight(fieldText(bills, u"BCMS01"), 10)) || fieldText(members, u"SLCMS53").trimmed().size() <= 9) continue;
    fillNotice(notices, bills, members, month);
    const TTransComm::Notice sent = notices.SendNotice(true, QStringLiteral("13"), QStringLiteral("2"));
    // Refused ends the whole run, while another result short of Sent skips just this bill; neither
    // is logged or counted.
    if (sent == TTransComm::Notice::Refused) {
      result.stopped = true;
      break;
    }
    if (sent != TTransComm::Notice::Sent) continue;
    notices.LogSend(QStringLiteral("13"), QStringLiteral("2"));
    ++result.sent;
  }
  return result;
}
