#include "cms/billing/cards/card_charge_run.h"

#include "cms/billing/cards/card_comm.h"
#include "cms/billing/field_values.h"
#include "foundation/journal/request_journal.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/period_tables.h"
#include "foundation/tables/table_openers.h"
#include "platform/dbf/expression.h"
#include "platform/dbf/file_lock.h"
#include "platform/failure.h"
#include "platform/text/cp949.h"

#include <QDir>

#include <algorithm>

namespace {

using namespace Qt::StringLiterals;

QString sequenceText(int sequence) { return QStringLiteral("%1").arg(sequence, 6, 10, QLatin1Char('0')); }

QString monthOf(const QString& period) { return period.left(4) + u'.' + period.mid(4, 2); }

const QString kChargeKind = u"charge"_s;
const QString kApproved = u"승인"_s;

// The key of a charge in the journal: its date and sequence.
QString chargeKey(const QString& date, const QString& sequence) { return date + u' ' + sequence; }

// "P1-000001", as the run's report names a bill.
QString billName(const QString& document) {
  const QStringList parts = document.split(u'|');
  return parts.size() == 3 ? parts[1] + u'-' + parts[2] : document;
}

}  // namespace

// What a query of an earlier charge tells.
enum class CardChargeRun::Charged { Yes, No, Unknown };

// The bill row under the run's cursor and its member.
struct CardChargeRun::Bill {
  dbf::Table& bills;
  dbf::Table& members;
  TCardComm& comm;
  bool memberFound = false;

  QString customerNo() const { return fieldText(bills, u"BCMS01"); }

  // Fills the charge request of this bill for date and sequence.
  void fill(const QString& date, const QString& sequence, const QString& month) {
    members.setOrder(members.orderOf(u"SLCMS01"));
    memberFound = members.seek(xPadRight(customerNo(), 10));
    const auto member = [&](QStringView field) { return memberFound ? fieldText(members, field) : QString(); };
    comm.Date = date;
    comm.Sequence = sequence;
    comm.Consent = QStringLiteral("N");
    comm.MemberNo = fieldText(bills, u"BCMS91");
    comm.Holder = member(u"SLCMS72");
    comm.CardNo = member(u"SLCMS73");
    comm.ExpiryYear = member(u"SLCMS74").mid(0, 4);
    comm.ExpiryMonth = member(u"SLCMS74").mid(5, 2);
    comm.BirthNo = member(u"SLCMS75");
    comm.ConsentText.clear();
    comm.Amount = QString::number(qint64(bills.number(u"BCMS96")));
    comm.Mobile = member(u"SLCMS53");
    comm.Mail = member(u"SLCMS54");
    comm.CustomerNo = customerNo();
    comm.PayerNo = fieldText(bills, u"BCMS02");
    comm.Month = month;
  }

  QString document(const QString& period) const {
    return cardBillDocument(period, fieldText(bills, u"BCMS02"), fieldText(bills, u"BCMS23"));
  }

  // Writes the approved charge into the bill, the member and the history,
  // unless the bill shows it already (a run that stopped after its book).
  void writeCharged(const QString& date, const QString& sequence, const QString& today) {
    if (fieldText(bills, u"BCMS21") == u"11" && fieldText(bills, u"BCMS22") == date &&
        fieldText(bills, u"BCMS92") == sequence)
      return;
    const qint64 due = qint64(bills.number(u"BCMS96"));
    bills.lockRecord();
    bills.setText(u"BCMS21", u"11");
    bills.setText(u"BCMS22", date);
    bills.setText(u"BCMS92", sequence);
    bills.setText(u"BCMS78", u"");
    bills.setText(u"BCMS79", u"");
    bills.setNumber(u"BCMS98", double(due));
    bills.unlockRecord();
    bills.commit();
    comm.LogCharge(members, due);
    // The last result is the day of the run; the state note is cleared.
    members.setOrder(members.orderOf(u"SLCMS01"));
    if (members.seek(xPadRight(customerNo(), 10))) {
      members.lockRecord();
      members.setText(u"SLCMS79", u"");
      members.setText(u"SLCMS25", today);
      members.unlockRecord();
      members.commit();
    }
  }

  void writeFailed(const QString& date, const QString& sequence, const QString& error) {
    bills.lockRecord();
    bills.setText(u"BCMS21", u"15");
    bills.setText(u"BCMS22", date);
    bills.setText(u"BCMS92", sequence);
    bills.setText(u"BCMS78", u"");
    bills.setText(u"BCMS79", cp949::cutToWidth(error, 20));
    bills.unlockRecord();
    bills.commit();
  }
};

QString cardBillFilter(const CardRunInput& input) {
  if (!input.single) return {};
  return QStringLiteral("BCMS02 = %1 .and. BCMS23 = %2")
      .arg(dbf::quoteLiteral(xPadRight(input.payerNo.trimmed(), 11)),
           dbf::quoteLiteral(xPadRight(input.discriminator.trimmed(), 6)));
}

QString cardBillDocument(const QString& period, const QString& payerNo, const QString& discriminator) {
  return period + u'|' + payerNo.trimmed() + u'|' + discriminator.trimmed();
}

bool isChargeableCardBill(const dbf::Table& bills) { return isOpenBillOf(bills, u"3"); }

DayBuckets countCardDays(const CardRunInput& input) {
  dbf::Table bills;
  openBillsByDay(input.dataFolder, input.period, bills, cardBillFilter(input));
  return countDayBuckets(bills, isChargeableCardBill);
}

int lastCardSequence(const QString& dataFolder, const QString& period, const QString& date) {
  int last = 0;
  dbf::Table bills;
  openBillsByDay(dataFolder, period, bills);
  bills.goTop();
  bills.walk([&] {
    if (fieldText(bills, u"BCMS51") == u"3" && fieldText(bills, u"BCMS22") == date)
      last = qMax(last, fieldText(bills, u"BCMS92").toInt());
    return true;
  });
  dbf::Table history;
  xOpenSLCMSP(dataFolder, history, true, false);
  history.setOrder(history.orderOf(u"SLCMSP08"));
  if (history.seek(date)) {
    history.walk([&] {
      if (fieldText(history, u"SLCMSP03") != date) return false;
      if (fieldText(history, u"SLCMSP51") == u"3" && fieldText(history, u"SLCMSP04") == u"11")
        last = qMax(last, fieldText(history, u"SLCMSP08").toInt());
      return true;
    });
  }
  return last;
}

CardRunLock::CardRunLock(const QString& dataFolder) : m_file(QDir(dataFolder).filePath(QStringLiteral("SLCARD.LCK"))) {
  m_held = m_file.open(QIODevice::ReadWrite) && dbf::lock::tryLock(m_file.handle(), 0, 1, dbf::lock::Mode::Write);
}

CardRunLock::~CardRunLock() {
  if (m_held) dbf::lock::unlock(m_file.handle(), 0, 1);
}

int CardRunLock::lastHandedOut(const QString& date) {
  if (!m_file.seek(0)) throw Failure(Failure::Kind::IoError, m_file.fileName() + u": "_s + m_file.errorString());
  const QStringList noted = QString::fromLatin1(m_file.read(64)).split(u' ');
  return noted.size() == 2 && noted[0] == date ? noted[1].trimmed().toInt() : 0;
}

void CardRunLock::noteHandedOut(const QString& date, int sequence) {
  const QByteArray noted = (date + u' ' + sequenceText(sequence)).toLatin1();
  if (!m_file.seek(0) || m_file.write(noted) != noted.size() || !m_file.resize(noted.size()) || !m_file.flush())
    throw Failure(Failure::Kind::IoError, m_file.fileName() + u": "_s + m_file.errorString());
}

QString cardRunSummary(const CardRunResult& result) {
  const QString counts =
      QStringLiteral("성공(%1),  실패(%2)").arg(result.successes).arg(result.failures + result.unsettled);
  return result.noChannel ? counts + u"  - 카드결제 서비스에 연결할 수 없어 출금을 멈추었습니다"_s : counts;
}

bool cardRunHasNews(const CardRunResult& result) { return result.settled || result.unsettled || result.skipped; }

QString cardRunReport(const CardRunResult& result) {
  return (QStringList{cardRunSummary(result)} + result.documents).join(u'\n');
}

CardChargeRun::CardChargeRun(CardRunInput input, BankLinkNotifier notifier)
    : m_input(std::move(input)), m_notifier(std::move(notifier)) {}

CardRunResult CardChargeRun::run(const DayBuckets& buckets, CardRunLock& lock) {
  CardRunResult result;
  m_lock = &lock;
  m_sequence = std::max({m_input.lastSequence.trimmed().toInt(),
                     lastCardSequence(m_input.dataFolder, m_input.period, m_input.chargeDate),
                     lock.lastHandedOut(m_input.chargeDate)});
  dbf::Table members;
  xOpenSLCMS(m_input.dataFolder, members, true, false);
  RequestJournal journal(m_input.dataFolder);
  m_journal = &journal;
  settleOpenCharges(members, result);
  if (m_noChannel || m_stopAsked) {
    result.noChannel = m_noChannel;
    result.stopped = m_stopAsked;
    return result;
  }
  dbf::Table bills;
  openBillsByDay(m_input.dataFolder, m_input.period, bills, cardBillFilter(m_input));
  TCardComm comm(m_notifier);
  comm.Init();
  const qint64 total = bills.recordCount();
  qint64 done = 0;
  for (bills.goTop(); !bills.eof(); bills.skip()) {
    if (m_stopAsked || (Progress && !Progress(done, total))) {
      result.stopped = true;
      break;
    }
    ++done;
    if (!isChargeableCardBill(bills) || !buckets.isTicked(bills.text(u"BCMS06"))) continue;
    Bill bill{bills, members, comm};
    chargeBill(bill, result);
    if (m_noChannel) {
      result.noChannel = true;
      break;
    }
  }
  return result;
}

void CardChargeRun::noteExchange(const TCardComm& comm) {
  m_stopAsked = m_stopAsked || comm.stopAsked();
  m_noChannel = m_noChannel || comm.outcome() == TCardComm::Outcome::NotConnected;
}

CardChargeRun::Charged CardChargeRun::queryCharge(const QString& date, const QString& sequence) {
  TCardComm query(m_notifier);
  query.Init();
  query.Date = date;
  query.Sequence = sequence;
  QString error;
  const bool approved = query.QueryApproval(error);
  noteExchange(query);
  if (approved) return Charged::Yes;
  return query.outcome() == TCardComm::Outcome::Refused ? Charged::No : Charged::Unknown;
}

void CardChargeRun::settleOpenCharges(dbf::Table& members, CardRunResult& result) {
  for (JournalEntry listed : m_journal->unsettled(QString::fromUtf16(kCardService))) {
    if (listed.request.kind != kChargeKind) continue;
    if (m_noChannel || m_stopAsked) return;
    const QString name = billName(listed.request.document);
    DocumentLock lock(m_input.dataFolder, listed.request.service, listed.request.document);
    if (!lock.isHeld()) {
      result.documents.append(name + u": "_s + heldElsewhereNote());
      ++result.skipped;
      continue;
    }
    // Another run may have settled it between the listing and the lock.
    std::optional<JournalEntry> entry = m_journal->last(listed.request.service, listed.request.document);
    if (!entry || entry->isSettled()) continue;
    if (entry->state == RequestState::Apart) {
      result.documents.append(name + u": 따로 둔 출금 요청 ("_s + entry->note + u")"_s);
      ++result.unsettled;
      continue;
    }
    settleCharge(*entry, members, result);
  }
}

// Books what the service holds under the key of a charge an earlier run
// left open: the answer kept in the row, or else the answer of a query.
void CardChargeRun::settleCharge(JournalEntry& entry, dbf::Table& members, CardRunResult& result) {
  const QString name = billName(entry.request.document);
  const QStringList document = entry.request.document.split(u'|');
  const QStringList key = entry.request.key.split(u' ');
  dbf::Table bills;
  bool found = false;
  if (document.size() == 3 && key.size() == 2) {
    xOpenBillM(m_input.dataFolder, bills, true, false, document[0]);
    bills.setOrder(bills.orderOf(u"BCMS02"));
    found = bills.seek(xPadRight(document[1], 11) + xPadRight(document[2], 6));
  }
  if (!found) {
    m_journal->setApart(entry, u"청구 자료를 찾을 수 없음"_s);
    result.documents.append(name + u": 이전 출금 요청의 청구 자료를 찾을 수 없어 따로 둠"_s);
    ++result.unsettled;
    return;
  }
  TCardComm comm(m_notifier);
  comm.Init();
  Bill bill{bills, members, comm};
  const QString& date = key[0];
  const QString& sequence = key[1];
  if (entry.state == RequestState::Sending) {
    switch (queryCharge(date, sequence)) {
      case Charged::Yes:
        m_journal->answer(entry, kApproved);
        break;
      case Charged::No:
        m_journal->answer(entry, u"승인내역없음"_s);
        break;
      case Charged::Unknown:
        m_journal->leaveOpen(entry, QString::fromUtf16(kCardReplyUnknown));
        result.documents.append(name + u": 이전 출금("_s + sequence + u")의 결과를 아직 알 수 없음 - 다음 실행에서 다시 조회"_s);
        ++result.unsettled;
        return;
    }
  }
  if (entry.answer == kApproved) {
    bill.fill(date, sequence, monthOf(document[0]));
    bill.comm.NormalizeCharge();
    bookCharged(bill, entry, result, u"이전 실행의 출금("_s + sequence + u") 확인: 출금 성공"_s);
    return;
  }
  // Not charged: the bill loses the mark of the unknown answer, so this
  // run charges it anew under a new number.
  if (fieldText(bills, u"BCMS79") == kCardReplyUnknown) {
    bills.lockRecord();
    bills.setText(u"BCMS79", u"");
    bills.unlockRecord();
    bills.commit();
  }
  m_journal->close(entry, u"출금되지 않음"_s);
  result.documents.append(name + u": 이전 실행의 출금("_s + sequence + u") 확인: 출금되지 않음"_s);
  ++result.settled;
}

void CardChargeRun::bookCharged(Bill& bill, JournalEntry& entry, CardRunResult& result, const QString& said) {
  const QStringList key = entry.request.key.split(u' ');
  bill.writeCharged(key.value(0), key.value(1), m_input.chargeDate);
  m_journal->reached(entry, "booked");
  m_journal->close(entry, u"출금 성공"_s);
  result.documents.append(billName(entry.request.document) + u": "_s + said);
  ++result.successes;
  if (entry.request.key != m_sendingKey) ++result.settled;
}

void CardChargeRun::chargeBill(Bill& bill, CardRunResult& result) {
  const QString document = bill.document(m_input.period);
  const QString name = billName(document);
  DocumentLock lock(m_input.dataFolder, QString::fromUtf16(kCardService), document);
  if (!lock.isHeld()) {
    result.documents.append(name + u": "_s + heldElsewhereNote());
    ++result.skipped;
    return;
  }
  const std::optional<JournalEntry> last = m_journal->last(QString::fromUtf16(kCardService), document);
  if (last && !last->isSettled()) {
    result.documents.append(name + u": 이전 요청("_s + last->request.key + u")이 확정되지 않아 보내지 않음"_s +
                            (last->note.isEmpty() ? QString() : u" - "_s + last->note));
    ++result.unsettled;
    return;
  }
  if (fieldText(bill.bills, u"BCMS21") == u"15" && fieldText(bill.bills, u"BCMS79") == kCardReplyUnknown) {
    settleUnknown(bill, result);
    return;
  }
  if (bill.bills.number(u"BCMS96") < 1) {
    result.documents.append(name + u": 출금액이 0원 이하라 보내지 않음"_s);
    ++result.failures;
    return;
  }
  sendCharge(bill, document, result);
}

void CardChargeRun::sendCharge(Bill& bill, const QString& document, CardRunResult& result) {
  const QString name = billName(document);
  const QString date = m_input.chargeDate;
  const QString sequence = sequenceText(++m_sequence);
  m_lock->noteHandedOut(date, m_sequence);
  bill.fill(date, sequence, monthOf(m_input.period));
  m_sendingKey = chargeKey(date, sequence);
  JournalEntry entry = m_journal->open({QString::fromUtf16(kCardService), document, kChargeKind, m_sendingKey,
                                        qint64(bill.bills.number(u"BCMS96"))});
  QString error;
  const bool charged = bill.comm.RequestCharge(error);
  noteExchange(bill.comm);
  m_journal->reached(entry, "sent");
  if (charged) {
    m_journal->answer(entry, kApproved);
    bookCharged(bill, entry, result, u"출금 성공 ("_s + sequence + u")"_s);
    return;
  }
  switch (bill.comm.outcome()) {
    case TCardComm::Outcome::Stopped:
      m_journal->close(entry, u"보내지 않음"_s);
      return;  // nothing went out: the bill stays as it was
    case TCardComm::Outcome::NotConnected:
      error = QString::fromUtf16(kCardNoConnection);
      m_journal->close(entry, u"보내지 않음"_s);
      break;
    case TCardComm::Outcome::NotSent:
    case TCardComm::Outcome::NoReply:
      // Part or all of the message may have reached the service, and it
      // may have charged the card: ask it before writing.
      switch (queryCharge(date, sequence)) {
        case Charged::Yes:
          m_journal->answer(entry, kApproved);
          bookCharged(bill, entry, result, u"응답이 없어 조회함: 출금 성공 ("_s + sequence + u")"_s);
          return;
        case Charged::Unknown:
          error = QString::fromUtf16(kCardReplyUnknown);
          m_journal->leaveOpen(entry, error);
          bill.writeFailed(date, sequence, error);
          result.documents.append(name + u": 응답이 없고 조회도 되지 않아 결과를 알 수 없음 ("_s + sequence +
                                  u") - 다음 실행에서 다시 조회"_s);
          ++result.unsettled;
          return;
        case Charged::No:
          m_journal->answer(entry, u"승인내역없음"_s);
          break;
      }
      break;
    default:
      m_journal->answer(entry, error);
      break;
  }
  bill.writeFailed(date, sequence, error);
  m_journal->close(entry, u"출금 실패"_s);
  result.documents.append(name + u": 출금 실패 "_s + error);
  ++result.failures;
}

// A bill marked with an unknown answer but without a journal row (written
// before the journal kept charges) is charged anew only when the service
// says that charge was not approved.
void CardChargeRun::settleUnknown(Bill& bill, CardRunResult& result) {
  const QString document = bill.document(m_input.period);
  const QString name = billName(document);
  const QString date = fieldText(bill.bills, u"BCMS22");
  const QString sequence = fieldText(bill.bills, u"BCMS92");
  switch (queryCharge(date, sequence)) {
    case Charged::Yes:
      bill.fill(date, sequence, monthOf(m_input.period));
      bill.comm.NormalizeCharge();
      bill.writeCharged(date, sequence, m_input.chargeDate);
      result.documents.append(name + u": 이전 출금("_s + sequence + u") 확인: 출금 성공"_s);
      ++result.successes;
      return;
    case Charged::Unknown:
      result.documents.append(name + u": 이전 출금("_s + sequence + u")의 결과를 아직 알 수 없음"_s);
      ++result.unsettled;
      return;
    case Charged::No:
      break;
  }
  if (m_stopAsked) return;
  bill.bills.lockRecord();
  bill.bills.setText(u"BCMS79", u"");
  bill.bills.unlockRecord();
  if (bill.bills.number(u"BCMS96") < 1) {
    result.documents.append(name + u": 출금액이 0원 이하라 보내지 않음"_s);
    ++result.failures;
    return;
  }
  sendCharge(bill, document, result);
}
