// A child process of the money runs' fault tests: answers "ready", waits
// until the file GO exists, then runs RUN on DATA-FOLDER and prints what
// the run said, one line each.
//
//   money_run_worker DATA-FOLDER RUN GO
//
// RUN is "charge" (the agreed-day card charge of May 2024, every day
// ticked, on 2024.05.07 or the day PLACEON_CHARGE_DAY names), "cancel" (the card cancel of bill P1-000001 of
// May 2024), "cash-send" (the cash-receipt book's send run over every row
// still to send), "receipt-issue" (the CMS receipt batch of May 2024
// over every bill to issue), "etax-send" (the e-tax link's send of every
// invoice to register, each service call given 3 s), "etax-cancel" (the
// book's link cancel of every registered invoice, 3 s a call),
// "virtual-issue" or "virtual-cancel" (the register's bulk virtual-account
// issue or cancel on 2024.05.20, each frame given 3 s), "result-sheet" (the
// result sheet RESULTS.xlsx of the data folder in layout 5, every question
// answered no), "bank-send" or "bank-results" (the account requests of the
// request date PLACEON_REQUEST_DATE sent to the CMS service, or its results
// fetched and applied).
// RUN "check" (no wait) prints a line for every journal row the book does
// not agree with (money_run_check.h).
// With PLACEON_STOP_AT naming a point of the request journal
// ("CARD.charge.sent"), the process ends there at once, as if killed; with
// "#n" after the point ("VIRT.issue.sent#2"), the n-th time it is reached.
// With PLACEON_POINTS_FILE naming a file, every point reached is appended
// to it, a line each, before the stop hook sees it. With PLACEON_STAMP_CLOCK
// ("yyyyMMddHHmmss"), the cash-receipt requests' clock stands still there.
// With PLACEON_FULL_DISK_AT (n), the n-th change to the journal's files is
// refused as by a full disk.
#include "cms/billing/cards/card_cancel.h"
#include "cms/billing/cards/card_requests.h"
#include "cms/billing/receipts/receipt_bookings.h"
#include "cms/members/approval/approval_results.h"
#include "cms/members/approval/approval_send.h"
#include "cms/members/register/virtual_account_requests.h"
#include "tax/cash_receipts/cash_receipt_requests.h"
#include "tax/etax/etax_requests.h"
#include "cms/billing/cards/card_charge_run.h"
#include "cms/billing/field_values.h"
#include "cms/billing/receipts/receipt_batch.h"
#include "cms/billing/results/billing_imports.h"
#include "cms/billing/results/result_import.h"
#include "foundation/excel/import_rows.h"
#include "foundation/excel/sheet_import.h"
#include "platform/sheet/sheet_reader.h"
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
#include "platform/dbf/write_fault.h"
#include "platform/failure.h"
#include "platform/ini/ini_file.h"
#include "tests/cms/billing/money_run_check.h"
#include "tests/support/stop_at_named_point.h"

#include <QCoreApplication>
#include <QDateTime>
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

QDateTime stoppedClock() {
  return QDateTime::fromString(qEnvironmentVariable("PLACEON_STAMP_CLOCK"), QStringLiteral("yyyyMMddHHmmss"));
}
const QString kToday = QStringLiteral("2024.05.07");

void charge(const QString& dataFolder) {
  const QString day = qEnvironmentVariable("PLACEON_CHARGE_DAY", kToday);
  const CardRunInput input{dataFolder, day, {}, kPeriod, false, {}, {}};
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

// The result sheet RESULTS.xlsx of the data folder, layout 5, imported for
// May 2024; every question (the sheet again, payments applied before)
// answered no.
void resultSheet(const QString& dataFolder) {
  TSLCashBILLimport importer;
  importer.Layout = QStringLiteral("5");
  importer.Month = QStringLiteral("2024.05");
  importer.Today = QDate(2024, 5, 27);
  importer.Open(dataFolder);
  const ImportDialogue dialogue{[](const QString& question) {
                                  say(QStringLiteral("asked: ") + question);
                                  return false;
                                },
                                [](const QString& told) { say(told); }};
  const SheetImportResult result =
      runSheetImport(dataFolder, resultSheetImport(importer),
                     gridRows(sheet::readFirstSheet(dataFolder + QStringLiteral("/RESULTS.xlsx"))), QStringLiteral("skip"),
                     dialogue);
  importer.Close();
  say(QStringLiteral("imported %1").arg(result.counts.processed()));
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

// The bank's runs say every message they show, and their outcome.
ApprovalHooks sayingHooks() {
  ApprovalHooks hooks;
  hooks.message = [](const QString& text) { say(text); };
  return hooks;
}

void bankSend() {
  TSLCashBankSend send(sayingHooks());
  send.date = qEnvironmentVariable("PLACEON_REQUEST_DATE");
  say(QStringLiteral("sent %1").arg(send.Run()));
}

void bankResults() {
  TSLCashBankRQuery results(sayingHooks());
  results.date = qEnvironmentVariable("PLACEON_REQUEST_DATE");
  results.showMessages = true;
  say(QStringLiteral("results %1").arg(results.Run()));
}

QString g_dataFolder;

// Notes point in the points file, when one is named, then hands it to the
// stop hook. At the point PLACEON_SAVE_SUPPLIER_AT names, the first time,
// another PC saves the supplier's business number PLACEON_SAVE_SUPPLIER_NO.
void recordThenStopAtNamedPoint(const QString& point) {
  static bool saved = false;
  if (!saved && point == qEnvironmentVariable("PLACEON_SAVE_SUPPLIER_AT")) {
    saved = true;
    ini::writeValue(g_dataFolder + QStringLiteral("/LOG/SLETAX.INI"), QStringLiteral("ETAX"), QStringLiteral("NO"),
                    qEnvironmentVariable("PLACEON_SAVE_SUPPLIER_NO"));
  }
  static const QString pointsFile = qEnvironmentVariable("PLACEON_POINTS_FILE");
  if (!pointsFile.isEmpty()) {
    QFile file(pointsFile);
    if (file.open(QIODevice::Append)) file.write(point.toUtf8() + '\n');
  }
  stopAtNamedPoint(point);
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  if (argc != 4) {
    std::fputs("usage: money_run_worker DATA-FOLDER RUN GO\n", stderr);
    return 2;
  }
  setJournalPointHook(recordThenStopAtNamedPoint);
  if (const int nth = qEnvironmentVariableIntValue("PLACEON_FULL_DISK_AT"))
    dbf::WriteFault::arm({QStringLiteral("SLREQ.DBF"), QStringLiteral("SLREQ.NSX")}, nth);
  if (qEnvironmentVariableIsSet("PLACEON_STAMP_CLOCK")) setCashStampClock(stoppedClock);
  if (QByteArray(argv[2]) == "check") {
    try {
      for (const QString& line : checkBooksAgainstJournal(QString::fromLocal8Bit(argv[1]))) say(line);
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
  g_dataFolder = dataFolder;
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
    else if (run == "result-sheet")
      resultSheet(dataFolder);
    else if (run == "bank-send")
      bankSend();
    else if (run == "bank-results")
      bankResults();
    else
      receiptIssue(dataFolder);
  } catch (const Failure& failure) {
    say(QStringLiteral("fail ") + failure.text());
    return 1;
  }
  return 0;
}
