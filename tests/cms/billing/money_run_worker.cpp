// A child process of the money runs' fault tests: answers "ready", waits
// until the file GO exists, then runs RUN on DATA-FOLDER and prints what
// the run said, one line each.
//
//   money_run_worker DATA-FOLDER RUN GO
//
// RUN is "charge" (the agreed-day card charge of May 2024, every day
// ticked, on 2024.05.07), "cancel" (the card cancel of bill P1-000001 of
// May 2024), "cash-send" (the cash-receipt book's send run over every row
// still to send), "receipt-issue" (the CMS receipt batch of May 2024
// over every bill to issue), "etax-send" (the e-tax link's send of every
// invoice to register, each service call given 3 s), "etax-cancel" (the
// book's link cancel of every registered invoice, 3 s a call),
// "virtual-issue" or "virtual-cancel" (the register's bulk virtual-account
// issue or cancel on 2024.05.20, each frame given 3 s).
// RUN "check" (no wait) prints a line for every journal row the book does
// not agree with, as the journal's order has it: a row not answered must
// find none of its booking's places holding it (a booking before its
// answer), a closed row every one (a row closed before its booking), and
// a booking under way or done must keep its answer.
// With PLACEON_STOP_AT naming a point of the request journal
// ("CARD.charge.sent"), the process ends there at once, as if killed; with
// "#n" after the point ("VIRT.issue.sent#2"), the n-th time it is reached.
// With PLACEON_POINTS_FILE naming a file, every point reached is appended
// to it, a line each, before the stop hook sees it.
#include "cms/billing/cards/card_cancel.h"
#include "cms/billing/cards/card_requests.h"
#include "cms/billing/receipts/receipt_bookings.h"
#include "cms/members/register/virtual_account_requests.h"
#include "tax/cash_receipts/cash_receipt_requests.h"
#include "tax/etax/etax_requests.h"
#include "cms/billing/cards/card_charge_run.h"
#include "cms/billing/field_values.h"
#include "cms/billing/receipts/receipt_batch.h"
#include "cms/members/link/virtual_account_client.h"
#include "cms/members/register/virtual_account_jobs.h"
#include "foundation/tables/table_openers.h"
#include "tax/cash_receipts/cash_receipt_approval.h"
#include "tax/cash_receipts/cash_receipt_send_run.h"
#include "foundation/journal/booking_place.h"
#include "tax/etax/etax_cancel.h"
#include "tax/etax/etax_link.h"
#include "tax/invoices/tax_book_rows.h"
#include "tax/etax/etax_screen_rules.h"
#include "tax/etax/etax_sender.h"
#include "tax/invoices/tax_book_services.h"
#include "foundation/journal/request_journal.h"
#include "foundation/tables/period_tables.h"
#include "foundation/routines/text_routines.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "tests/support/stop_at_named_point.h"

#include <QCoreApplication>
#include <QHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cstdio>

namespace {

void say(const QString& text) {
  for (const QString& line : text.split(u'\n')) std::puts(line.toUtf8().constData());
  std::fflush(stdout);
}

const QString kPeriod = QStringLiteral("202405");
const QString kToday = QStringLiteral("2024.05.07");

void charge(const QString& dataFolder) {
  const CardRunInput input{dataFolder, kToday, {}, kPeriod, false, {}, {}};
  CardRunLock lock(dataFolder);
  if (!lock.isHeld()) {
    say(QStringLiteral("locked"));
    return;
  }
  DayBuckets buckets = countCardDays(input);
  for (int i = 0; i < kTickableDays; ++i) buckets[i].ticked = buckets[i].count > 0;
  CardChargeRun run(input, say);
  say(cardRunReport(run.run(buckets, lock)));
}

void cancel(const QString& dataFolder) {
  dbf::Table bills;
  xOpenBillM(dataFolder, bills, true, false, kPeriod);
  bills.setOrder(bills.orderOf(u"BCMS02"));
  if (!bills.seek(xPadRight(QStringLiteral("P1"), 11) + QStringLiteral("000001"))) {
    say(QStringLiteral("no bill"));
    return;
  }
  tSLCardBillCancel cancel(say, say);
  cancel.DataFolder = dataFolder;
  cancel.Month = QStringLiteral("2024.05");
  cancel.CustomerNo = fieldText(bills, u"BCMS01");
  cancel.PayerNo = QStringLiteral("P1");
  cancel.Discriminator = QStringLiteral("000001");
  cancel.ChargeDate = fieldText(bills, u"BCMS22");
  cancel.Sequence = fieldText(bills, u"BCMS92");
  bills.close();
  say(cancel.CancelBill() ? QStringLiteral("cancelled") : QStringLiteral("not cancelled"));
}

void cashSend(const QString& dataFolder) {
  dbf::Table list;
  xOpenSLECASH(dataFolder, list, true, false);
  list.setOrder(1);
  list.setFilter(cashReceiptSendFilter(QString(), 0));
  CashReceiptApprovalLink link(dataFolder);
  const CashReceiptSendCounts counts = runCashReceiptSend(list, link);
  say(cashReceiptSendResultText(counts));
  say(counts.documents.join(u'\n'));
}

void receiptIssue(const QString& dataFolder) {
  const ReceiptBatchCounts counts = runReceiptIssue(dataFolder, kPeriod, loadReceiptTargets(dataFolder, kPeriod),
                                                    ReceiptGoods{}, QDate(2024, 5, 31));
  say(QStringLiteral("issued %1 refused %2").arg(counts.issued).arg(counts.refused));
  say(counts.documents.join(u'\n'));
}

void etaxSend(const QString& dataFolder) {
  EtaxLink link;
  link.setTimeout(std::chrono::milliseconds(3000));
  EtaxSendCount count;
  try {
    count = sendEtaxRows(dataFolder, sendTargetQuery({}), link);
  } catch (const Failure& failure) {
    say(QStringLiteral("stopped ") + failure.text());
    return;
  }
  say(QStringLiteral("done %1 failed %2").arg(count.done).arg(count.failed));
  say(count.documents.join(u'\n'));
}

void etaxCancel(const QString& dataFolder) {
  EtaxLink link;
  link.setTimeout(std::chrono::milliseconds(3000));
  for (const QString& line : settleEtaxRequests(dataFolder, link)) say(line);
  dbf::Table headers;
  xOpenSLTAX(dataFolder, headers, true, false);
  headers.setOrder(0);
  for (headers.goTop(); !headers.eof(); headers.skip()) {
    if (headers.text(u"SLTAX29").trimmed() != QStringLiteral("연동완료")) continue;
    const QString number = headers.text(u"SLTAX01").trimmed() + QStringLiteral(" (") +
                           headers.text(u"SLTAX28").trimmed() + u')';
    try {
      const QString key = headers.text(u"SLTAX28").trimmed();
      const EtaxCancelOutcome outcome = cancelEtaxRegistration(
          dataFolder, etaxWithdrawalDocument(dataFolder, key), key, link, [&](const JournalEntry& entry, const EtaxAnswer& answer) {
            return etaxWithdrawalPlaces(dataFolder, entry.request.key, answer);
          });
      say(number + QStringLiteral(": ") + outcome.resultText);
    } catch (const Failure& failure) {
      say(number + QStringLiteral(": stopped ") + failure.text());
    }
  }
}

void virtualAccounts(const QString& dataFolder, bool issue) {
  TVirtComm comm(say);
  comm.Init();
  comm.setWaits({std::chrono::milliseconds(3000), std::chrono::milliseconds(60000)});
  const QDate today(2024, 5, 20);
  const BulkJobResult result =
      issue ? bulkIssueVirtualAccounts(dataFolder, comm, {}, readVirtualBanks(dataFolder), today, {})
            : bulkCancelVirtualAccounts(dataFolder, comm, today, {});
  say(QStringLiteral("done %1").arg(result.done));
  say(result.documents.join(u'\n'));
}

// The journal's rows, as the table holds them.
QList<JournalEntry> journalRows(const QString& dataFolder) {
  QList<JournalEntry> rows;
  dbf::Table table;
  table.setTableName(dataFolder + QStringLiteral("/SLREQ.DBF"));
  table.open();
  for (table.goTop(); !table.eof(); table.skip()) {
    JournalEntry entry;
    const auto text = [&](const char16_t* field) { return table.text(QStringView(field)).trimmed(); };
    entry.request = {text(u"RQ01"), text(u"RQ02"), text(u"RQ03"), text(u"RQ04"), qint64(table.number(u"RQ05"))};
    const QString state = text(u"RQ06");
    entry.state = state == u"O"   ? RequestState::Opened
                  : state == u"A" ? RequestState::Answered
                  : state == u"F" ? RequestState::Finishing
                  : state == u"C" ? RequestState::Closed
                  : state == u"X" ? RequestState::Apart
                                  : RequestState::Sending;
    entry.answer = text(u"RQ07");
    entry.note = text(u"RQ08");
    entry.opened = text(u"RQ09");
    entry.row = table.recNo();
    rows.append(entry);
  }
  return rows;
}

// The places the booking of entry's answer writes; for a row not answered,
// those of the answer "done".
QList<BookingPlace> placesOf(const QString& dataFolder, RequestJournal& journal, JournalEntry& entry, TVirtComm& comm) {
  const bool answered = !entry.answer.isEmpty();
  const QString& service = entry.request.service;
  const QString& document = entry.request.document;
  if (service == u"CARD") {
    if (!answered) entry.answer = keepCardAnswer({true, entry.request.amount, {}, {}, {}});
    return cardBookingPlaces(journal, entry);
  }
  if (service == u"CASH") {
    CashAnswer answer = cashAnswerKept(entry);
    if (!answered) answer.result = CashAnswer::Result::Accepted;
    const bool cancel = entry.request.kind == u"cancel";
    if (document.startsWith(u"BILL|")) return cashReceiptBillPlaces(dataFolder, document, cancel, answer, ReceiptGoods{});
    return cashReceiptBookPlaces(dataFolder, document, cancel, kSendRunReason, answer);
  }
  if (service == u"ETAX") {
    EtaxAnswer answer = etaxAnswerKept(entry);
    if (!answered) answer.done = true;
    if (document.startsWith(u"BILL|")) return invoiceBillPlaces(dataFolder, entry, answer, ReceiptGoods{});
    if (entry.request.kind == u"delete") return etaxWithdrawalPlaces(dataFolder, entry.request.key, answer);
    if (entry.request.kind == u"attach") return {};
    return etaxInvoicePlaces(dataFolder, document.section(u'|', 1), answer);
  }
  if (service == u"VIRT") {
    if (!answered) entry.answer = (entry.request.kind == u"issue" ? QStringLiteral("발급|||") : QStringLiteral("해지|"));
    VirtualAccountRequests requests(dataFolder, comm, QList<VirtualBank>{}, QDate::currentDate());
    return requests.places(entry);
  }
  return {};
}

// Notes point in the points file, when one is named, then hands it to the
// stop hook.
void recordThenStopAtNamedPoint(const QString& point) {
  static const QString pointsFile = qEnvironmentVariable("PLACEON_POINTS_FILE");
  if (!pointsFile.isEmpty()) {
    QFile file(pointsFile);
    if (file.open(QIODevice::Append)) file.write(point.toUtf8() + '\n');
  }
  stopAtNamedPoint(point);
}

void check(const QString& dataFolder) {
  RequestJournal journal(dataFolder, RequestJournal::Check::None);
  TVirtComm comm(say);
  comm.Init();
  // A later request of a document changes it again: a closed row is held to
  // its booking while it is the document's last.
  const QList<JournalEntry> rows = journalRows(dataFolder);
  QHash<QString, qint64> lastRow;
  for (const JournalEntry& entry : rows) lastRow[entry.request.service + u'|' + entry.request.document] = entry.row;
  for (JournalEntry entry : rows) {
    if (entry.state == RequestState::Closed && lastRow[entry.request.service + u'|' + entry.request.document] != entry.row)
      continue;
    const QString name = entry.request.service + u' ' + entry.request.document + u' ' + entry.request.kind + u' ';
    const bool closedUnsent = entry.state == RequestState::Closed && entry.answer.isEmpty();
    if (entry.state == RequestState::Apart || closedUnsent) continue;
    if ((entry.state == RequestState::Finishing || entry.state == RequestState::Closed) && entry.answer.isEmpty()) {
      say(name + QStringLiteral("booked without an answer"));
      continue;
    }
    const bool booking = entry.state == RequestState::Finishing || entry.state == RequestState::Closed;
    for (const BookingPlace& place : placesOf(dataFolder, journal, entry, comm)) {
      const bool holds = place.holds();
      if (!booking && holds) say(name + QStringLiteral("booked before its answer: ") + place.name);
      if (entry.state == RequestState::Closed && !holds) say(name + QStringLiteral("closed before its booking: ") + place.name);
    }
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  if (argc != 4) {
    std::fputs("usage: money_run_worker DATA-FOLDER RUN GO\n", stderr);
    return 2;
  }
  setJournalPointHook(recordThenStopAtNamedPoint);
  if (QByteArray(argv[2]) == "check") {
    try {
      check(QString::fromLocal8Bit(argv[1]));
    } catch (const Failure& failure) {
      say(QStringLiteral("fail ") + failure.text());
      return 1;
    }
    return 0;
  }
  say(QStringLiteral("ready"));
  QElapsedTimer waited;
  waited.start();
  while (!QFileInfo::exists(QString::fromLocal8Bit(argv[3])) && waited.elapsed() < 60'000) QThread::msleep(1);
  const QString dataFolder = QString::fromLocal8Bit(argv[1]);
  try {
    const QByteArray run = argv[2];
    if (run == "charge")
      charge(dataFolder);
    else if (run == "cancel")
      cancel(dataFolder);
    else if (run == "cash-send")
      cashSend(dataFolder);
    else if (run == "etax-send")
      etaxSend(dataFolder);
    else if (run == "etax-cancel")
      etaxCancel(dataFolder);
    else if (run == "virtual-issue" || run == "virtual-cancel")
      virtualAccounts(dataFolder, run == "virtual-issue");
    else
      receiptIssue(dataFolder);
  } catch (const Failure& failure) {
    say(QStringLiteral("fail ") + failure.text());
    return 1;
  }
  return 0;
}
