#include "cms/billing/cards/card_lost_charges.h"

#include "cms/billing/cards/card_answers.h"
#include "cms/billing/cards/card_charge_run.h"
#include "cms/billing/cards/card_comm.h"
#include "cms/billing/cards/card_requests.h"
#include "cms/billing/field_values.h"
#include "cms/members/records/bill_states.h"
#include "foundation/journal/request_journal.h"
#include "foundation/tables/period_tables.h"
#include "foundation/tables/table_openers.h"
#include "platform/dbf/table.h"

#include <QDate>
#include <QLocale>
#include <QSet>

#include <algorithm>

namespace {

using namespace Qt::StringLiterals;
using Held = OrphanAnswer::Held;

OrphanAnswer unknown(const QString& why) { return {Held::Unknown, why}; }

// What the journal and the books hold of the card charges: the last day
// any of them went out on, and of day the highest sequence and those a
// booking holds (a charge made, refused or cancelled: never the lost one,
// which no book holds).
struct CardTraces {
  QString lastDay;
  int last = 0;
  QSet<int> booked;

  void add(const QString& date, const QString& sequence, const QString& day, bool bookedHere) {
    lastDay = std::max(lastDay, date);
    if (date != day) return;
    last = std::max(last, sequence.toInt());
    if (bookedHere) booked.insert(sequence.toInt());
  }
};

CardTraces cardTraces(const QString& dataFolder, const QString& period, const QString& day) {
  CardTraces traces;
  RequestJournal journal(dataFolder, RequestJournal::Check::None);
  for (const JournalEntry& entry : journal.all(cardServiceName())) {
    const QStringList key = entry.request.key.split(u' ');
    traces.add(key.value(0), key.value(1), day, false);
  }
  dbf::Table bills;
  xOpenBillM(dataFolder, bills, true, false, period);
  bills.goTop();
  bills.walk([&] {
    if (fieldText(bills, u"BCMS51") == u"3" && !fieldText(bills, u"BCMS22").isEmpty())
      traces.add(fieldText(bills, u"BCMS22"), fieldText(bills, u"BCMS92"), day, true);
    return true;
  });
  dbf::Table history;
  xOpenSLCMSP(dataFolder, history, true, false);
  history.goTop();
  // A cancel's row is dated the day of the cancel: only the charges count.
  history.walk([&] {
    if (fieldText(history, u"SLCMSP51") == u"3" && fieldText(history, u"SLCMSP04") == bill_state::kWithdrawn)
      traces.add(fieldText(history, u"SLCMSP03"), fieldText(history, u"SLCMSP08"), day, true);
    return true;
  });
  return traces;
}

QString amountText(qint64 amount) { return QLocale(QLocale::Korean).toString(amount) + u"원"_s; }

}  // namespace

OrphanAnswer askLostCardCharge(const QString& dataFolder, const JournalRequest& charge) {
  dbf::Table bills;
  if (!seekCardBill(dataFolder, charge.document, bills)) return unknown(u"청구 자료를 찾을 수 없습니다."_s);
  // The member number the charge carried tells its approval from another's.
  const QString member = fieldText(bills, u"BCMS91");
  if (member.isEmpty())
    return unknown(u"청구에 카드 회원번호가 없어 서비스의 승인이 이 청구의 것인지 알 수 없습니다."_s);
  CardRunLock lock(dataFolder);
  if (!lock.isHeld()) return unknown(u"다른 PC에서 카드 출금을 하고 있어 서비스에 물어보지 못합니다."_s);
  const QString day = lock.lastDay();
  if (!QDate::fromString(day, u"yyyy.MM.dd"_s).isValid())
    return unknown(u"출금 순번 기록(SLCARD.LCK)에 날짜가 없어 어느 날 어느 순번으로 보냈는지 알 수 없습니다."_s);
  const CardTraces traces = cardTraces(dataFolder, charge.document.section(u'|', 0, 0), day);
  if (traces.lastDay > day)
    return unknown(u"출금 순번 기록(SLCARD.LCK)의 날짜("_s + day + u")가 장부의 마지막 카드 출금일("_s +
                   traces.lastDay + u")보다 앞서 어느 날 보냈는지 알 수 없습니다."_s);
  const int last = std::max(lock.lastHandedOut(day), traces.last);
  QStringList unclear;
  int asked = 0;
  for (int sequence = 1; sequence <= last; ++sequence) {
    if (traces.booked.contains(sequence)) continue;
    TCardComm query({});
    query.Init();
    query.Date = day;
    query.Sequence = cardSequenceText(sequence);
    QString said;
    query.QueryApproval(said);
    ++asked;
    const QString key = cardRequestKey(day, cardSequenceText(sequence));
    switch (cardAnswerOutcome(CardRequestKind::Query, query)) {
      case AnswerOutcome::Done: {
        if (query.Reply.memberNo() != member) break;
        const qint64 amount = query.Reply.amount().toLongLong();
        if (amount != charge.amount) {
          unclear.append(key + u": 이 회원의 다른 금액("_s + amountText(amount) + u") 승인"_s);
          break;
        }
        return {Held::Yes, u"카드결제 서비스에 이 청구의 출금(출금일 순번 "_s + key + u", 승인번호 "_s +
                               query.Reply.approvalNo() + u", "_s + amountText(amount) +
                               u")이 있어 처리안됨으로 정리하지 않습니다. 처리됨으로 정리하며 출금일 순번에 "_s + key +
                               u"를 입력하세요."_s};
      }
      case AnswerOutcome::NotDone: break;
      case AnswerOutcome::Unknown:
        if (query.outcome() == TCardComm::Outcome::NotConnected || query.stopAsked())
          return unknown(u"카드결제 서비스에 조회하지 못했습니다 ("_s + key + u")."_s);
        unclear.append(key + u": "_s + (said.isEmpty() ? u"조회 응답 없음"_s : said));
        break;
    }
  }
  if (!unclear.isEmpty())
    return unknown(u"카드결제 서비스의 조회로 알 수 없는 순번이 있습니다 - "_s + unclear.join(u", "_s) + u'.');
  if (asked == 0)
    return unknown(day + u"에 보낸 출금 중 장부에 없는 순번이 없어 어느 순번으로 보냈는지 알 수 없습니다."_s);
  return {Held::No, u"카드결제 서비스에 "_s + day + u"의 출금 순번 "_s + cardSequenceText(1) + u'~' +
                        cardSequenceText(last) + u"(장부에 있는 순번 제외) "_s + QString::number(asked) +
                        u"건을 조회하였으나 이 청구의 승인은 없습니다."_s};
}
