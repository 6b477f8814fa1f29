#include "cms/billing/cards/card_lost_charges.h"

#include "cms/billing/cards/card_answers.h"
#include "cms/billing/cards/card_charge_run.h"
#include "cms/billing/cards/card_comm.h"
#include "cms/billing/cards/card_requests.h"
#include "cms/billing/field_values.h"
#include "cms/members/records/bill_states.h"
#include "cms/members/records/cms_codes.h"
#include "foundation/journal/document_marks.h"
#include "foundation/journal/folder_identity.h"
#include "foundation/journal/request_journal.h"
#include "foundation/tables/period_tables.h"
#include "foundation/tables/table_openers.h"
#include "platform/dbf/table.h"

#include <QDate>
#include <QLocale>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

using namespace Qt::StringLiterals;
using Held = OrphanAnswer::Held;

OrphanAnswer unknown(const QString& why) { return {Held::Unknown, why}; }

// What the journal and the books hold of the card charges: the last day
// any of them went out on, the first day one of the bill's month went out
// on, and per day the highest sequence and those a booking holds (a charge
// made, refused or cancelled: never the lost one, which no book holds).
struct CardTraces {
  struct Day {
    int last = 0;
    QSet<int> booked;
  };
  QString lastDay;
  QString firstOfMonth;
  // The days a card run wrote the journal's rows on, the journal holding
  // the whole day (begun on an earlier one): every sequence handed out that
  // day has its row, and the day's highest is known. Never a day only a
  // settle by hand names (its row is written later, under a key a person
  // typed), nor the journal's first (it may have been begun anew that day,
  // after the loss).
  QSet<QString> covered;
  QHash<QString, Day> days;

  void add(const QString& date, const QString& sequence, bool bookedHere, bool ofTheMonth) {
    if (!QDate::fromString(date, u"yyyy.MM.dd"_s).isValid()) return;
    lastDay = std::max(lastDay, date);
    if (ofTheMonth && (firstOfMonth.isEmpty() || date < firstOfMonth)) firstOfMonth = date;
    Day& day = days[date];
    day.last = std::max(day.last, sequence.toInt());
    if (bookedHere) day.booked.insert(sequence.toInt());
  }
};

CardTraces cardTraces(const QString& dataFolder, const QString& period) {
  const QString month = period.left(4) + u'.' + period.mid(4, 2);
  CardTraces traces;
  RequestJournal journal(dataFolder, RequestJournal::Check::None);
  const std::optional<JournalEntry> first = journal.at(1);
  const QString begun = first ? first->openedDay() : QString();
  for (const JournalEntry& entry : journal.all(cardServiceName())) {
    const QStringList key = entry.request.key.split(u' ');
    if (entry.openedDay() == key.value(0) && key.value(0) > begun && !entry.note.startsWith(u"수동정리"))
      traces.covered.insert(key.value(0));
    traces.add(key.value(0), key.value(1), false, entry.request.document.startsWith(period + u'|'));
  }
  dbf::Table bills;
  xOpenBillM(dataFolder, bills, true, false, period);
  bills.goTop();
  bills.walk([&] {
    if (fieldText(bills, u"BCMS51") == kCardMethod && !fieldText(bills, u"BCMS22").isEmpty())
      traces.add(fieldText(bills, u"BCMS22"), fieldText(bills, u"BCMS92"), true, true);
    return true;
  });
  dbf::Table history;
  xOpenSLCMSP(dataFolder, history, true, false);
  history.goTop();
  // A cancel's row is dated the day of the cancel: only the charges count.
  history.walk([&] {
    if (fieldText(history, u"SLCMSP51") == kCardMethod && fieldText(history, u"SLCMSP04") == bill_state::kWithdrawn)
      traces.add(fieldText(history, u"SLCMSP03"), fieldText(history, u"SLCMSP08"), true,
                 fieldText(history, u"SLCMSP07") == month);
    return true;
  });
  return traces;
}

// The card bills that carry a mark no journal row stands for: each is a
// charge whose sequence no book holds, beyond the highest a day's books
// show.
int lostCardCharges(const QString& dataFolder) {
  RequestJournal journal(dataFolder, RequestJournal::Check::None);
  QSet<QString> rowMarks;
  for (const JournalEntry& entry : journal.unsettled()) rowMarks.insert(journalRowMark(entry));
  int lost = 0;
  for (const MarkedDocument& marked : markedDocuments(dataFolder))
    if (marked.document.startsWith(u"BILL|") && !rowMarks.contains(marked.mark)) ++lost;
  return std::max(lost, 1);
}

// The first day a charge of the bill of period could have gone out on: the
// first of its month, or an earlier day the journal or the books show one
// of the month's charges on (a month's run started ahead of it).
QString firstChargeDay(const QString& period, const CardTraces& traces) {
  const QString first = QDate(period.left(4).toInt(), period.mid(4, 2).toInt(), 1).toString(u"yyyy.MM.dd"_s);
  return traces.firstOfMonth.isEmpty() ? first : std::min(first, traces.firstOfMonth);
}

QString amountText(qint64 amount) { return QLocale(QLocale::Korean).toString(amount) + u"원"_s; }

// Every identity the folder's card requests went out under (its list,
// folder_identity.h): a charge may have gone under any, whatever this PC is
// set to now. None listed: this PC's.
QStringList cardIdentities(const QString& dataFolder) {
  QStringList identities;
  if (const std::optional<FolderIdentity> folder = readFolderIdentity(dataFolder))
    for (const auto& [service, under] : folder->wentOutUnder)
      if (service == cardServiceName()) identities.append(under);
  return identities.isEmpty() ? QStringList{QString()} : identities;
}

// What one query answered of the lost charge.
struct Asked {
  std::optional<OrphanAnswer> settles;  // Yes, or an Unknown that ends the asking
  bool issued = false;                  // the service took a charge under the key, approved or refused
  QString unclear;                      // what leaves the key unclear
};

// Asks the service what it holds under date and sequence, as under; said
// gets the service's words.
void queryCharge(TCardComm& query, const QString& dataFolder, const QString& date, const QString& sequence,
                 const QString& under, QString& said) {
  query.Init();
  query.goUnder(under, dataFolder);
  query.Date = date;
  query.Sequence = sequence;
  query.QueryApproval(said);
}

Asked askOnce(const QString& dataFolder, const QString& on, int sequence, const QString& under, const QString& member,
              qint64 due) {
  TCardComm query({});
  QString said;
  queryCharge(query, dataFolder, on, cardSequenceText(sequence), under, said);
  const QString key = cardRequestKey(on, cardSequenceText(sequence));
  switch (cardAnswerOutcome(CardRequestKind::Query, query)) {
    case AnswerOutcome::Done: {
      if (query.Reply.memberNo() != member) return {std::nullopt, true, {}};
      const qint64 amount = query.Reply.amount().toLongLong();
      // An approval of the member no book holds, of another amount, may be
      // this charge's all the same (the due changed since): never taken
      // for "none".
      if (amount != due) return {std::nullopt, true, key + u": 이 회원의 다른 금액("_s + amountText(amount) + u") 승인"_s};
      return {OrphanAnswer{Held::Yes, u"카드결제 서비스에 이 청구의 출금(출금일 순번 "_s + key + u", 승인번호 "_s +
                                          query.Reply.approvalNo() + u", "_s + amountText(amount) +
                                          u")이 있어 처리안됨으로 정리하지 않습니다. 처리됨으로 정리하며 출금일 순번에 "_s +
                                          key + u"를 입력하세요."_s},
              true,
              {}};
    }
    case AnswerOutcome::NotDone: return {std::nullopt, cardQueryFoundCharge(query), {}};
    case AnswerOutcome::Unknown:
      if (query.outcome() == TCardComm::Outcome::NotConnected || query.stopAsked())
        return {unknown(u"카드결제 서비스에 조회하지 못했습니다 ("_s + key +
                        (said.isEmpty() ? QString() : u": "_s + said) + u")."_s),
                false,
                {}};
      return {std::nullopt, false, key + u": "_s + cardUnknownWords(query, said)};
  }
  return {};
}

}  // namespace

QString cardIdentityHolding(const QString& dataFolder, const QString& date, const QString& sequence) {
  const QStringList identities = cardIdentities(dataFolder);
  if (identities.size() == 1) return identities.first();
  for (const QString& under : identities) {
    TCardComm query({});
    QString said;
    queryCharge(query, dataFolder, date, sequence, under, said);
    if (cardAnswerOutcome(CardRequestKind::Query, query) == AnswerOutcome::Done) return under;
  }
  return {};
}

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
  const QString period = charge.document.section(u'|', 0, 0);
  const CardTraces traces = cardTraces(dataFolder, period);
  if (traces.lastDay > day)
    return unknown(u"출금 순번 기록(SLCARD.LCK)의 날짜("_s + day + u")가 장부의 마지막 카드 출금일("_s +
                   traces.lastDay + u")보다 앞서 어느 날 보냈는지 알 수 없습니다."_s);
  // Every day from the bill's first run to the last day a number went out
  // (the lock file's: no number goes out without it), under every identity
  // the folder's charges went out under: on each, the sequences up to the
  // highest known or taken at the service (a charge it refused took its
  // number as an approval does), and on until as many in a row as charges
  // may have been lost (each took the next number), and one more for a
  // number handed out to a request stopped before it left, were never
  // taken. A day's highest
  // is known on the lock file's day, and on a day the runs wrote the
  // journal's rows on (every sequence handed out has its row); on any other
  // (the journal begun anew since, or put back older, a day only a settle
  // by hand names, a day's refused charges charged again later under other
  // dates) the service may hold a charge past what was asked.
  const int beyond = lostCardCharges(dataFolder) + 1;
  const QString first = firstChargeDay(period, traces);
  const QStringList identities = cardIdentities(dataFolder);
  QStringList unclear, unbounded;
  int asked = 0;
  for (QDate date = QDate::fromString(first, u"yyyy.MM.dd"_s); date.toString(u"yyyy.MM.dd"_s) <= day;
       date = date.addDays(1)) {
    const QString on = date.toString(u"yyyy.MM.dd"_s);
    const CardTraces::Day known = traces.days.value(on);
    if (on != day && !traces.covered.contains(on)) unbounded.append(on);
    int highest = std::max(on == day ? lock.lastHandedOut(day) : 0, known.last);
    for (int sequence = 1; sequence <= highest + beyond; ++sequence) {
      if (known.booked.contains(sequence)) continue;
      for (const QString& under : identities) {
        const Asked answer = askOnce(dataFolder, on, sequence, under, member, charge.amount);
        ++asked;
        if (answer.settles) return *answer.settles;
        if (answer.issued) highest = std::max(highest, sequence);
        if (!answer.unclear.isEmpty()) unclear.append(answer.unclear);
      }
    }
  }
  if (!unclear.isEmpty())
    return unknown(u"카드결제 서비스의 조회로 알 수 없는 순번이 있습니다 - "_s + unclear.join(u", "_s) + u'.');
  if (asked == 0)
    return unknown(u"출금 순번 기록(SLCARD.LCK)의 날짜("_s + day + u")가 이 청구의 달보다 앞서 어느 날 보냈는지 알 수 없습니다."_s);
  if (!unbounded.isEmpty())
    return unknown(u"카드결제 서비스에 조회한 "_s + QString::number(asked) + u"건에는 이 청구의 승인이 없으나, "_s +
                   unbounded.first() + (unbounded.size() > 1 ? u"부터 "_s + unbounded.last() + u"까지"_s : QString()) +
                   u"는 요청 기록이 없어 그날 보낸 출금 순번을 모두 알 수 없습니다. 서비스에 있을 수 있음."_s);
  return {Held::No, u"카드결제 서비스에 "_s + first + u"부터 "_s + day + u"까지 날마다 출금 순번(장부에 있는 순번 제외) "_s +
                        QString::number(asked) + u"건을 조회하였으나 이 청구의 승인은 없습니다."_s};
}
