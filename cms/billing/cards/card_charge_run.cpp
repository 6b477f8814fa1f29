/*
 * Charges a month's card bills on the ticked days, one after the other, and reports what became of
 * them. A run first finds the highest sequence number used that day and settles the requests left
 * open, then walks the bills; chargeBill filters out those that must not be sent and sendCharge
 * sends the others. Each charge is recorded in the journal before it goes out and booked from the
 * journal's answer afterwards. The run lock guards the sequence numbers, a document lock guards
 * the single bill, and the flags for a stop or a lost channel end the walk.
 */
#include "cms/billing/cards/card_charge_run.h"

#include "cms/billing/cards/card_answers.h"
#include "cms/billing/cards/card_comm.h"
#include "cms/billing/field_values.h"
#include "cms/members/records/bill_states.h"
#include "cms/members/records/cms_codes.h"
#include "foundation/journal/request_journal.h"
#include "foundation/routines/reason_groups.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/period_tables.h"
#include "foundation/tables/table_openers.h"
#include "platform/dbf/expression.h"
#include "platform/dbf/file_lock.h"
#include "platform/failure.h"
#include "platform/fs/record_file.h"
#include "platform/text/cp949.h"

#include <QDir>
#include <QLocale>

#include <algorithm>

using namespace Qt::StringLiterals;

// The bill row under the run's cursor and its member.
struct CardChargeRun::Bill {
  // References to the tables and the channel of the run, which must outlive this object; the row
  // meant is whatever row bills stands on.
  dbf::Table& bills;
  dbf::Table& members;
  TCardComm& comm;

  QString customerNo() const { return fieldText(bills, u"BCMS01"); }

  // Fills the charge request of this bill for date and sequence.
  void fill(const QString& date, const QString& sequence) {
    members.setOrder(members.orderOf(u"SLCMS01"));
    const bool memberFound = members.seek(xPadRight(customerNo(), 10));
    // A bill without a member gets empty texts instead of the fields of whatever row the failed
    // seek left current.
    const auto member = [&](QStringView field) { return memberFound ? fieldText(members, field) : QString(); };
    comm.Date = date;
    comm.Sequence = sequence;
    comm.Consent = QStringLiteral("N");
    comm.MemberNo = fieldText(bills, u"BCMS91");
    comm.Holder = member(u"SLCMS72");
    comm.CardNo = member(u"SLCMS73");
    // The expiry is cut by position: "2027.05" gives the year "2027" and the month "05".
    comm.ExpiryYear = member(u"SLCMS74").mid(0, 4);
    comm.ExpiryMonth = member(u"SLCMS74").mid(5, 2);
    comm.BirthNo = member(u"SLCMS75");
    comm.ConsentText.clear();
    comm.Amount = QString::number(due());
    comm.Mobile = member(u"SLCMS53");
    comm.Mail = member(u"SLCMS54");
  }

  // Read from the table at each call, so it follows the row after a reload; a fraction would be
  // cut off.
  qint64 due() const { return qint64(bills.number(u"BCMS96")); }

  // The same key that the cancel builds for the bill, so both find each other's journal rows and
  // compete for the same document lock.
  QString document(const QString& period) const {
    return cardBillDocument(period, fieldText(bills, u"BCMS02"), fieldText(bills, u"BCMS23"));
  }

  // The answer a charge the service made keeps: the amount asked for.
  CardAnswer charged() const {
    CardAnswer answer;
    answer.done = true;
    answer.amount = comm.Amount.trimmed().toLongLong();
    answer.cardNo = maskedCardNo(comm.CardNo);
    answer.holder = comm.Holder;
    return answer;
  }
};

// Without a single member the filter is empty and the whole month is taken. The values are padded
// to 11 and 6 characters, like the key by which a bill is sought.
QString cardBillFilter(const CardRunInput& input) {
  if (!input.single) return {};
  return QStringLiteral("BCMS02 = %1 .and. BCMS23 = %2")
      .arg(dbf::quoteLiteral(xPadRight(input.payerNo.trimmed(), 11)),
           dbf::quoteLiteral(xPadRight(input.discriminator.trimmed(), 6)));
}

// Pads with zeros to six digits: 42 becomes "000042".
QString cardSequenceText(int sequence) { return QStringLiteral("%1").arg(sequence, 6, 10, QLatin1Char('0')); }

bool isChargeableCardBill(const dbf::Table& bills) { return isOpenBillOf(bills, kCardMethod); }

// Uses the opener, filter and test of the run itself, so the days counted are made up of the bills
// a run would consider.
DayBuckets countCardDays(const CardRunInput& input) {
  dbf::Table bills;
  openBillsByDay(input.dataFolder, input.period, bills, cardBillFilter(input));
  return countDayBuckets(bills, isChargeableCardBill);
}

// Finds the highest sequence the books hold for date, or 0 when there is none, from the month's
// bills and from the payment history, which is not limited to that month.
int lastCardSequence(const QString& dataFolder, const QString& period, const QString& date) {
  int last = 0;
  dbf::Table bills;
  openBillsByDay(dataFolder, period, bills);
  bills.goTop();
  bills.walk([&] {
    if (fieldText(bills, u"BCMS51") == kCardMethod && fieldText(bills, u"BCMS22") == date)
      last = qMax(last, fieldText(bills, u"BCMS92").toInt());
    return true;
  });
  dbf::Table history;
  xOpenSLCMSP(dataFolder, history, true, false);
  history.setOrder(history.orderOf(u"SLCMSP08"));
  // In this order the rows of a date stand together, so the walk starts at the first and ends at
  // the first row of another date.
  if (history.seek(date)) {
    history.walk([&] {
      if (fieldText(history, u"SLCMSP03") != date) return false;
      if (fieldText(history, u"SLCMSP51") == kCardMethod && fieldText(history, u"SLCMSP04") == bill_state::kWithdrawn)
        last = qMax(last, fieldText(history, u"SLCMSP08").toInt());
      return true;
    });
  }
  return last;
}

CardRunLock::CardRunLock(const QString& dataFolder) : m_file(QDir(dataFolder).filePath(QStringLiteral("SLCARD.LCK"))) {
  // Never opened through a link nor taken for a lock another PC holds: a
  // link, a pipe or a folder in its place stops the run naming it. Taken
  // away, the next run finds the day's numbers in the journal and the books.
  if (!fs::isRegularOrMissing(m_file.fileName()))
    throw Failure(Failure::Kind::IoError,
                  m_file.fileName() + u": 카드 출금 순번 기록(SLCARD.LCK)이 일반 파일이 아닙니다 (링크, 파이프 또는 폴더).\r"_s
                                      u"그 자리의 것을 치우면 다음 출금이 그날의 순번을 요청 기록과 장부에서 찾습니다."_s);
  // Opening creates a missing file. The lock covers one byte at the start and is tried without
  // waiting; isHeld tells the caller whether it was obtained.
  m_held = m_file.open(QIODevice::ReadWrite) && dbf::lock::tryLock(m_file.handle(), 0, 1, dbf::lock::Mode::Write);
}

CardRunLock::~CardRunLock() {
  if (m_held) dbf::lock::unlock(m_file.handle(), 0, 1);
}

// The file holds the date and the last number, such as "2024.05.31 000042". Content that does not
// split into exactly two parts, an empty file included, counts as no note.
QStringList CardRunLock::noted() {
  if (!m_file.seek(0)) throw Failure(Failure::Kind::IoError, m_file.fileName() + u": "_s + m_file.errorString());
  const QStringList noted = QString::fromLatin1(m_file.read(64)).split(u' ');
  return noted.size() == 2 ? noted : QStringList();
}

// A note of another day gives 0, so numbering starts again with each date.
int CardRunLock::lastHandedOut(const QString& date) {
  const QStringList day = noted();
  return !day.isEmpty() && day[0] == date ? day[1].trimmed().toInt() : 0;
}

QString CardRunLock::lastDay() { return noted().value(0); }

void CardRunLock::noteHandedOut(const QString& date, int sequence) {
  const QByteArray noted = (date + u' ' + cardSequenceText(sequence)).toLatin1();
  // Cutting the file to the new length removes what a longer earlier note would leave behind. A
  // failure throws, so a number that could not be noted is not used for a charge.
  if (!m_file.seek(0) || m_file.write(noted) != noted.size() || !m_file.resize(noted.size()) || !m_file.flush())
    throw Failure(Failure::Kind::IoError, m_file.fileName() + u": "_s + m_file.errorString());
}

// Unsettled bills are counted with the failures here: 3 failures and 1 unsettled show as 실패(4).
QString cardRunSummary(const CardRunResult& result) {
  const QString counts =
      QStringLiteral("성공(%1),  실패(%2)").arg(result.successes).arg(result.failures + result.unsettled);
  return result.noChannel ? counts + u"  - 카드결제 서비스에 연결할 수 없어 출금을 멈추었습니다"_s : counts;
}

// Plain successes and failures are covered by the summary; only bills settled, left unsettled or
// skipped call for the full report.
bool cardRunHasNews(const CardRunResult& result) { return result.settled || result.unsettled || result.skipped; }

QString cardRunReport(const CardRunResult& result) {
  // A reason given for more bills than these is one line with its count.
  constexpr qsizetype kListedBills = 5;
  QList<std::pair<QString, QString>> billsAndReasons;
  for (const QString& line : result.documents) {
    const qsizetype colon = line.indexOf(u": "_s);
    // Splits "bill: reason" at the first colon and space, so a reason may contain further ones. A
    // line without them becomes a reason with no bill.
    billsAndReasons.append(colon < 0 ? std::pair{QString(), line} : std::pair{line.left(colon), line.mid(colon + 2)});
  }
  QStringList lines{cardRunSummary(result)};
  for (const ReasonGroup& group : groupByReason(billsAndReasons)) {
    // Five bills with one reason get a line each; six become one line with the count and the first
    // five names.
    if (group.subjects.size() > kListedBills) {
      lines.append(group.reason + u" - "_s + QLocale(QLocale::English).toString(group.subjects.size()) + u"건 ("_s +
                   firstOf(group.subjects, kListedBills) + u')');
      continue;
    }
    for (const QString& bill : group.subjects) lines.append(bill.isEmpty() ? group.reason : bill + u": "_s + group.reason);
  }
  return lines.join(u'\n');
}

CardChargeRun::CardChargeRun(CardRunInput input, BankLinkNotifier notifier)
    : m_input(std::move(input)), m_notifier(std::move(notifier)) {}

CardRunResult CardChargeRun::run(const DayBuckets& buckets, CardRunLock& lock) {
  CardRunResult result;
  // The lock, the journal and the settler belong to the caller or to this call, so these pointers
  // are valid only while run is working.
  m_lock = &lock;
  RequestJournal journal(m_input.dataFolder);
  m_journal = &journal;
  // What the journal and the books hold as well as the lock file: a lock
  // file removed or put back never hands a number out twice.
  m_sequence = std::max({m_input.lastSequence.trimmed().toInt(),
                         lastCardSequence(m_input.dataFolder, m_input.period, m_input.chargeDate),
                         lastCardSequenceInJournal(journal, m_input.chargeDate), lock.lastHandedOut(m_input.chargeDate)});
  sendCardsUnderThisPc(journal);
  CardRequestSettler settler(m_input.dataFolder, m_notifier, journal);
  m_settler = &settler;
  // Settled before any new charge, as an open request may already have charged a card. What it
  // finds is added to this run's counts.
  const CardRequestSettler::Result settled = settler.settle();
  m_leftOpen = settled.leftOpen;
  result.documents += settled.lines;
  result.successes += settled.charged;
  result.settled += settled.settled;
  result.unsettled += settled.open;
  result.skipped += settled.heldElsewhere;
  // Without a channel, or after a stop, no bill is walked, but the result still carries what the
  // settling achieved.
  if (settled.noChannel || settled.stopAsked) {
    result.noChannel = settled.noChannel;
    result.stopped = settled.stopAsked;
    return result;
  }
  dbf::Table members;
  xOpenSLCMS(m_input.dataFolder, members, true, false);
  dbf::Table bills;
  openBillsByDay(m_input.dataFolder, m_input.period, bills, cardBillFilter(m_input));
  TCardComm comm(m_notifier);
  comm.Init();
  const qint64 total = bills.recordCount();
  qint64 done = 0;
  for (bills.goTop(); !bills.eof(); bills.skip()) {
    // Checked between bills, so a bill once begun is carried through to its booking or left open
    // in the journal. Progress may be empty; when it returns false the run stops.
    if (m_stopAsked || (Progress && !Progress(done, total))) {
      result.stopped = true;
      break;
    }
    // Counts each row walked, chargeable or not, since the total counts records too.
    ++done;
    if (!isChargeableCardBill(bills) || !buckets.isTicked(bills.text(u"BCMS06"))) continue;
    Bill bill{bills, members, comm};
    chargeBill(bill, result);
    // The remaining bills would meet the same missing channel, so the walk ends instead of failing
    // them one by one.
    if (m_noChannel) {
      result.noChannel = true;
      break;
    }
  }
  return result;
}

// Once set, the flags stay set for the run: a later exchange that goes well does not take back a
// stop or a lost channel.
void CardChargeRun::noteExchange(const TCardComm& comm) {
  m_stopAsked = m_stopAsked || comm.stopAsked();
  m_noChannel = m_noChannel || comm.outcome() == TCardComm::Outcome::NotConnected;
}

void CardChargeRun::chargeBill(Bill& bill, CardRunResult& result) {
  const QString document = bill.document(m_input.period);
  // A bill whose request the run's settling left is named and counted there.
  if (m_leftOpen.contains(document)) return;
  const QString name = cardBillName(document);
  // The run lock keeps out other runs, but a cancel takes only this document lock, so each bill
  // needs it as well.
  DocumentLock lock(m_input.dataFolder, cardServiceName(), document);
  if (!lock.isHeld()) {
    result.documents.append(name + u": "_s + heldElsewhereNote());
    ++result.skipped;
    return;
  }
  // Read under the lock, so it includes what another PC wrote just before.
  std::optional<JournalEntry> last = m_journal->last(cardServiceName(), document);
  // An unsettled request may have charged the card; a second charge could take the money twice, so
  // the bill is only reported.
  if (last && !last->isSettled()) {
    result.documents.append(name + u": 이전 요청("_s + last->request.key + u")이 확정되지 않아 보내지 않음"_s +
                            (last->note.isEmpty() ? QString() : u" - "_s + last->note));
    ++result.unsettled;
    return;
  }
  bill.bills.go(bill.bills.recNo());  // as another run may have left it
  // Tested again on the reloaded row, since the bill may have been paid or changed between the
  // walk's test and the lock.
  if (!isChargeableCardBill(bill.bills)) return;
  if (last && m_journal->trusted(*last) && last->request.kind == QStringView(kCardChargeKind) &&
      cardAnswerKept(*last).done) {
    // The bill was put back to before a charge the service made: it is
    // booked from the journal, never charged again.
    m_settler->bookAgain(*last);
    result.documents.append(name + u": 이전 출금("_s + CardRequestSettler::sequenceOf(*last) +
                            u")이 서비스에 있어 다시 보내지 않고 장부에 다시 반영 (자료를 되돌린 것으로 보임)"_s);
    ++result.settled;
    return;
  }
  // This pair of state and words marks a charge whose outcome was never learned; it must be asked
  // after before a new one is sent.
  if (fieldText(bill.bills, u"BCMS21") == bill_state::kFailed &&
      fieldText(bill.bills, u"BCMS79") == kCardReplyUnknown) {
    settleUnknown(bill, document, result);
    return;
  }
  if (bill.due() < 1) {
    result.documents.append(name + u": 출금액이 0원 이하라 보내지 않음"_s);
    ++result.failures;
    return;
  }
  sendCharge(bill, document, result);
}

void CardChargeRun::sendCharge(Bill& bill, const QString& document, CardRunResult& result) {
  // The number is used up here, even if the charge is then stopped or refused; gaps are harmless,
  // a repeated number is not.
  const QString sequence = cardSequenceText(++m_sequence);
  // Noted before the message leaves, so a run that breaks off after this point does not lead the
  // next one to hand the number out again.
  m_lock->noteHandedOut(m_input.chargeDate, m_sequence);
  bill.fill(m_input.chargeDate, sequence);
  JournalEntry entry = m_journal->open({cardServiceName(), document, QString::fromUtf16(kCardChargeKind),
                                        cardRequestKey(m_input.chargeDate, sequence), bill.due()});
  const QString name = cardBillName(document);
  // If the journal cannot mark the request as going out, nothing is sent, since a lost answer
  // could not be traced later.
  if (!m_journal->sending(entry)) {
    result.documents.append(name + u": "_s + entry.readableNote());
    ++result.unsettled;
    return;
  }
  QString error;
  bill.comm.RequestCharge(error);
  // Taken over before the answer is judged, because the branches below may return early and the
  // walk still has to learn of a stop or a missing channel.
  noteExchange(bill.comm);
  m_journal->reached(entry, "sent");
  switch (cardAnswerOutcome(CardRequestKind::Charge, bill.comm)) {
    case AnswerOutcome::Done:
      m_journal->answer(entry, keepCardAnswer(bill.charged()));
      break;
    case AnswerOutcome::NotDone: {
      // A stop is no failure of the bill: the journal row is closed as unsent and nothing is
      // booked or counted.
      if (bill.comm.outcome() == TCardComm::Outcome::Stopped) {
        m_journal->closeUnsent(entry, u"보내지 않음"_s);
        return;  // nothing went out: the bill stays as it was
      }
      CardAnswer refused;
      // Unlike a stop, a missing connection is booked as a failure, with fixed words as its
      // reason; a refusal keeps the service's own text.
      refused.reason = bill.comm.outcome() == TCardComm::Outcome::NotConnected ? QString::fromUtf16(kCardNoConnection)
                                                                              : error;
      m_journal->answer(entry, keepCardAnswer(refused));
      break;
    }
    case AnswerOutcome::Unknown: {
      // The message may have reached the service, and it may have charged
      // the card: it is asked before anything is written.
      CardRequestSettler::Result asked;
      // When the query gives no answer either, the entry stays open and the books are not touched;
      // the settling at the start of the next run takes it up. Otherwise the entry now holds an
      // answer and is booked like the others.
      if (!m_settler->ask(entry, asked)) {
        noteAsked(asked);
        result.documents.append(name + u": 응답이 없고 조회도 되지 않아 결과를 알 수 없음 - 다음 실행에서 다시 조회"_s);
        ++result.unsettled;
        return;
      }
      noteAsked(asked);
      break;
    }
  }
  m_settler->book(entry);
  // Read from the entry, not from the exchange, because after an unknown answer the truth came
  // from the settler's query.
  const CardAnswer answer = cardAnswerKept(entry);
  if (answer.done) {
    result.documents.append(name + u": 출금 성공 ("_s + sequence + u")"_s);
    ++result.successes;
  } else {
    result.documents.append(name + u": 출금 실패 "_s + answer.reason);
    ++result.failures;
  }
}

// Does for the settler's queries what noteExchange does for a charge, so a stop or a lost channel
// during a query also ends the walk.
void CardChargeRun::noteAsked(const CardRequestSettler::Result& asked) {
  m_stopAsked = m_stopAsked || asked.stopAsked;
  m_noChannel = m_noChannel || asked.noChannel;
}

// A bill an earlier version left failed with an unknown answer, without a
// journal row: its charge is kept in the journal now, under the date and
// sequence the bill holds, and settled by the service's query like any
// other before the bill may be charged anew.
void CardChargeRun::settleUnknown(Bill& bill, const QString& document, CardRunResult& result) {
  const QString date = fieldText(bill.bills, u"BCMS22");
  const QString sequence = fieldText(bill.bills, u"BCMS92");
  // Opened under the old date and sequence, without drawing a new number, as the service can be
  // asked only by what the charge went out under.
  JournalEntry entry = m_journal->open({cardServiceName(), document, QString::fromUtf16(kCardChargeKind),
                                        cardRequestKey(date, sequence), bill.due()});
  const QString name = cardBillName(document);
  if (!m_journal->sending(entry)) {
    result.documents.append(name + u": "_s + entry.readableNote());
    ++result.unsettled;
    return;
  }
  CardRequestSettler::Result asked;
  const bool answered = m_settler->ask(entry, asked);
  noteAsked(asked);
  // Still unknown: the entry stays in the journal, and from now on it is settled with the other
  // open requests.
  if (!answered) {
    result.documents.append(name + u": 이전 출금("_s + sequence + u")의 결과를 아직 알 수 없음"_s);
    ++result.unsettled;
    return;
  }
  m_settler->book(entry);
  if (cardAnswerKept(entry).done) {
    result.documents.append(name + u": 이전 출금("_s + sequence + u") 확인: 출금 성공"_s);
    ++result.successes;
    return;
  }
  // The old charge was not made, but after a stop or without a channel no new one may follow; the
  // bill stays as just booked.
  if (m_stopAsked || m_noChannel) return;
  // Booking may have changed the row, so it is loaded again before the due is read.
  bill.bills.go(bill.bills.recNo());
  if (bill.due() < 1) {
    result.documents.append(name + u": 출금액이 0원 이하라 보내지 않음"_s);
    ++result.failures;
    return;
  }
  // The new charge gets its own number and journal row, so one bill can leave two rows in a single
  // run.
  sendCharge(bill, document, result);
}
