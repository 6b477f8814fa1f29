// The batch issue and cancel of tax invoices and cash receipts against the
// stand-in services on loopback; the books and bills as python3-dbf reads
// them.
#include "cms/billing/receipts/receipt_batch.h"

#include "tests/cms/billing/receipts/receipt_fixture.h"

#include "foundation/journal/request_journal.h"
#include "foundation/journal/sent_under.h"
#include "foundation/net/peer_wait.h"
#include "foundation/tables/table_openers.h"
#include "platform/dbf/table.h"
#include "tax/etax/etax_requests.h"
#include "tax/invoices/tax_settings.h"
#include "tax/prints/invoice_page.h"

#include <QJsonArray>

namespace {

using namespace Qt::StringLiterals;

// Folds customer number and tick into one string, so a single list comparison checks which rows
// came, their order and their ticks: a ticked row of customer "3" reads "3*", an unticked one "3".
QStringList idsOf(const QList<ReceiptRow>& rows) {
  QStringList ids;
  for (const ReceiptRow& row : rows) ids.append(row.customerNo.trimmed() + (row.ticked ? u"*"_s : QString()));
  return ids;
}

class ReceiptBatchTest : public ReceiptFolderTest {};

// The first five bills should be listed and the last four kept out, each for one reason of its
// own. In this list a tick means the row is left out of the issue, so the members whose
// registration can't carry a receipt come back ticked rather than missing.
TEST_F(ReceiptBatchTest, TheTargetsAreCollectedBillsAskingForAReceiptAndThoseWithoutABuyerStartExcluded) {
  addMemberWith(u"1"_s, u"가"_s, u"211-86-12345"_s);
  addMemberWith(u"2"_s, u"나"_s, QString(), u"010-1111-2222"_s);
  addMemberWith(u"3"_s, u"다"_s, u"211-86"_s);                   // business number too short
  addMemberWith(u"4"_s, u"라"_s, QString());                     // no registration
  addMemberWith(u"5"_s, u"마"_s, QString(), u"010111222"_s);     // id of 9 characters
  // The strings are collection state, receipt kind, receipt state and number. "11" and "12" both
  // count as collected, kind "1" is an invoice and "2" a cash receipt. A bill with receipt state
  // "5" or "7" is still listed, like one with the default "0".
  addReceiptBill(u"1"_s, "11", "1", 11000);
  addReceiptBill(u"2"_s, "12", "2", 5500, "5");
  addReceiptBill(u"3"_s, "11", "1", 1000, "7");
  addReceiptBill(u"4"_s, "11", "1", 1000);
  addReceiptBill(u"5"_s, "11", "2", 1000);
  addReceiptBill(u"1"_s, "10", "1", 1000);        // not collected
  addReceiptBill(u"1"_s, "11", "0", 1000);        // no receipt asked
  addReceiptBill(u"2"_s, "11", "2", 1000, "4");   // excluded for good
  addReceiptBill(u"2"_s, "11", "2", 1000, "1", "1000-00009");
  EXPECT_EQ(idsOf(loadReceiptTargets(dataFolder(), kPeriod)), (QStringList{u"1"_s, u"2"_s, u"3*"_s, u"4*"_s, u"5*"_s}));
  // The bill with state "1" and a number is the one that moves from the target list to the issued
  // list; customer 2 is in both because it has a bill of each sort.
  EXPECT_EQ(idsOf(loadIssuedReceipts(dataFolder(), kPeriod)), QStringList{u"2"_s});

  const QList<ReceiptRow> rows = loadReceiptTargets(dataFolder(), kPeriod);
  const QStringList invoice = receiptTargetCells(rows[0], 1);
  ASSERT_EQ(invoice.size(), receiptTargetHeadings().size());
  // The second argument of receiptTargetCells comes out as the running number padded to four
  // places, and the customer number keeps its ten-place padding. The amount is grouped and
  // right-aligned, 11000 giving "   11,000".
  EXPECT_EQ(invoice.mid(0, 13), (QStringList{u"   1"_s, u"         1"_s, u"가"_s, u" "_s, u"   11,000"_s, kWithdrawn,
                                              u"전자세금"_s, u"제외"_s, QString(), QString(), QString(), u"사업"_s,
                                              u"211-86-12345"_s}));
  EXPECT_EQ(invoice[14], u"가상사"_s);
  const QStringList cash = receiptTargetCells(rows[1], 2);
  // State "5" of this bill is what shows as 승인실패; the invoice row above, with state "0", leaves
  // that cell empty.
  EXPECT_EQ(cash.mid(6, 7), (QStringList{u"현금영수"_s, u"제외"_s, u"승인실패"_s, QString(), QString(), u"개인"_s,
                                          u"010-1111-2222"_s}));
  EXPECT_EQ(cash.mid(22), (QStringList{u"나 정보"_s, u"김판매"_s, u"2"_s}));
  EXPECT_EQ(issuedReceiptCells(loadIssuedReceipts(dataFolder(), kPeriod)[0], 1).size(), issuedReceiptHeadings().size());
  // A month without a bill file must give an empty list, and asking for it must not create the
  // file as a side effect.
  EXPECT_TRUE(loadReceiptTargets(dataFolder(), u"202501"_s).isEmpty());
  EXPECT_FALSE(QFile::exists(dataPath("BILL/M202501.DBF")));
}

// One run meets every outcome: taken, refused, and not known. The books, the bills, the requests
// sent and the callbacks are then compared, and a second run shows what each outcome leaves for
// later.
TEST_F(ReceiptBatchTest, TheIssueWritesTheBooksAndBillsAndARefusedOrFailedRowIsListedAgain) {
  // Invoices: the first taken, the second lost in transport, the third
  // refused; the cash receipts: the first taken, the second refused once.
  startServices(R"({"RegistTaxInvoice": ["1", {"fault": "회선장애"}, "-10001"]})");
  addMemberWith(u"1"_s, u"가"_s, u"211-86-12345"_s);
  addMemberWith(u"2"_s, u"나"_s, u"211-86-22222"_s);
  addMemberWith(u"3"_s, u"다"_s, QString(), u"010-1111-2222"_s);
  addMemberWith(u"4"_s, u"라"_s, QString(), u"010-5555-6666"_s);
  addMemberWith(u"5"_s, u"마"_s, QString());
  addMemberWith(u"6"_s, u"바"_s, u"211-86-33333"_s);
  addReceiptBill(u"1"_s, "11", "1", 11000);
  addReceiptBill(u"2"_s, "11", "1", 22000);
  addReceiptBill(u"3"_s, "11", "2", 5500);
  addReceiptBill(u"4"_s, "12", "2", 3300);
  addReceiptBill(u"5"_s, "11", "1", 1100);
  addReceiptBill(u"6"_s, "11", "1", 33000);

  ReceiptGoods goods;
  // With GDate set, the documents carry the bill's withdrawal date, 2026.03.10, and not the run
  // date 2026-04-02 passed below. The second run clears it and its invoice header gets 2026.04.02.
  goods.GDate = true;
  QList<ReceiptSale> sales;
  QStringList waits;
  // The waiter is handed the work as a function, so it has to run the call itself; here it does so
  // at once, with a stop flag that starts out false, and notes the text a user would see.
  const PeerWaiter previous = installPeerWaiter([&waits](const QString& what, const PeerCall& call) {
    waits.append(what);
    net::StopFlag stop = false;
    call(stop);
  });
  const ReceiptBatchCounts counts =
      runReceiptIssue(dataFolder(), kPeriod, loadReceiptTargets(dataFolder(), kPeriod), goods, QDate(2026, 4, 2),
                      [&](const ReceiptSale& sale) { sales.append(sale); });
  // Put back before the first ASSERT can leave the test early: the installed waiter holds a
  // reference to the local list waits, which must not outlive this function.
  installPeerWaiter(previous);
  // What the run waits for and what it tells names each bill as every
  // message does, never by the journal's key.
  EXPECT_FALSE(waits.filter(u"중입니다... (청구 2026.03 "_s).isEmpty()) << waits.join(u'\n').toStdString();
  for (const QString& what : waits) EXPECT_TRUE(!what.contains(u"()"_s) && !what.contains(u'|')) << what.toStdString();
  ASSERT_FALSE(counts.documents.isEmpty());
  for (const QString& line : counts.documents)
    EXPECT_TRUE(line.startsWith(u"청구 2026.03 "_s) && !line.section(u':', 0, 0).contains(u'|')) << line.toStdString();
  // Bills 1 and 3 are issued; 2, 4 and 6 count as refused, whether the service said no or the
  // outcome is unknown. Bill 5 starts ticked and is in neither count, so the two add up to five of
  // six rows.
  EXPECT_EQ(counts.issued, 2);
  EXPECT_EQ(counts.refused, 3);

  // Just the invoice that was taken has a row in the book; the lost one and the refused one leave
  // none. Its total of 11000 is split into 10000 supply and 1000 tax.
  const QStringList invoices = liveRowsAsPeerReads(
      u"SLTAX.DBF"_s, {"SLTAX01", "SLTAX02", "SLTAX03", "SLTAX04", "SLTAX05", "SLTAX06", "SLTAX13", "SLTAX14", "SLTAX15",
                       "SLTAX21", "SLTAX22", "SLTAX23", "SLTAX29", "SLTAX65"});
  EXPECT_EQ(invoices, QStringList{u"1000-00001|2026.03.10|1|211-86-12345|가상사|가|10000|1000|11000|영수|P|현금|연동완료|"
                                  u"100000001,2118612345,가상사"_s});
  EXPECT_FALSE(liveRowsAsPeerReads(u"SLTAX.DBF"_s, {"SLTAX28"})[0].isEmpty());
  EXPECT_EQ(liveRowsAsPeerReads(u"SLTAXB.DBF"_s, {"SLTAXB01", "SLTAXB02", "SLTAXB03", "SLTAXB04", "SLTAXB05",
                                                   "SLTAXB06", "SLTAXB07", "SLTAXB08", "SLTAXB09", "SLTAXB10"}),
            QStringList{u"1000-00001|1|2026.03.10|관리비|'|10000|1|10000|N|1000"_s});
  // All three invoices went out although one was booked, so a failure in the middle doesn't stop
  // those after it. The order is the order of the bills, which makes sent[0] customer 1.
  const QList<QJsonObject> sent = etaxRequests(u"RegistTaxInvoice"_s);
  ASSERT_EQ(sent.size(), 3);
  const QJsonObject invoice = sent[0][u"args"][u"Invoice"].toObject();
  EXPECT_EQ(invoice[u"WriteDate"].toString(), u"20260310"_s);
  EXPECT_EQ(invoice[u"AmountTotal"].toString(), u"10000"_s);
  EXPECT_EQ(invoice[u"TaxTotal"].toString(), u"1000"_s);

  // The total of 5500 splits into 5000 and 500. The number is 1000-00001 again, as on the first
  // invoice: each book counts its own series, so a number identifies a receipt only together with
  // its kind.
  EXPECT_EQ(liveRowsAsPeerReads(u"SLECASH.DBF"_s, {"SLEC18", "SLEC01", "SLEC02", "SLEC03", "SLEC04", "SLEC05", "SLEC06",
                                                    "SLEC07", "SLEC09", "SLEC10", "SLEC14", "SLEC15", "SLEC16", "SLEC17"}),
            QStringList{u"1000-00001|2026.03.10|2026.03|개인|010-1111-2222|A00000001|5000|500|5500|승인완료|3|다|P|관리비"_s});

  const QStringList bills = billsAsPeerReads();
  EXPECT_EQ(bills[0], u"1|1000-00001||1"_s);
  // A call whose outcome is not known (a fault; an answer the service
  // cancelled automatically) leaves its bill as it was, open in the journal
  // and named, and the batch goes on; the number it went out under is kept
  // for it, so the next invoice takes the one after.
  EXPECT_EQ(bills[1], u"2|||0"_s);
  EXPECT_EQ(bills[2], u"3|1000-00001||1"_s);
  EXPECT_EQ(bills[3], u"4|||0"_s);
  EXPECT_EQ(bills[4], u"5|||0"_s);  // no registration: left out
  // Customer 1 took 1000-00001 and the lost request of customer 2 still holds 1000-00002, so this
  // invoice went out as 1000-00003. A refusal, unlike an unknown outcome, writes the number, the
  // error and state "5" to the bill.
  EXPECT_EQ(bills[5], u"6|1000-00003|ERR-10001|5"_s);
  EXPECT_TRUE(counts.documents.join(u'\n').contains(u": 결과를 알 수 없음 - 다음 승인작업에서"_s)) << "[" << counts.documents.join(u'\n').toStdString() << "]";

  // The sale callback runs for issued documents alone, so the three bills that failed must not
  // appear here.
  ASSERT_EQ(sales.size(), 2);
  EXPECT_EQ((QStringList{sales[0].kindWord, sales[0].number, sales[0].goodsCode, sales[0].name, sales[0].memberInfo}),
            (QStringList{u"전자세금"_s, u"1000-00001"_s, u"CMS"_s, u"가"_s, u"가 정보"_s}));
  EXPECT_EQ((QList<qint64>{sales[1].supply, sales[1].vat, sales[1].total}), (QList<qint64>{5000, 500, 5500}));

  // The rows come back to be issued. The next run settles the cash
  // receipt cancelled automatically (a network cancel) and issues it anew,
  // issues the refused invoice under the number no open request holds, and
  // leaves the invoice the service can say nothing about open: it is never
  // registered a second time.
  QStringList again;
  for (const ReceiptRow& row : loadReceiptTargets(dataFolder(), kPeriod))
    again.append(row.customerNo.trimmed() + u':' + receiptStateWord(row.state) + (row.ticked ? u"*"_s : QString()));
  // State "0" has an empty word, so bills 2 and 4 look untouched, while the refused bill 6 shows
  // its failure. It comes back unticked, so the next run tries it again without any action by the
  // user.
  EXPECT_EQ(again, (QStringList{u"2:"_s, u"4:"_s, u"5:*"_s, u"6:승인실패"_s}));
  goods.GDate = false;
  // The rows are loaded afresh so that the run sees the states the first one wrote. The sale
  // callback is optional and left out here.
  runReceiptIssue(dataFolder(), kPeriod, loadReceiptTargets(dataFolder(), kPeriod), goods, QDate(2026, 4, 2));
  // Bill 4 now has 1000-00002, the number after bill 3's in the cash series. Bill 2 still shows no
  // number and state "0".
  EXPECT_EQ(billsAsPeerReads().mid(1, 3), (QStringList{u"2|||0"_s, u"3|1000-00001||1"_s, u"4|1000-00002||1"_s}));
  // The gap at 1000-00002 stays, as the open request of bill 2 owns that number. Bill 6 is booked
  // under the 1000-00003 it was first refused with.
  EXPECT_EQ(liveRowsAsPeerReads(u"SLTAX.DBF"_s, {"SLTAX01", "SLTAX02"}),
            (QStringList{u"1000-00001|2026.03.10"_s, u"1000-00003|2026.04.02"_s}));
  // The item line keeps the withdrawal date 2026.03.10 even though its header is now dated by the
  // run.
  EXPECT_EQ(liveRowsAsPeerReads(u"SLTAXB.DBF"_s, {"SLTAXB01", "SLTAXB03"}).value(1), u"1000-00003|2026.03.10"_s);
}

// Two bills are issued for real and so have rows in the books; three more are given numbers that
// stand in neither book. Cancelling must withdraw the first two and leave the others approved.
TEST_F(ReceiptBatchTest, TheCancelWithdrawsBothKindsAndANumberMissingFromItsBookLeavesTheBillApproved) {
  startServices();
  addMemberWith(u"1"_s, u"가"_s, u"211-86-12345"_s);
  addMemberWith(u"3"_s, u"다"_s, QString(), u"010-1111-2222"_s);
  addReceiptBill(u"1"_s, "11", "1", 11000);
  addReceiptBill(u"3"_s, "11", "2", 5500);
  runReceiptIssue(dataFolder(), kPeriod, loadReceiptTargets(dataFolder(), kPeriod), ReceiptGoods{}, QDate(2026, 4, 2));
  addReceiptBill(u"7"_s, "11", "2", 2200, "1", "1000-00077");
  addReceiptBill(u"8"_s, "11", "1", 2200, "1", "1000-00088");
  addReceiptBill(u"9"_s, "11", "2", 2200, "1", "1000-00099");  // not ticked

  QList<ReceiptRow> rows = loadIssuedReceipts(dataFolder(), kPeriod);
  ASSERT_EQ(rows.size(), 5);
  // In the issued list a tick picks a row to be cancelled, the reverse of its meaning in the
  // target list. The last row, customer 9, stays unticked and must come through unchanged.
  for (int i = 0; i < 4; ++i) rows[i].ticked = true;
  QStringList cancelled;
  const ReceiptBatchCounts counts = runReceiptCancel(dataFolder(), kPeriod, rows,
                                                     [&](const QString& number) { cancelled.append(number); });
  EXPECT_EQ(counts.issued, 2);
  EXPECT_EQ(counts.refused, 2);
  // The same number twice is right: one is the invoice and the other the cash receipt, each the
  // first of its series.
  EXPECT_EQ(cancelled, (QStringList{u"1000-00001"_s, u"1000-00001"_s}));

  // A withdrawn bill goes back to state "0" but keeps its old number. One whose number isn't in
  // the book stays at state "1" and gets the reason 영수번호없음 in the message field.
  EXPECT_EQ(billsAsPeerReads(), (QStringList{u"1|1000-00001||0"_s, u"3|1000-00001||0"_s,
                                             u"7|1000-00077|영수번호없음|1"_s, u"8|1000-00088|영수번호없음|1"_s,
                                             u"9|1000-00099||1"_s}));
  EXPECT_EQ(liveRowsAsPeerReads(u"SLTAX.DBF"_s, {"SLTAX29"}), QStringList{u"연동취소"_s});
  // Bill 8 is an invoice too, but its number is looked up in the book first, so no withdrawal is
  // sent for it.
  EXPECT_EQ(etaxRequests(u"DeleteTaxInvoice"_s).size(), 1);
  // The cancel marks the existing receipt row and adds no second one. The two checks below cover
  // the first two and last two columns; SLEC21 between them is not compared.
  const QStringList receipts = liveRowsAsPeerReads(u"SLECASH.DBF"_s, {"SLEC10", "SLEC13", "SLEC21", "SLEC22", "SLEC23"});
  ASSERT_EQ(receipts.size(), 1);
  EXPECT_TRUE(receipts[0].startsWith(u"승인취소|취소승인|"_s)) << receipts[0].toStdString();
  EXPECT_TRUE(receipts[0].endsWith(u"|C00000001|발행취소"_s)) << receipts[0].toStdString();
  // Approved again in the list of bills to issue.
  EXPECT_EQ(idsOf(loadReceiptTargets(dataFolder(), kPeriod)), (QStringList{u"1"_s, u"3"_s}));
}

// The supplier's number is read back from the request journal, then the settings are changed, and
// both the printed page and the withdrawal must still use the number the invoice was sent with.
TEST_F(ReceiptBatchTest, AnInvoiceKeepsTheSupplierItWentOutAsThroughAChangeOfTheOfficesNumberAndName) {
  startServices();
  addMemberWith(u"1"_s, u"가"_s, u"211-86-12345"_s);
  addReceiptBill(u"1"_s, "11", "1", 11000);
  runReceiptIssue(dataFolder(), kPeriod, loadReceiptTargets(dataFolder(), kPeriod), ReceiptGoods{}, QDate(2026, 4, 2));
  const QList<JournalEntry> rows = RequestJournal(dataFolder()).all(etaxServiceName());
  ASSERT_EQ(rows.size(), 1);
  // The journal entry keeps the supplier's number as digits without hyphens, which is why the
  // comparisons below use that form.
  EXPECT_EQ(identityPart(rows[0].request.under, u"N"_s), u"1234567891"_s);

  // The office becomes a new corporation: another number and name.
  ini::writeValues(etaxSettingsFile(dataFolder()), {{u"ETAX"_s, u"NO"_s, u"220-81-62138"_s},
                                                    {u"ETAX"_s, u"COMP"_s, u"새법인"_s}});
  dbf::Table headers;
  xOpenSLTAX(dataFolder(), headers, true, false);
  // supplierAsSent is given the table and no invoice number, so the table has to stand on the
  // invoice's row before the call.
  headers.goTop();
  TSGSet now;
  // The identity passed in is the new one, so getting the old number and name back proves they
  // were taken from what was sent and not from this argument.
  now.SGS_FRNO = u"220-81-62138"_s;
  now.SGS_FRCOMP = u"새법인"_s;
  const TSGSet printed = supplierAsSent(headers, now);
  EXPECT_EQ(QString(printed.SGS_FRNO).remove(u'-'), u"1234567891"_s);
  EXPECT_EQ(printed.SGS_FRCOMP.trimmed(), u"우리직업소개소"_s);

  QList<ReceiptRow> issued = loadIssuedReceipts(dataFolder(), kPeriod);
  ASSERT_EQ(issued.size(), 1);
  issued[0].ticked = true;
  EXPECT_EQ(runReceiptCancel(dataFolder(), kPeriod, issued, {}).issued, 1);
  const QList<QJsonObject> withdrawals = etaxRequests(u"DeleteTaxInvoice"_s);
  ASSERT_EQ(withdrawals.size(), 1);
  // The service must be asked under 1234567891, the number it registered the invoice for; the
  // settings say 220-81-62138 by now.
  EXPECT_EQ(withdrawals[0][u"args"][u"CorpNum"].toString(), u"1234567891"_s);
}

}  // namespace
