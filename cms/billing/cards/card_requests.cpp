#include "cms/billing/cards/card_requests.h"


#include "cms/billing/cards/card_answers.h"
#include "cms/billing/cards/card_comm.h"
#include "cms/billing/field_values.h"
#include "cms/members/link/bank_link_settings.h"
#include "cms/members/records/bill_states.h"
#include "cms/members/records/cms_codes.h"
#include "cms/members/records/collection_booking.h"
#include "foundation/journal/booking_rows.h"
#include "foundation/journal/document_marks.h"
#include "foundation/journal/journal_contradictions.h"
#include "foundation/journal/request_journal.h"
#include "foundation/journal/same_service.h"
#include "foundation/journal/sent_under.h"
#include "foundation/routines/date_routines.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/period_tables.h"
#include "foundation/tables/table_openers.h"
#include "platform/fs/path_case.h"
#include "platform/text/cp949.h"

#include <QFileInfo>
#include <QMap>

#include <optional>

namespace {

using namespace Qt::StringLiterals;

const QString kDoneWord = u"승인"_s;
const QString kNotDoneWord = u"거절"_s;
const QString kCancelledWord = u"취소"_s;
const QString kCancelledBillMemo = u"승인취소"_s;
// The bill states a cancel leaves the bill of the month before in.
const QStringList kCardCancelKeptStates = {bill_state::kReceived, bill_state::kCollected, bill_state::kWithdrawn,
                                           bill_state::kStopped};

bool isCharge(const JournalEntry& entry) { return entry.request.kind == QStringView(kCardChargeKind); }

QString cardMonthOf(const QString& period) { return period.left(4) + u'.' + period.mid(4, 2); }
QString cardCustomerKey(const QString& customerNo) { return xPadLeft(customerNo.trimmed(), 10); }

// The parts of a card row: its bill and its key.
struct CardRow {
  QString document;
  QString period, payerNo;                 // of the document
  QString date, sequence, approvalNo;      // of the key; date "YYYY.MM.DD"

  explicit CardRow(const JournalEntry& entry) : document(entry.request.document) {
    const QStringList parts = document.split(u'|');
    const QStringList key = entry.request.key.split(u' ');
    period = parts.value(0);
    payerNo = parts.value(1);
    date = key.value(0);
    sequence = key.value(1);
    approvalNo = key.value(2);
  }
  QString month() const { return cardMonthOf(period); }
};

// Goes to the bill of row in bills (opened here); false when it is gone.
bool seekCardBill(const QString& dataFolder, const CardRow& row, dbf::Table& bills) {
  return ::seekCardBill(dataFolder, row.document, bills);
}

bool seekCardMember(const QString& dataFolder, const QString& customerNo, dbf::Table& members) {
  xOpenSLCMS(dataFolder, members, true, false);
  members.setOrder(members.orderOf(u"SLCMS01"));
  return members.seek(cardCustomerKey(customerNo));
}

// What the bills say against the journal's card charges: a charged bill
// (state "11") holds the date and sequence its charge went out under, and
// this folder's journal holds that charge made. A closed row under them
// saying it was not made, with none saying it was, is another journal's:
// a live copy of the folder charged the day under the same sequences.
// Only rows after row after are held against the bills.
QStringList billsAgainstCardCharges(const QString& dataFolder, RequestJournal& journal, qint64 after) {
  // A row closed without an answer never went out.
  const auto charge = [](const JournalEntry& entry) {
    return isCharge(entry) && entry.isSettled() && !entry.answer.isEmpty();
  };
  const auto keyOf = [](const JournalEntry& entry) {
    const CardRow row(entry);
    return row.date + u' ' + row.sequence;
  };
  // document -> "date sequence"; by document, so each month's bills are
  // opened once. Only the rows after are read, and the rows of their
  // documents.
  QMap<QString, QSet<QString>> notMade;
  for (const JournalEntry& entry : journal.since(cardServiceName(), after))
    if (charge(entry) && !cardAnswerKept(entry).done) notMade[entry.request.document].insert(keyOf(entry));
  QHash<QString, QSet<QString>> made;
  for (auto it = notMade.cbegin(); it != notMade.cend(); ++it)
    for (const JournalEntry& entry : journal.rowsOf(cardServiceName(), it.key()))
      if (charge(entry) && cardAnswerKept(entry).done) made[it.key()].insert(keyOf(entry));
  QStringList against;
  dbf::Table bills;
  QString month;  // whose bills are open
  for (auto it = notMade.cbegin(); it != notMade.cend(); ++it) {
    const QString period = cardBillPeriod(it.key());
    // A month whose bills are gone holds nothing to say against a row.
    if (period.size() != 6 || !QFileInfo::exists(fs::resolveCase(dataFolder + u"/BILL/M"_s + period + u".DBF"_s)))
      continue;
    if (period != month) {
      xOpenBillM(dataFolder, bills, true, false, period);
      bills.setOrder(bills.orderOf(u"BCMS02"));
      month = period;
    }
    if (!seekCardBillIn(bills, it.key()) || fieldText(bills, u"BCMS21") != bill_state::kWithdrawn) continue;
    const QString held = fieldText(bills, u"BCMS22") + u' ' + fieldText(bills, u"BCMS92");
    if (it.value().contains(held) && !made.value(it.key()).contains(held))
      against.append(documentLabel(it.key()) + u": 문서는 "_s + held + u"에 출금되었으나 요청 기록에는 그 출금이 "
                                                                u"되지 않은 것으로 있음"_s);
  }
  against.sort();
  return against;
}

// Wherever the card runs are linked in, the journal's check holds their
// rows against the bills: in every run, on the request screen, in a vouch.
[[maybe_unused]] const bool kBillsHeldAgainstJournal =
    (registerDocumentContradictions(cardServiceName(), billsAgainstCardCharges), true);

template <typename Change>
void changeCardRow(dbf::Table& table, Change change) {
  table.lockRecord();
  change();
  table.commit();
  table.unlockRecord();
}

// The bill's place of a charge: its state, date, sequence and what went
// out, as the answer says.
BookingPlace chargeBillPlace(const QString& dataFolder, const CardRow& row, const CardAnswer& answer,
                             const QString& under) {
  const QString state = answer.done ? bill_state::kWithdrawn : bill_state::kFailed;
  // A charge made keeps with its bill what it went out under (its code in
  // the bill's error words, which a charged bill keeps empty): its query
  // and cancel go under it.
  const QString kept = answer.done && !under.isEmpty() ? u' ' + keepSentUnder(dataFolder, cardServiceName(), under) : QString();
  return {u"bill"_s,
          [=] {
            dbf::Table bills;
            return !seekCardBill(dataFolder, row, bills) ||
                   (fieldText(bills, u"BCMS21") == state && fieldText(bills, u"BCMS22") == row.date &&
                    fieldText(bills, u"BCMS92") == row.sequence);
          },
          [=] {
            dbf::Table bills;
            seekCardBill(dataFolder, row, bills);
            changeCardRow(bills, [&] {
              bills.setText(u"BCMS21", state);
              bills.setText(u"BCMS22", row.date);
              bills.setText(u"BCMS92", row.sequence);
              bills.setText(u"BCMS78", u"");
              bills.setText(u"BCMS79", answer.done ? kept : cp949::cutToWidth(answer.reason, 20));
              if (answer.done) bills.setNumber(u"BCMS98", double(answer.amount));
            });
          }};
}

// The history row of a charge or of a cancel: found by payer, date and
// discriminator (tag SLCMSP02) with its state.
bool historyHolds(const QString& dataFolder, const CollectionBooking& booking) {
  dbf::Table history;
  xOpenSLCMSP(dataFolder, history, true, false);
  history.setOrder(history.orderOf(u"SLCMSP02"));
  bool found = false;
  const QString key = xPadRight(booking.payerNo, 11) + xPadRight(booking.date, 10) + booking.discriminator;
  if (history.seek(key))
    history.walk([&] {
      if (fieldText(history, u"SLCMSP02") != booking.payerNo || fieldText(history, u"SLCMSP03") != booking.date)
        return false;
      found = fieldText(history, u"SLCMSP08") == booking.discriminator &&
              fieldText(history, u"SLCMSP04") == booking.state && fieldText(history, u"SLCMSP51") == kCardMethod;
      return !found;
    });
  return found;
}

BookingPlace historyPlace(const QString& dataFolder, const CollectionBooking& booking, const QString& cardNo,
                          const QString& holder, const QString& uniqueId) {
  return {u"history"_s, [=] { return historyHolds(dataFolder, booking); },
          [=] {
            dbf::Table history;
            xOpenSLCMSP(dataFolder, history, true, false);
            appendBookingRow(history, u"SLCMSP08");
            history.setText(u"SLCMSP11", u"");
            history.setText(u"SLCMSP12", cardNo);
            history.setText(u"SLCMSP13", holder);
            history.setText(u"SLCMSP91", uniqueId);
            writeHistoryRow(history, booking);
          }};
}

// The member's total paid changed by amount, with its last result; the
// trace of the booking goes into SLCMS79 with the total.
BookingPlace memberPlace(RequestJournal& journal, JournalEntry& entry, const QString& dataFolder,
                         const QString& customerNo, qint64 amount, const QString& state, const QString& date) {
  const auto totalOf = [](const dbf::Table& members) {
    return RunningTotal{qint64(members.number(u"SLCMS16")), traceIn(members.text(u"SLCMS79"))};
  };
  const auto read = [=]() -> std::optional<RunningTotal> {
    dbf::Table members;
    if (!seekCardMember(dataFolder, customerNo, members)) return std::nullopt;
    return totalOf(members);
  };
  const auto change = [=](const RequestJournal::TotalChange& next) {
    dbf::Table members;
    if (!seekCardMember(dataFolder, customerNo, members)) return;
    changeCardRow(members, [&] {
      // Read again under the row's lock: a booking on another PC in between
      // is added to, never written over.
      const RunningTotal total = next(totalOf(members));
      members.setNumber(u"SLCMS16", double(total.total));
      members.setText(u"SLCMS24", state);
      members.setText(u"SLCMS25", date);
      if (state == bill_state::kWithdrawn) setTextKeepingMark(members, u"SLCMS79", QString());
      setTraceKeepingText(members, u"SLCMS79", total.trace);
    });
  };
  return journal.addition(entry, u"member"_s, amount, read, change);
}

QList<BookingPlace> chargePlaces(RequestJournal& journal, JournalEntry& entry, const QString& dataFolder) {
  const CardRow row(entry);
  const CardAnswer answer = cardAnswerKept(entry);
  if (!answer.done) return {chargeBillPlace(dataFolder, row, answer, entry.request.under)};
  dbf::Table bills;
  if (!seekCardBill(dataFolder, row, bills)) return {};
  const QString customerNo = fieldText(bills, u"BCMS01");
  CollectionBooking booking;
  booking.customerNo = cardCustomerKey(customerNo);
  booking.payerNo = row.payerNo;
  booking.date = row.date;
  booking.state = bill_state::kWithdrawn;
  booking.amount = answer.amount;
  booking.month = row.month();
  booking.discriminator = row.sequence;
  booking.method = kCardMethod;
  return {historyPlace(dataFolder, booking, answer.cardNo, answer.holder, fieldText(bills, u"BCMS91")),
          memberPlace(journal, entry, dataFolder, customerNo, answer.amount,
                      bill_state::kWithdrawn, row.date),
          chargeBillPlace(dataFolder, row, answer, entry.request.under)};
}

QList<BookingPlace> cancelPlaces(RequestJournal& journal, JournalEntry& entry, const QString& dataFolder) {
  const CardRow row(entry);
  const CardAnswer answer = cardAnswerKept(entry);
  dbf::Table bills;
  if (!answer.done || !seekCardBill(dataFolder, row, bills)) return {};
  const QString customerNo = fieldText(bills, u"BCMS01");
  const QString day = entry.openedDay();
  const bool carriedArrears = bills.number(u"BCMS13") > 0;
  const QString previousPeriod = QString(xPrevMonth(row.month())).remove(u'.');
  const auto seekPrevious = [=](dbf::Table& previous) {
    xOpenBillM(dataFolder, previous, true, false, previousPeriod);
    previous.setOrder(previous.orderOf(u"BCMS01"));
    return carriedArrears && previous.seek(cardCustomerKey(customerNo)) &&
           !kCardCancelKeptStates.contains(fieldText(previous, u"BCMS21"));
  };
  // Listed only when the bill of the month before is to change (or has).
  const BookingPlace previous{u"previous"_s,
                              [=] {
                                dbf::Table bills;
                                return !seekPrevious(bills) || fieldText(bills, u"BCMS21") == bill_state::kFailed;
                              },
                              [=] {
                                dbf::Table bills;
                                if (seekPrevious(bills))
                                  changeCardRow(bills, [&] { bills.setText(u"BCMS21", bill_state::kFailed); });
                              }};
  CollectionBooking booking;
  booking.customerNo = cardCustomerKey(customerNo);
  booking.payerNo = row.payerNo;
  booking.date = day;
  booking.state = bill_state::kStopped;
  booking.amount = -answer.amount;
  booking.month = row.month();
  // The cancel's row is known by the charge it takes back: a second cancel
  // of the bill on one day, of another charge, has a row of its own.
  booking.discriminator = row.sequence;
  booking.method = kCardMethod;
  const BookingPlace bill{u"bill"_s,
                          [=] {
                            dbf::Table bills;
                            return !seekCardBill(dataFolder, row, bills) ||
                                   (fieldText(bills, u"BCMS21") == bill_state::kFailed &&
                                    fieldText(bills, u"BCMS78") == kCancelledBillMemo);
                          },
                          [=] {
                            dbf::Table bills;
                            seekCardBill(dataFolder, row, bills);
                            changeCardRow(bills, [&] {
                              bills.setText(u"BCMS21", bill_state::kFailed);
                              bills.setText(u"BCMS22", u"");
                              bills.setText(u"BCMS78", kCancelledBillMemo);
                              bills.setNumber(u"BCMS98", 0);
                              bills.setText(u"BCMS20", u"1");
                            });
                          }};
  QList<BookingPlace> places;
  dbf::Table previousBills;
  if (seekPrevious(previousBills)) places.append(previous);
  return places + QList<BookingPlace>{memberPlace(journal, entry, dataFolder, customerNo, -answer.amount,
                                                  bill_state::kStopped, day),
                                      historyPlace(dataFolder, booking, answer.cardNo, answer.holder,
                                                   fieldText(bills, u"BCMS91")),
                                      bill};
}

}  // namespace

QString cardHostSetting() { return u"이 PC의 LOG/SLUSER.INI [NH] CardHost"_s; }

void sendCardsUnderThisPc(RequestJournal& journal) {
  keepRequestHost(journal.dataFolder(), cardServiceName(), bankLinkEndpoint(BankService::Card).host);
  journal.sendUnder(cardServiceName(), cardRequestIdentity());
}

QString cardRequestIdentity() {
  return requestIdentity({{u"U"_s, bankLinkLogin().userId}, {u"H"_s, hostPart(bankLinkEndpoint(BankService::Card).host)}});
}

QString cardBillIdentity(const QString& dataFolder, const QString& document) {
  dbf::Table bills;
  if (seekCardBill(dataFolder, document, bills))
    if (const std::optional<QString> kept =
            documentSentUnder(dataFolder, cardServiceName(), underIn(fieldText(bills, u"BCMS79")), document))
      return *kept;
  RequestJournal journal(dataFolder, RequestJournal::Check::None);
  const std::optional<JournalEntry> charged =
      journal.last(cardServiceName(), document, {QString::fromUtf16(kCardChargeKind)});
  return charged && cardAnswerKept(*charged).done ? charged->request.under : QString();
}

QString cardBillName(const QString& document) { return documentLabel(document); }

QString cardRequestKey(const QString& date, const QString& sequence, const QString& approvalNo) {
  QString key = date + u' ' + sequence;
  if (!approvalNo.isEmpty()) key += u' ' + approvalNo;
  return key;
}

QString keepCardAnswer(const CardAnswer& answer) {
  if (!answer.done) return kNotDoneWord + u'|' + answer.reason;
  return QStringList{kDoneWord, QString::number(answer.amount), answer.cardNo, answer.holder}.join(u'|');
}

CardAnswer cardAnswerKept(const JournalEntry& entry) {
  const QStringList parts = entry.answer.split(u'|');
  CardAnswer answer;
  answer.done = parts.value(0) == kDoneWord;
  if (!answer.done) {
    answer.reason = parts.mid(1).join(u'|');
    return answer;
  }
  answer.amount = parts.value(1).toLongLong();
  answer.cardNo = parts.value(2);
  answer.holder = parts.value(3);
  return answer;
}

QList<BookingPlace> cardBookingPlaces(RequestJournal& journal, JournalEntry& entry) {
  return isCharge(entry) ? chargePlaces(journal, entry, journal.dataFolder())
                         : cancelPlaces(journal, entry, journal.dataFolder());
}

int lastCardSequenceInJournal(RequestJournal& journal, const QString& date) {
  int last = 0;
  // The keys alone: "date sequence [approval]".
  for (const QString& key : journal.keys(cardServiceName()))
    if (key.section(u' ', 0, 0) == date) last = qMax(last, key.section(u' ', 1, 1).toInt());
  return last;
}

CardRequestSettler::CardRequestSettler(const QString& dataFolder, BankLinkNotifier notifier, RequestJournal& journal)
    : m_dataFolder(dataFolder), m_notifier(std::move(notifier)), m_journal(journal) {}

bool CardRequestSettler::belongsToBill(const JournalEntry& entry, const CardReply& reply) const {
  dbf::Table bills;
  if (!seekCardBill(m_dataFolder, CardRow(entry), bills)) return true;
  const QString member = fieldText(bills, u"BCMS91");
  return member.isEmpty() || reply.memberNo().isEmpty() || reply.memberNo() == member;
}

bool CardRequestSettler::ask(JournalEntry& entry, Result& result) {
  const CardRow row(entry);
  TCardComm query(m_notifier);
  query.Init();
  query.goUnder(entry.request.under, m_dataFolder);
  query.Date = row.date;
  query.Sequence = row.sequence;
  QString said;
  query.QueryApproval(said);
  result.stopAsked = result.stopAsked || query.stopAsked();
  result.noChannel = result.noChannel || query.outcome() == TCardComm::Outcome::NotConnected;
  const AnswerOutcome held = cardAnswerOutcome(CardRequestKind::Query, query);
  if (held == AnswerOutcome::Unknown) {
    m_journal.leaveOpen(entry, (isCharge(entry) ? u"출금 결과 확인 필요: 조회 "_s : u"취소 결과 확인 필요: 조회 "_s) +
                                   cardUnknownWords(query, said));
    return false;
  }
  // The approval held under the key is another member's (the key went out
  // twice): it is never booked on this bill; the office settles it.
  if (held == AnswerOutcome::Done && !belongsToBill(entry, query.Reply))
    result.notTheRows = u"같은 순번에 다른 회원("_s + query.Reply.memberNo() + u")의 승인"_s;
  else if (held == AnswerOutcome::Done && isCharge(entry) && query.Reply.amount().toLongLong() != entry.request.amount)
    result.notTheRows = u"같은 순번에 다른 금액("_s + query.Reply.amount() + u"원)의 승인"_s;
  if (!result.notTheRows.isEmpty()) {
    m_journal.leaveOpen(entry, u"출금 결과 확인 필요: "_s + result.notTheRows);
    return false;
  }
  CardAnswer answer;
  // A charge was made when the service holds its approval; a cancel when
  // it no longer does.
  answer.done = (held == AnswerOutcome::Done) == isCharge(entry);
  if (answer.done) {
    answer.amount = isCharge(entry) ? query.Reply.amount().toLongLong() : entry.request.amount;
    answer.cardNo = isCharge(entry) ? maskedCardNo(query.Reply.cardNo()) : QString();
    answer.holder = isCharge(entry) ? query.Reply.holder() : QString();
  } else if (!isCharge(entry)) {
    answer.reason = u"승인 유지"_s;
  } else {
    answer.reason = cardQueryFoundCharge(query) ? query.Reply.result() : u"승인내역없음"_s;
  }
  if (answer.done && !isCharge(entry)) {
    // The cancel's history shows the card of the charge, as its member has it.
    dbf::Table bills, members;
    if (seekCardBill(m_dataFolder, row, bills) && seekCardMember(m_dataFolder, fieldText(bills, u"BCMS01"), members)) {
      answer.cardNo = maskedCardNo(fieldText(members, u"SLCMS73").remove(u'-'));
      answer.holder = fieldText(members, u"SLCMS72");
    }
  }
  m_journal.answer(entry, keepCardAnswer(answer));
  return true;
}

void CardRequestSettler::book(JournalEntry& entry) {
  const CardAnswer answer = cardAnswerKept(entry);
  QString outcome = isCharge(entry) ? (answer.done ? u"출금 성공"_s : u"출금 실패"_s)
                                    : (answer.done ? u"출금취소"_s : u"취소되지 않음"_s);
  m_journal.book(entry, cardBookingPlaces(m_journal, entry), outcome);
}

void CardRequestSettler::bookAgain(JournalEntry& entry) {
  m_journal.bookAgain(entry, cardBookingPlaces(m_journal, entry));
}

QString CardRequestSettler::sequenceOf(const JournalEntry& entry) { return CardRow(entry).sequence; }

CardRequestSettler::Result CardRequestSettler::settle(const QString& document) {
  Result result;
  for (const JournalEntry& listed : m_journal.unsettled(cardServiceName())) {
    if (!document.isEmpty() && listed.request.document != document) continue;
    if (result.noChannel || result.stopAsked) return result;
    const QString name = cardBillName(listed.request.document);
    DocumentLock lock(m_dataFolder, cardServiceName(), listed.request.document);
    if (!lock.isHeld()) {
      result.lines.append(name + u": "_s + heldElsewhereNote());
      ++result.heldElsewhere;
      result.leftOpen.insert(listed.request.document);
      continue;
    }
    // Another run may have settled it between the listing and the lock.
    std::optional<JournalEntry> entry = m_journal.last(listed.request.service, listed.request.document);
    if (!entry || entry->row != listed.row || entry->isSettled()) continue;
    const CardRow row(*entry);
    const QString what = isCharge(*entry) ? u"출금("_s + row.sequence + u')' : u"출금취소("_s + row.sequence + u')';
    if (entry->state == RequestState::Apart) {
      result.lines.append(name + u": 따로 둔 "_s + what + u" 요청 ("_s + entry->readableNote() + u')');
      ++result.open;
      result.leftOpen.insert(listed.request.document);
      continue;
    }
    if (entry->state == RequestState::Opened) {
      m_journal.closeUnsent(*entry, u"보내지 않음"_s);
      ++result.settled;
      continue;
    }
    dbf::Table bills;
    if (!seekCardBill(m_dataFolder, row, bills)) {
      m_journal.setApart(*entry, u"청구 자료를 찾을 수 없음"_s);
      result.lines.append(name + u": 이전 "_s + what + u" 요청의 청구 자료를 찾을 수 없어 따로 둠"_s);
      ++result.open;
      result.leftOpen.insert(listed.request.document);
      continue;
    }
    if (entry->state == RequestState::Sending && !ask(*entry, result)) {
      result.lines.append(name + u": 이전 "_s + (isCharge(*entry) ? u"출금"_s : u"출금취소"_s) +
                          u"의 결과를 아직 알 수 없음 - 다음 실행에서 다시 조회"_s);
      ++result.open;
      result.leftOpen.insert(listed.request.document);
      continue;
    }
    book(*entry);
    const CardAnswer answer = cardAnswerKept(*entry);
    ++result.settled;
    if (answer.done) ++(isCharge(*entry) ? result.charged : result.cancelled);
    result.lines.append(name + u": 이전 실행의 "_s + what + u" 확인: "_s + entry->readableNote());
  }
  return result;
}
