#pragma once

#include "cms/billing/receipts/receipt_goods.h"
#include "cms/billing/receipts/receipt_rows.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct BookingPlace;
struct CashAnswer;
struct EtaxAnswer;
struct JournalEntry;

namespace dbf {
class Table;
}

// How the receipt batch's requests are booked: each is about one bill
// (document "BILL|<period>|<customer>|<payer>|<discriminator>"), and its
// booking writes the receipt's book (SLECASH.DBF, or SLTAX.DBF with its line
// in SLTAXB.DBF) and then the bill's receipt fields (BCMS53 to BCMS55), each
// place only when it does not show the booking yet. The book row carries
// the request's key: a cash receipt its request stamp (SLEC24), an invoice
// its management key (SLTAX28) and the number it was sent under. So a
// booking cut anywhere is completed by the next batch of any month, on any
// PC, and never writes a second book row.

// The journal's name of the bill the cursor of bills stands on.
QString receiptBillDocument(const dbf::Table& bills, const QString& period);
// Goes to the bill of document, opening bills on its month; false when it
// is gone.
bool seekReceiptBill(const QString& dataFolder, const QString& document, dbf::Table& bills);
// The bill of document as the batch lists it (tab 1's data), or none.
std::optional<ReceiptRow> receiptRowOf(const QString& dataFolder, const QString& document);

// What one bill is issued for: the total is the withdrawn amount, the VAT
// its VAT part (xVatOf), the supply the rest.
struct ReceiptAmounts {
  qint64 supply = 0;
  qint64 vat = 0;
  qint64 total = 0;
};
ReceiptAmounts receiptAmountsOf(qint64 withdrawn);

// The places the booking of a cash-receipt answer for the bill of document
// writes: an issue accepted, the book's row ("receipt", numbered under the
// book's lock, carrying the stamp) and the bill ("bill": the number,
// "1"); refused or undone, the bill ("5" and why); a cancel accepted, the
// book's row of the bill's number ("receipt": cancelled) and the bill
// ("0"); otherwise the bill (why).
QList<BookingPlace> cashReceiptBillPlaces(const QString& dataFolder, const QString& document, bool cancel,
                                          const CashAnswer& answer, const ReceiptGoods& goods);

// The places the booking of an e-tax answer for the bill of entry (a
// registration or a withdrawal) writes: a registration made, the book's
// invoice ("invoice", under the number and key it went out with), its line
// ("line") and the bill ("bill": the number, "1"); refused, the bill ("5"
// and why); a withdrawal made, the invoice ("invoice": "연동취소") and the
// bill ("0"); refused, the bill (why).
QList<BookingPlace> invoiceBillPlaces(const QString& dataFolder, const JournalEntry& entry, const EtaxAnswer& answer,
                                      const ReceiptGoods& goods);

