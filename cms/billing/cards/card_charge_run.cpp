#include "cms/billing/cards/card_charge_run.h"

#include "cms/billing/cards/card_comm.h"
#include "cms/billing/field_values.h"
#include "foundation/routines/text_routines.h"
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

  void writeCharged(const QString& date, const QString& sequence, const QString& today) {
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
  const QString counts = QStringLiteral("성공(%1),  실패(%2)").arg(result.successes).arg(result.failures);
  return result.noChannel ? counts + u"  - 카드결제 서비스에 연결할 수 없어 출금을 멈추었습니다"_s : counts;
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

void CardChargeRun::chargeBill(Bill& bill, CardRunResult& result) {
  if (fieldText(bill.bills, u"BCMS21") == u"15" && fieldText(bill.bills, u"BCMS79") == kCardReplyUnknown) {
    settleUnknown(bill, result);
    return;
  }
  const QString date = m_input.chargeDate;
  const QString sequence = sequenceText(++m_sequence);
  m_lock->noteHandedOut(date, m_sequence);
  bill.fill(date, sequence, monthOf(m_input.period));
  QString error;
  const bool charged = bill.comm.RequestCharge(error);
  noteExchange(bill.comm);
  if (charged) {
    bill.writeCharged(date, sequence, m_input.chargeDate);
    ++result.successes;
    return;
  }
  switch (bill.comm.outcome()) {
    case TCardComm::Outcome::Stopped:
      return;  // nothing went out: the bill stays as it was
    case TCardComm::Outcome::NotConnected:
      error = QString::fromUtf16(kCardNoConnection);
      break;
    case TCardComm::Outcome::NoReply:
      // The service may have charged the card: ask it before writing.
      switch (queryCharge(date, sequence)) {
        case Charged::Yes:
          bill.writeCharged(date, sequence, m_input.chargeDate);
          ++result.successes;
          return;
        case Charged::Unknown:
          error = QString::fromUtf16(kCardReplyUnknown);
          break;
        case Charged::No:
          break;
      }
      break;
    default:
      break;
  }
  bill.writeFailed(date, sequence, error);
  ++result.failures;
}

// A bill whose earlier charge has no known answer is charged anew only when
// the service says that charge was not approved.
void CardChargeRun::settleUnknown(Bill& bill, CardRunResult& result) {
  const QString date = fieldText(bill.bills, u"BCMS22");
  const QString sequence = fieldText(bill.bills, u"BCMS92");
  switch (queryCharge(date, sequence)) {
    case Charged::Yes:
      bill.fill(date, sequence, monthOf(m_input.period));
      bill.comm.NormalizeCharge();
      bill.writeCharged(date, sequence, m_input.chargeDate);
      ++result.successes;
      return;
    case Charged::Unknown:
      ++result.failures;
      return;
    case Charged::No:
      break;
  }
  if (m_stopAsked) return;
  bill.bills.lockRecord();
  bill.bills.setText(u"BCMS79", u"");
  bill.bills.unlockRecord();
  chargeBill(bill, result);
}
