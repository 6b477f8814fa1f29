// The table side of the virtual-account client: storing fetched deposits,
// logging account events and applying deposits to the month's bills.
#include "cms/members/link/virtual_account_client.h"

#include "cms/members/records/collection_booking.h"
#include "foundation/journal/booking_rows.h"

#include "cms/members/records/bill_states.h"
#include "foundation/routines/date_routines.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/period_tables.h"
#include "foundation/tables/table_openers.h"
#include "platform/fs/path_case.h"

#include <QDate>
#include <QFileInfo>
#include <QHash>

#include <memory>

namespace {

// The filter text in ApplyDeposits spells the received state and the virtual method as literals,
// so these constants and that text must be changed together.
const QString kDepositReceived = bill_state::kReceived;
const QString kApplied = bill_state::kWithdrawn;
const QString kVirtualMethod = QStringLiteral("2");
// The two account events LogAccountEvent's rows are recognised by: IsLastAccountEvent passes over
// a row with any other code.
const QString kAccountIssued = QStringLiteral("21");
const QString kAccountCancelled = QStringLiteral("22");

// Code -> name of the banks that offer virtual accounts.
QHash<QString, QString> virtualAccountBanks(const QString& dataFolder) {
  dbf::Table banks;
  xOpenSLCMSBK(dataFolder, banks, false, false);
  banks.setOrder(0);
  QHash<QString, QString> names;
  // Where a code occurs twice the first row in record order gives the name, and rows not marked
  // "1" in CMSBK12 are left out.
  for (banks.goTop(); !banks.eof(); banks.skip())
    if (banks.text(u"CMSBK12").trimmed() == u"1" && !names.contains(banks.text(u"CMSBK01").trimmed()))
      names.insert(banks.text(u"CMSBK01").trimmed(), banks.text(u"CMSBK02").trimmed());
  return names;
}

// Cuts by position and checks nothing: "20240305" becomes "2024.03.05", the form SLCMSP03 holds
// and the SLCMSP08 tag is sought with.
QString dateText(const QString& yyyymmdd) {
  return yyyymmdd.left(4) + u'.' + yyyymmdd.mid(4, 2) + u'.' + yyyymmdd.mid(6, 2);
}

// "12345678901" becomes "123-456-78901". The dashes are put in whatever the length, so a blank
// account gives "--".
QString accountText(const QString& account) {
  const QString digits = account.trimmed();
  return digits.left(3) + u'-' + digits.mid(3, 3) + u'-' + digits.mid(6);
}

// Walks the history rows of date and sequence (the history stands on the
// tag SLCMSP08) and returns whether one satisfies wanted.
template <typename Wanted>
bool anyStored(dbf::Table& history, const QString& date, const QString& sequence, Wanted wanted) {
  // The seek can land on a longer sequence that begins the same, so the walk goes on while the
  // date and that beginning hold. Looking for "12" passes over "123" and ends at "13". wanted
  // reads the current row, so it must look at the same table object that is walked here.
  for (bool more = history.seek(date + sequence); more && !history.eof(); history.skip()) {
    const QString stored = history.text(u"SLCMSP08").trimmed();
    if (history.text(u"SLCMSP03").trimmed() != date || !stored.startsWith(sequence)) return false;
    if (stored == sequence && wanted()) return true;
  }
  return false;
}

// The row of the member whose unique id is uniqueId; false when none.
bool findMember(dbf::Table& members, const QString& uniqueId) {
  // A blank id is refused before the seek, so a deposit without one is not matched to a member
  // whose own id is blank. On true the table stands on the member's row, which the caller then
  // reads.
  const QString id = uniqueId.trimmed();
  return !id.isEmpty() && members.seek(id) && members.text(u"SLCMS91").trimmed() == id;
}

// One month's bill table, when the month has one.
struct BillMonth {
  QString month;  // "yyyy.mm"
  // Null when the month has no bill file; ApplyDeposits tests it before each use.
  std::unique_ptr<dbf::Table> bills;
};

// For "202403" the month text is "2024.03" and the file BILL/M202403.DBF. The file is looked for
// first, so a month without bills gives a null table instead of an attempt to open one. The order
// set on BCMS01 is what payBill's seek relies on.
BillMonth openBillMonth(const QString& dataFolder, const QString& yyyymm) {
  BillMonth month{yyyymm.left(4) + u'.' + yyyymm.mid(4), nullptr};
  if (!QFileInfo::exists(fs::resolveCase(dataFolder + QStringLiteral("/BILL/M") + yyyymm + QStringLiteral(".DBF"))))
    return month;
  month.bills = std::make_unique<dbf::Table>();
  xOpenBillM(dataFolder, *month.bills, true, false, yyyymm);
  month.bills->setOrder(month.bills->orderOf(u"BCMS01"));
  return month;
}

// The remark of a stored deposit: what the office must know of it.
QString depositRemark(const VirtualDeposit& deposit) {
  // One remark is kept, the first that fits: a cancellation hides an unreadable amount, and that
  // hides replaced characters.
  if (deposit.cancellation) return QStringLiteral("<입금취소>");
  if (!deposit.amountRead) return QStringLiteral("<금액오류>");
  return deposit.replaced ? kReplacedCharactersRemark : QString();
}

// Pays the customer's first bill of the month when it is open and its due
// amount is the deposit's. REQUIRES: amount > 0.
bool payBill(dbf::Table& bills, const QString& customer, qint64 amount, const QString& date, const QString& sequence) {
  // Only the bill the seek lands on is considered: when it is closed or of another amount, later
  // bills of the same customer are not tried.
  if (customer.trimmed().isEmpty() || !bills.seek(customer) || bills.text(u"BCMS01") != customer) return false;
  static const QStringList kClosed{bill_state::kWithdrawn, bill_state::kCollected, bill_state::kReceived,
                                   bill_state::kCarried, bill_state::kPrevious};
  // The amounts must be equal as whole numbers: 20000 against a bill of 30000 pays nothing, not a
  // part. An amount of 0 would match a bill with nothing due, hence the precondition.
  if (qint64(bills.number(u"BCMS96")) != amount || kClosed.contains(bills.text(u"BCMS21"))) return false;
  bills.setText(u"BCMS21", bill_state::kCollected);
  bills.setText(u"BCMS22", date);
  bills.setText(u"BCMS92", sequence);
  bills.setNumber(u"BCMS98", amount);
  bills.commit();
  return true;
}

}  // namespace

// Turns the fetched m_deposits into history rows in the received state, each committed by itself.
// ApplyDeposits later picks them up from the table, not from m_deposits.
void TVirtComm::StoreDeposits() {
  const QHash<QString, QString> banks = virtualAccountBanks(m_dataFolder);
  dbf::Table members;
  xOpenSLCMS(m_dataFolder, members, false, false);
  members.setOrder(members.orderOf(u"SLCMS91"));
  dbf::Table history;
  xOpenSLCMSP(m_dataFolder, history, true, false);
  history.setOrder(history.orderOf(u"SLCMSP08"));

  for (const VirtualDeposit& deposit : m_deposits) {
    const QString date = dateText(deposit.date);
    const QString sequence = deposit.sequence.trimmed();
    // A plain deposit is skipped when any row has its date and sequence, a cancellation only when
    // a negative row has them. So a cancellation of -50000 is stored beside the 50000 it shares
    // its sequence with, yet fetching it again adds nothing.
    if (anyStored(history, date, sequence,
                  [&] { return !deposit.cancellation || history.number(u"SLCMSP05") < 0; }))
      continue;
    const bool member = findMember(members, deposit.uniqueId);
    history.append();
    // Without a member the customer stays blank and payBill refuses the row, but the deposit is
    // still recorded, with its unique id in SLCMSP91.
    history.setText(u"SLCMSP01", member ? members.text(u"SLCMS01") : QString());
    history.setText(u"SLCMSP02", member ? members.text(u"SLCMS02") : QString());
    history.setText(u"SLCMSP03", date);
    history.setText(u"SLCMSP04", kDepositReceived);
    history.setNumber(u"SLCMSP05", double(deposit.amount));
    history.setText(u"SLCMSP06", depositRemark(deposit));
    const QString bankCode = deposit.bankCode.trimmed();
    history.setText(u"SLCMSP11", banks.contains(bankCode) ? bankCode + u' ' + banks.value(bankCode) : QString());
    history.setText(u"SLCMSP12", accountText(deposit.account));
    history.setText(u"SLCMSP13", deposit.depositor);
    history.setText(u"SLCMSP08", sequence);
    history.setText(u"SLCMSP51", kVirtualMethod);
    history.setText(u"SLCMSP91", deposit.uniqueId);
    history.commit();
  }
}

void TVirtComm::LogAccountEvent(const QString& state, const QString& uniqueId, const QString& customer,
                                const QString& bank, const QString& account, const QString& holder,
                                const QString& remark) {
  const QDate today = QDate::currentDate();
  dbf::Table history;
  xOpenSLCMSP(m_dataFolder, history, true, false);
  // The row sets no amount here and gets the fixed sequence "000000" below. State, account and
  // unique id are the fields IsLastAccountEvent reads back.
  appendBookingRow(history, u"SLCMSP08");
  history.setText(u"SLCMSP01", customer);
  history.setText(u"SLCMSP03", xDateToStr(today));
  history.setText(u"SLCMSP04", state);
  history.setText(u"SLCMSP06", remark);
  history.setText(u"SLCMSP07", today.toString(QStringLiteral("yyyy.MM")));
  history.setText(u"SLCMSP08", u"000000");
  history.setText(u"SLCMSP11", bank);
  history.setText(u"SLCMSP12", account);
  history.setText(u"SLCMSP13", holder);
  history.setText(u"SLCMSP91", uniqueId);
  history.setText(u"SLCMSP51", kVirtualMethod);
  history.commit();
}

// "Last" means the highest record number among the customer's issue and cancel rows for this
// unique id. The tag's order is not the order of writing, so the whole group is walked and the
// newest row kept.
bool TVirtComm::IsLastAccountEvent(const QString& state, const QString& uniqueId, const QString& customer,
                                   const QString& account) {
  dbf::Table history;
  xOpenSLCMSP(m_dataFolder, history, true, false);
  history.setOrder(history.orderOf(u"SLCMSP01"));
  const QString key = xPadLeft(customer.trimmed(), 10);
  qint64 lastRow = 0;
  QString lastState, lastAccount;
  for (bool more = history.seek(key); more && !history.eof(); history.skip()) {
    if (history.text(u"SLCMSP01") != key) break;
    const QString code = history.text(u"SLCMSP04").trimmed();
    // Met in the order 52, 40, row 40 is skipped and row 52 keeps its state and account.
    if ((code != kAccountIssued && code != kAccountCancelled) || history.text(u"SLCMSP91").trimmed() != uniqueId.trimmed() ||
        history.recNo() < lastRow)
      continue;
    lastRow = history.recNo();
    lastState = code;
    lastAccount = history.text(u"SLCMSP12").trimmed();
  }
  // Record numbers start at 1, so 0 means that no event was found, and the answer is then false.
  return lastRow != 0 && lastState == state && lastAccount == account.trimmed();
}

void TVirtComm::ApplyDeposits() {
  m_appliedCount = 0;
  m_cancelledAppliedCount = 0;
  const QString thisMonth = QDate::currentDate().toString(QStringLiteral("yyyyMM"));
  // The current month comes first: a deposit that fits an open bill in both months pays this
  // month's.
  BillMonth months[] = {openBillMonth(m_dataFolder, thisMonth), openBillMonth(m_dataFolder, xPrevMonth(thisMonth))};

  dbf::Table history;
  xOpenSLCMSP(m_dataFolder, history, true, false);
  history.setOrder(0);  // applying changes SLCMSP07, a part of the default order's key
  history.setFilter(QStringLiteral("SLCMSP04 = \"13\" .AND. SLCMSP51 = \"2\""));
  // The record numbers are gathered before anything is changed, because applying a deposit
  // rewrites SLCMSP04, which the filter selects by, and would drop rows from the walk in progress.
  QList<qint64> received;
  for (history.goTop(); !history.eof(); history.skip()) received.append(history.recNo());
  history.setFilter(QString());

  dbf::Table lookup;
  // A second handle on the same table, so that seeking an original deposit does not move history
  // off the row being worked on.
  xOpenSLCMSP(m_dataFolder, lookup, false, false);
  dbf::Table members;
  xOpenSLCMS(m_dataFolder, members, true, false);
  lookup.setOrder(lookup.orderOf(u"SLCMSP08"));

  for (const qint64 row : received) {
    history.go(row);
    const QString date = history.text(u"SLCMSP03").trimmed();
    const QString sequence = history.text(u"SLCMSP08").trimmed();
    const qint64 amount = qint64(history.number(u"SLCMSP05"));
    // A cancellation pays nothing. It is counted when the deposit it reverses, of the same date
    // and sequence and the opposite amount, was already applied: -50000 looks for an applied
    // 50000. Neither row is changed here.
    if (amount < 0) {
      if (anyStored(lookup, date, sequence, [&] {
            return lookup.text(u"SLCMSP04") == kApplied && lookup.text(u"SLCMSP51") == kVirtualMethod &&
                   lookup.number(u"SLCMSP05") == -amount;
          }))
        ++m_cancelledAppliedCount;
      continue;
    }
    if (amount == 0) continue;  // pays nothing, whatever a bill is due
    for (BillMonth& month : months) {
      // A missing month or a refused bill passes the deposit on to the next month. If neither
      // takes it, the row stays received and is tried again on the next call.
      if (!month.bills || !payBill(*month.bills, history.text(u"SLCMSP01"), amount, date, sequence)) continue;
      history.setText(u"SLCMSP04", kApplied);
      // The month of the bill that was paid, which can differ from the month of the deposit's
      // date.
      history.setText(u"SLCMSP07", month.month);
      history.commit();
      addPaidToMember(members, history.text(u"SLCMSP01"), amount, kApplied, date);
      ++m_appliedCount;
      break;
    }
  }
}
