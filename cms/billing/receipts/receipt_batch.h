#pragma once

#include "cms/billing/receipts/receipt_bookings.h"
#include "cms/billing/receipts/receipt_goods.h"
#include "cms/billing/receipts/receipt_rows.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The two batches of the receipt screen over one month's bills: the issue
// of an electronic tax invoice (e-tax link, tax/etax/etax_link.h) or a cash
// receipt (approval link, tax/cash_receipts/cash_receipt_approval.h) per
// bill, and their cancel. A fresh link serves each row. Books: SLTAX.DBF
// with its line in SLTAXB.DBF, SLECASH.DBF; their numbers come from the
// books' numbering (tax/numbering/book_numbers.h), taken under the book's
// lock when the row is written, so two PCs never store one number. Each
// outcome is written into its bill (BCMS53 to BCMS55) at once, under the
// bill's record lock.
//
// Every request goes through the request journal and is booked through
// receipt_bookings.h: each batch first settles the requests earlier
// batches of any month left open, cash receipts and invoices alike; a bill
// whose last request is unsettled, or that another PC holds, is passed
// over and named in the counts' documents; a bill withdrawn with 0 or less
// is never sent. An invoice goes out under a number no open registration
// holds, and is booked under the number and key it went out with.
//
// A refusal of the service, and a transport failure of one row (no
// connection, a time-out, a fault), are written into that bill and the
// batch goes on with the next row. An e-tax call the user stopped is
// written the same way and ends the batch. Engine failures throw Failure and end the
// batch; rows written so far stay written. User-interface thread only; the
// service calls run through awaitPeer (foundation/net/peer_wait.h).

// What the sale hook of the host is told of an issued receipt.
struct ReceiptSale {
  QString goodsCode, goodsName, goodsSpec;
  QString kindWord;  // "전자세금" or "현금영수"
  QString number;
  qint64 vat = 0, total = 0, quantity = 1, supply = 0;
  QString salesPerson, withdrawalDate, memberInfo, name, customerNo;
  QString goodsGroup;
};
using ReceiptSaleHook = std::function<void(const ReceiptSale& sale)>;
// Told the document number of an accepted cancel.
using ReceiptCancelHook = std::function<void(const QString& number)>;

struct ReceiptBatchCounts {
  int issued = 0;  // or cancelled
  int refused = 0;
  bool stopped = false;  // the user stopped a call; later rows were left
  // Per bill whose cash receipt the batch asked for or settled: "P1-000001:
  // 승인 A00000001" (cash_receipt_requests.h).
  QStringList documents;
  // Whether documents holds news: requests of earlier batches settled, or
  // bills left waiting.
  bool hasNews = false;
};

// The issue batch over rows (tab 1) of period ("YYYYMM"): every unticked
// row, in order, whose bill still asks for a receipt (state neither "1" nor
// "4": another PC may have issued it since the list was read). Approved:
// the book row, then the bill BCMS53 the number, BCMS54 empty, BCMS55 "1",
// and the sale hook when installed. Refused: the bill BCMS53 the number the
// row would have had, BCMS54 the reason, BCMS55 "5"; the book is left
// alone. goods as read at the start; today dates an invoice unless
// goods.GDate.
ReceiptBatchCounts runReceiptIssue(const QString& dataFolder, const QString& period, const QList<ReceiptRow>& rows,
                                   const ReceiptGoods& goods, QDate today, const ReceiptSaleHook& onSale = {});

// The cancel batch over rows (tab 2): every ticked row whose bill is still
// approved. The document is looked up in its book by the bill's BCMS53
// (missing: "영수번호없음") and withdrawn at its service. Accepted: the
// book row records the cancel, the bill BCMS54 empty and BCMS55 "0", the
// cancel hook when installed; otherwise the bill's BCMS54 the reason.
ReceiptBatchCounts runReceiptCancel(const QString& dataFolder, const QString& period, const QList<ReceiptRow>& rows,
                                    const ReceiptCancelHook& onCancel = {});
