/*
 * Connects the day run screen to the card charge run and offers the query and the cancel of a
 * single charge. The values set by the opener are gathered into one CardRunInput, which both the
 * count and the run use, so they look at the same bills. A run takes the data folder's lock first
 * and returns its summary as text; the query and the cancel are static and work from their
 * arguments alone.
 */
#include "cms/billing/cards/card_bill_auto_screen.h"

#include "cms/billing/cards/card_cancel.h"
#include "cms/billing/cards/card_comm.h"
#include "cms/members/link/bank_link_boxes.h"
#include "foundation/journal/same_service_offer.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/widgets/message_boxes.h"

namespace {

using namespace Qt::StringLiterals;

}  // namespace

TFormSLCardBillAuto::TFormSLCardBillAuto(QWidget* parent)
    : DayRunScreen(u" 신용카드 약정일 출금"_s, u" 출금요청[F6]"_s, u"SLCashBillAuto"_s, parent) {}

CardRunInput TFormSLCardBillAuto::input() const {
  return {openerDataFolder(), ChargeDate, LastSequence, Period, Single, PayerNo, Discriminator};
}

// Without a month from the opener there is nothing to count.
DayBuckets TFormSLCardBillAuto::countBuckets() { return Period.isEmpty() ? DayBuckets() : countCardDays(input()); }

QString TFormSLCardBillAuto::runBuckets(const DayBuckets& buckets,
                                        const std::function<bool(qint64, qint64)>& progress) {
  const CardRunInput in = input();
  QString summary;
  runOfferingSameService(in.dataFolder, [&](SameServiceOffer& offer) {
    // Declared before the run, which keeps a pointer to it, so the lock outlives the run and is
    // released when this callback ends.
    CardRunLock lock(in.dataFolder);
    if (!lock.isHeld()) {
      xShowMsg(u"다른 PC에서 신용카드 출금을 하고 있습니다.\n그 출금이 끝난 뒤에 다시 하세요."_s);
      // The summary stays empty when the lock is refused, as no run took place.
      return;
    }
    CardChargeRun run(in, bankLinkBoxes());
    run.Progress = progress;
    const CardRunResult result = run.run(buckets, lock);
    if (cardRunHasNews(result)) offer.show(cardRunReport(result));
    summary = cardRunSummary(result);
  });
  return summary;
}

void TFormSLCardBillAuto::QueryCharge(const QString& date, const QString& sequence) {
  TCardComm query(bankLinkBoxes());
  query.Init();
  query.Date = date;
  query.Sequence = sequence;
  QString error;
  const bool found = query.QueryApproval(error);
  // The text in error is shown on success too; the reply's fields are added only when the approval
  // was found.
  xShowMsg(error + u"\n\n"_s + (found ? cardReplyListing(query.Reply) : QString()));
}

bool TFormSLCardBillAuto::CancelCharge(const QString& month, const QString& customerNo, const QString& payerNo,
                                       const QString& discriminator, const QString& date, const QString& sequence) {
  bool cancelled = false;
  runOfferingSameService(openerDataFolder(), [&](SameServiceOffer& offer) {
    // The cancel reports each outcome through this offer, so the caller needs only the returned
    // flag.
    tSLCardBillCancel cancel(bankLinkBoxes(), [&offer](const QString& text) { offer.show(text); });
    cancel.DataFolder = openerDataFolder();
    cancel.Month = month;
    cancel.CustomerNo = customerNo;
    cancel.PayerNo = payerNo;
    cancel.Discriminator = discriminator;
    cancel.ChargeDate = date;
    cancel.Sequence = sequence;
    cancelled = cancel.CancelBill();
  });
  return cancelled;
}
