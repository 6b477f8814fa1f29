/*
 * Joins the day-run screen to the virtual-account reminder routines: one override counts the
 * month's bills per agreed day, the other sends the SMS for the ticked days. Both work on the
 * opener's data folder and Period, so Period has to be set before the base class calls them.
 */
#include "cms/billing/deposits/virt_bill_auto_screen.h"

#include "cms/billing/deposits/virt_bill_reminders.h"
#include "cms/members/notices/notice_sender.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/widgets/message_boxes.h"

namespace {

using namespace Qt::StringLiterals;

}  // namespace

TFormSLVirtBillAuto::TFormSLVirtBillAuto(QWidget* parent)
    : DayRunScreen(u" 가상계좌 약정일 문자"_s, u"  문자보내기[F6]"_s, u"SLVirtAuto"_s, parent) {}

// Without a month from the opener there is nothing to count.
DayBuckets TFormSLVirtBillAuto::countBuckets() {
  return Period.isEmpty() ? DayBuckets() : countVirtDays(openerDataFolder(), Period);
}

QString TFormSLVirtBillAuto::runBuckets(const DayBuckets& buckets,
                                        const std::function<bool(qint64, qint64)>& progress) {
  // A null hand-over goes in when the opener set no callback. The settings are loaded here because
  // the send routine expects them ready.
  TTransComm notices(Sms ? Sms() : nullptr);
  notices.Confirm = [](const QString& question) { return xAsk(question); };
  notices.LoadSettings();
  const VirtReminderResult result = sendVirtReminders(openerDataFolder(), Period, buckets, notices, progress);
  if (result.sent == 0) xShowMsg(u"전송대상이 없습니다"_s);
  return {};
}
