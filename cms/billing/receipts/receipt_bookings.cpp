/*
 * Turns the answer of a service into the list of places where it must be booked: the receipt or
 * invoice, the invoice's line, and the bill. Each place pairs a check whether it already shows the
 * answer with the write that makes it do so, which lets an interrupted booking be taken up again
 * without a second row. The places open their own tables and find the bill by its document, not by
 * a caller's cursor. Their order counts: the bill comes last, because its number is looked up in
 * the row the first place wrote.
 */
#include "cms/billing/receipts/receipt_bookings.h"

#include "foundation/journal/document_marks.h"
#include "foundation/journal/booking_place.h"
#include "foundation/journal/booking_rows.h"
#include "foundation/journal/request_journal.h"
#include "foundation/journal/sent_under.h"
#include "foundation/routines/number_routines.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/period_tables.h"
#include "foundation/tables/table_openers.h"
#include "platform/dbf/table.h"
#include "platform/text/cp949.h"
#include "tax/cash_receipts/cash_receipt_records.h"
#include "tax/cash_receipts/cash_receipt_requests.h"
#include "tax/etax/etax_requests.h"
#include "tax/invoices/tax_amounts.h"
#include "tax/invoices/tax_book_rows.h"
#include "tax/numbering/book_numbers.h"

namespace {

using namespace Qt::StringLiterals;

const QString kBookedCancelReason = u"발행취소"_s;
const QString kBookedNetCancelled = u"망취소성공"_s;
// Written to SLTAX29 by a booked registration and sought there by seekInvoice, so both must use
// the same text.
const QString kRegistered = u"연동완료"_s;

QString bookText(const dbf::Table& table, QStringView field) { return table.text(field).trimmed(); }

// "202403" becomes "2024.03".
QString monthOfPeriod(const QString& period) { return period.left(4) + u'.' + period.mid(4, 2); }

// The parts of a bill's document.
struct BillRef {
  QString period, customer, payer, discriminator;
  // Takes apart what receiptBillDocument joined, in the same order. A missing part reads as empty,
  // so a malformed document gives an empty period, which seekReceiptBill turns down.
  explicit BillRef(const QString& document) {
    const QStringList parts = document.split(u'|');
    period = parts.value(1);
    customer = parts.value(2);
    payer = parts.value(3);
    discriminator = parts.value(4);
  }
};

// Writes the receipt fields of the bill the cursor stands on; a null
// number keeps BCMS53.
void writeReceiptBill(dbf::Table& bills, const QString& number, const QString& result, const QString& state) {
  // The commit comes before the unlock, so that the next PC to get the record finds the new fields
  // written.
  bills.lockRecord();
  if (!number.isNull()) bills.setText(u"BCMS53", number);
  bills.setText(u"BCMS54", result);
  if (!state.isNull()) bills.setText(u"BCMS55", state);
  bills.commit();
  bills.unlockRecord();
}

// The bill's place: its receipt fields as number (null: kept), result and
// state, and whether it shows them.
BookingPlace billPlace(const QString& dataFolder, const QString& document, std::function<QString()> number,
                       const QString& result, const QString& state) {
  return {u"bill"_s,
          [=] {
            dbf::Table bills;
            // A bill that is gone counts as booked, as there is nothing left to write to.
            if (!seekReceiptBill(dataFolder, document, bills)) return true;
            const QString wanted = number ? number() : QString();
            // The result is cut to 20 and trimmed before the comparison, as the stored text is; a
            // longer reason would otherwise never match.
            return bookText(bills, u"BCMS55") == state &&
                   bookText(bills, u"BCMS54") == cp949::cutToWidth(result, 20).trimmed() &&
                   (wanted.isNull() || bookText(bills, u"BCMS53") == wanted.trimmed());
          },
          [=] {
            dbf::Table bills;
            if (seekReceiptBill(dataFolder, document, bills))
              writeReceiptBill(bills, number ? number() : QString(), result, state);
          }};
}

// The book's cash receipt of a bill that carries the request's stamp and
// the approval the service gave it, found by its identification number (tag
// SLEC04): two members' receipts to one number are two rows, whatever their
// stamps; its number, or empty.
QString receiptNumberOfStamp(const QString& dataFolder, const QString& idNumber, const QString& stamp,
                             const QString& approvalNo) {
  dbf::Table book;
  xOpenSLECASH(dataFolder, book, true, false);
  book.setOrder(book.orderOf(u"SLEC04"));
  QString number;
  // An empty identification number finds nothing. Otherwise the walk covers the rows of that
  // number, ends when the number changes, and stops at the first row with both the stamp and the
  // approval.
  if (!idNumber.isEmpty() && book.seek(idNumber))
    book.walk([&] {
      if (bookText(book, u"SLEC04") != idNumber) return false;
      if (bookText(book, u"SLEC24") == stamp && bookText(book, u"SLEC05") == approvalNo.trimmed())
        number = bookText(book, u"SLEC18");
      return number.isEmpty();
    });
  return number;
}

// Goes to the book's invoice that holds key: numbered number, or else any
// registered one (number taken by another row when it was booked).
bool seekInvoice(dbf::Table& headers, const QString& number, const QString& key) {
  // The direct way first: the row under number, accepted only when it carries key, since another
  // PC may have taken that number for a different invoice.
  headers.setOrder(headers.orderOf(u"SLTAX01"));
  if (headers.seek(xPadRight(number, 10)) && bookText(headers, u"SLTAX28") == key) return true;
  headers.setOrder(headers.orderOf(u"SLTAX29"));
  qint64 row = 0;
  // The fallback walks the rows of each state in turn. The withdrawn state is included so that a
  // withdrawal already booked is still found and recognized as done.
  for (const QString& state : {kRegistered, u"발행완료"_s, u"연동취소"_s}) {
    if (!headers.seek(state)) continue;
    headers.walk([&] {
      if (bookText(headers, u"SLTAX29") != state) return false;
      if (bookText(headers, u"SLTAX28") == key) row = headers.recNo();
      return row == 0;
    });
    if (row != 0) break;
  }
  // The walk only notes the record number; the cursor is put on the row afterwards, where the
  // callers read and write.
  if (row != 0) headers.go(row);
  return row != 0;
}

// Empty as long as the invoice is not in the book, which is how registerPlaces tells whether it
// still has to be appended.
QString invoiceNumberOf(const QString& dataFolder, const EtaxNumberedKey& key) {
  dbf::Table headers;
  xOpenSLTAX(dataFolder, headers, true, false);
  return seekInvoice(headers, key.number, key.managementKey) ? bookText(headers, u"SLTAX01") : QString();
}

// Appends under wanted, or under the next free number when another PC
// took wanted meanwhile.
BookNumberResult appendBookedUnder(const QString& wanted, const std::function<BookNumberResult(const QString&)>& append) {
  // The empty number on the second try leaves the choice to append. If "A12" was sent but another
  // PC booked its own "A12" first, the row gets another number and is found later by its key.
  BookNumberResult result = append(wanted);
  return result.taken ? append(QString()) : result;
}

QList<BookingPlace> cashIssuePlaces(const QString& dataFolder, const QString& document, const CashAnswer& answer,
                                    const ReceiptGoods& goods) {
  using Result = CashAnswer::Result;
  // Without an approval there is no receipt to book: the bill alone is marked failed, and can be
  // issued again.
  if (answer.result != Result::Accepted) {
    const QString why = answer.result == Result::Undone ? kBookedNetCancelled : answer.message;
    // Worked out when the bill is booked, not when the place is listed, from the book as it stands
    // then.
    const std::function<QString()> proposed = [dataFolder] {
      dbf::Table book;
      xOpenSLECASH(dataFolder, book, true, false);
      return proposeCashReceiptNumber(book).number;
    };
    // For an undone approval the empty function keeps the bill's number; a refusal shows the
    // number the receipt would have had.
    return {billPlace(dataFolder, document, answer.result == Result::Undone ? std::function<QString()>() : proposed,
                      why, receipt_state::kFailed)};
  }
  // Read once here and copied into the places below, so their check and write work from the same
  // row.
  const std::optional<ReceiptRow> row = receiptRowOf(dataFolder, document);
  const QString idNumber = row ? row->idNumber.trimmed() : QString();
  const QString stamp = answer.stamp;
  const auto number = [=] { return receiptNumberOfStamp(dataFolder, idNumber, stamp, answer.approvalNo); };
  // A missing row counts as booked. The write uses row without testing it, so the check has to be
  // asked first.
  const BookingPlace receipt{
      u"receipt"_s, [=] { return !row || !number().isEmpty(); },
      [=] {
        const ReceiptAmounts amounts = receiptAmountsOf(row->amount);
        dbf::Table book;
        xOpenSLECASH(dataFolder, book, true, false);
        book.setOrder(book.orderOf(u"SLEC18"));
        // The proposal is only a wish: another PC may take the number before the row is appended,
        // and appendBookedUnder then goes on to a free one.
        appendBookedUnder(proposeCashReceiptNumber(book).number, [&](const QString& wanted) {
          return appendCashReceipt(book, wanted, [&](dbf::Table& added) {
            added.setText(u"SLEC01", row->withdrawalDate);
            added.setText(u"SLEC02", monthOfPeriod(BillRef(document).period));
            added.setText(u"SLEC03", row->idKind);
            added.setText(u"SLEC04", row->idNumber);
            added.setText(u"SLEC05", answer.approvalNo);
            added.setNumber(u"SLEC06", double(amounts.supply));
            added.setNumber(u"SLEC07", double(amounts.vat));
            added.setNumber(u"SLEC09", double(amounts.total));
            added.setText(u"SLEC10", cash_receipt::kApproved);
            added.setText(u"SLEC13", answer.message);
            // Follows the message on purpose: the mark is added to SLEC13 beside the text already
            // there, and setting the text afterwards would overwrite it.
            if (!answer.under.isEmpty())
              setUnderKeepingText(added, u"SLEC13",
                                  keepSentUnder(dataFolder, QString::fromUtf16(kCashService), answer.under));
            added.setText(u"SLEC14", xPadLeft(row->customerNo, 10));
            added.setText(u"SLEC15", row->name);
            added.setText(u"SLEC16", u"P");
            added.setText(u"SLEC17", goods.GName);
            // Together with SLEC04 and SLEC05 this is what receiptNumberOfStamp looks for. A row
            // without it would not be recognized, and the receipt would be appended a second time.
            added.setText(u"SLEC24", stamp);
          });
        });
      }};
  return {receipt, billPlace(dataFolder, document, number, QString(), receipt_state::kApproved)};
}

QList<BookingPlace> cashCancelPlaces(const QString& dataFolder, const QString& document, const CashAnswer& answer) {
  using Result = CashAnswer::Result;
  // A cancel that failed leaves the receipt valid: the bill stays approved, keeps its number and
  // shows the reason.
  if (answer.result != Result::Accepted)
    return {billPlace(dataFolder, document, {}, answer.result == Result::Undone ? kBookedNetCancelled : answer.message,
                      receipt_state::kApproved)};
  // Goes from the bill to its receipt by BCMS53 and leaves book on that row. False when the bill,
  // its number or the receipt is missing.
  const auto open = [=](dbf::Table& book) {
    dbf::Table bills;
    if (!seekReceiptBill(dataFolder, document, bills)) return false;
    const QString number = bookText(bills, u"BCMS53");
    xOpenSLECASH(dataFolder, book, true, false);
    book.setOrder(book.orderOf(u"SLEC18"));
    return !number.isEmpty() && book.seek(xPadRight(number, 10)) && bookText(book, u"SLEC18") == number;
  };
  const BookingPlace receipt{u"receipt"_s,
                             [=] {
                               dbf::Table book;
                               // A receipt that cannot be found counts as booked, since no row is
                               // left to mark as cancelled.
                               return !open(book) || bookText(book, u"SLEC10") == cash_receipt::kCancelled;
                             },
                             [=] {
                               dbf::Table book;
                               if (open(book))
                                 writeCashReceiptCancel(book, true, kBookedCancelReason, answer.approvalNo, answer.message,
                                                        answer.stamp);
                             }};
  // The bill keeps the number of the cancelled receipt; its state goes back to none, which the
  // issue batch accepts again.
  return {receipt, billPlace(dataFolder, document, {}, QString(), receipt_state::kNone)};
}

QList<BookingPlace> registerPlaces(const QString& dataFolder, const JournalEntry& entry, const EtaxAnswer& answer,
                                   const ReceiptGoods& goods) {
  const QString document = entry.request.document;
  const EtaxNumberedKey key = etaxNumberedKeyOf(entry.request.key);
  // A refused registration shows in the bill the number it was sent under, taken from the
  // journal's key.
  if (!answer.done) return {billPlace(dataFolder, document, [key] { return key.number; }, answer.result, receipt_state::kFailed)};
  const std::optional<ReceiptRow> row = receiptRowOf(dataFolder, document);
  const QString under = entry.request.under;
  // Shared by all three places: it finds the invoice by its management key, so the line and the
  // bill follow the number actually booked, even where it differs from key.number.
  const auto number = [=] { return invoiceNumberOf(dataFolder, key); };
  // As with the cash receipt, a missing row counts as booked, and the write relies on the check
  // having ruled that out.
  const BookingPlace invoice{
      u"invoice"_s, [=] { return !row || !number().isEmpty(); },
      [=] {
        const ReceiptAmounts amounts = receiptAmountsOf(row->amount);
        dbf::Table headers;
        xOpenSLTAX(dataFolder, headers, true, false);
        headers.setOrder(headers.orderOf(u"SLTAX01"));
        appendBookedUnder(key.number, [&](const QString& wanted) {
          return appendNumberedRow(headers, u"SLTAX01"_s, wanted, [&](dbf::Table& book) {
            // The date the invoice was sent with, from the journal's key. A booking made days
            // later must not put its own date here.
            book.setText(u"SLTAX02", key.writeDate);
            book.setText(u"SLTAX03", xPadLeft(row->customerNo, 10));
            book.setText(u"SLTAX04", row->idNumber);
            book.setText(u"SLTAX05", row->company);
            book.setText(u"SLTAX06", row->ceo);
            book.setText(u"SLTAX07", row->address1);
            book.setText(u"SLTAX08", row->address2);
            book.setText(u"SLTAX09", row->businessType);
            book.setText(u"SLTAX10", row->businessItem);
            book.setNumber(u"SLTAX13", double(amounts.supply));
            book.setNumber(u"SLTAX14", double(amounts.vat));
            book.setNumber(u"SLTAX15", double(amounts.total));
            book.setText(u"SLTAX21", u"영수");
            book.setText(u"SLTAX22", u"P");
            book.setText(u"SLTAX23", u"현금");
            book.setText(u"SLTAX24", row->contact);
            book.setText(u"SLTAX25", row->mobile);
            book.setText(u"SLTAX26", row->email);
            setTextKeepingMark(book, u"SLTAX27", answer.result);
            // What it went out under goes with the invoice, as a book's does.
            if (!under.isEmpty())
              setUnderKeepingText(book, u"SLTAX27", keepSentUnder(dataFolder, etaxServiceName(), under));
            // The key and the state below it are what seekInvoice recognizes the invoice by;
            // without them it would be booked again.
            book.setText(u"SLTAX28", key.managementKey);
            book.setText(u"SLTAX29", kRegistered);
            // Built from the number stored in the row, not from key.number, because the row may
            // have been given another one.
            book.setText(u"SLTAX65", taxSearchKey(book.text(u"SLTAX01"), row->idNumber, row->company));
          });
        });
      }};
  const BookingPlace line{u"line"_s,
                          [=] {
                            const QString written = number();
                            // Without an invoice there is no number to look under, so the line
                            // does not count as booked.
                            if (written.isEmpty()) return false;
                            dbf::Table lines;
                            xOpenSLTAXB(dataFolder, lines, true, false);
                            // The index joins the number, ten wide, and the line number: "A12" is
                            // sought as "A12", seven blanks and "1".
                            return lines.seek(xPadRight(written, 10) + u'1');
                          },
                          [=] {
                            const QString written = number();
                            if (written.isEmpty() || !row) return;  // no invoice to give a line
                            const ReceiptAmounts amounts = receiptAmountsOf(row->amount);
                            dbf::Table lines;
                            xOpenSLTAXB(dataFolder, lines, true, false);
                            appendBookingRow(lines, u"SLTAXB01");
                            lines.setText(u"SLTAXB01", written);
                            lines.setText(u"SLTAXB02", u"1");
                            lines.setText(u"SLTAXB03", row->withdrawalDate);
                            lines.setText(u"SLTAXB04", goods.GName);
                            lines.setText(u"SLTAXB05", goods.GSpec);
                            // The unit price and, in SLTAXB08, the amount are both the supply
                            // amount, as the quantity between them is 1.
                            lines.setNumber(u"SLTAXB06", double(amounts.supply));
                            lines.setNumber(u"SLTAXB07", 1);
                            lines.setNumber(u"SLTAXB08", double(amounts.supply));
                            lines.setText(u"SLTAXB09", u"N");
                            lines.setNumber(u"SLTAXB10", double(amounts.vat));
                            lines.setText(u"SLTAXB11", u"");
                            lines.commit();
                            lines.unlockRecord();
                          }};
  // The invoice has to be first: number() is empty until it is in the book, and both the line and
  // the bill take their number from it.
  return {invoice, line, billPlace(dataFolder, document, number, QString(), receipt_state::kApproved)};
}

QList<BookingPlace> withdrawPlaces(const QString& dataFolder, const JournalEntry& entry, const EtaxAnswer& answer) {
  const QString document = entry.request.document;
  // The service still holds the invoice, so the bill stays approved with its number and only the
  // reason is written.
  if (!answer.done) return {billPlace(dataFolder, document, {}, answer.result, receipt_state::kApproved)};
  const QString key = entry.request.key;
  // Starts from the bill's number, but the key decides: seekInvoice goes on through the states
  // when that number belongs to another invoice.
  const auto open = [=](dbf::Table& headers) {
    dbf::Table bills;
    if (!seekReceiptBill(dataFolder, document, bills)) return false;
    xOpenSLTAX(dataFolder, headers, true, false);
    return seekInvoice(headers, bookText(bills, u"BCMS53"), key);
  };
  const BookingPlace invoice{u"invoice"_s,
                             [=] {
                               dbf::Table headers;
                               // Booked when the invoice already shows the withdrawn state, or
                               // when there is no invoice to write it to.
                               return !open(headers) || bookText(headers, u"SLTAX29") == u"연동취소"_s;
                             },
                             [=] {
                               dbf::Table headers;
                               if (open(headers)) recordTaxLinkCancel(headers, true, answer.result);
                             }};
  return {invoice, billPlace(dataFolder, document, {}, QString(), receipt_state::kNone)};
}

}  // namespace

// Names the bill by its contents, for example BILL|202403|C1|P1|D1, so that a request can find it
// again in a later run. bills must stand on the bill. BillRef reads the parts by position, so
// their order may not change.
QString receiptBillDocument(const dbf::Table& bills, const QString& period) {
  return QStringList{u"BILL"_s, period, bookText(bills, u"BCMS01"), bookText(bills, u"BCMS02"), bookText(bills, u"BCMS23")}
      .join(u'|');
}

bool seekReceiptBill(const QString& dataFolder, const QString& document, dbf::Table& bills) {
  const BillRef ref(document);
  // The period names the table to open, so anything but six characters is turned down before
  // opening.
  if (ref.period.size() != 6) return false;
  xOpenBillM(dataFolder, bills, true, false, ref.period);
  bills.setOrder(bills.orderOf(u"BCMS02"));
  // The index key is the payer, eleven wide, followed by the discriminator, six wide. The document
  // holds both trimmed, so they are padded back to those widths.
  if (!bills.seek(xPadRight(ref.payer, 11) + xPadRight(ref.discriminator, 6))) return false;
  qint64 row = 0;
  bills.walk([&] {
    // Several bills can share payer and discriminator; the walk goes through just these until the
    // customer matches too.
    if (bookText(bills, u"BCMS02") != ref.payer || bookText(bills, u"BCMS23") != ref.discriminator) return false;
    if (bookText(bills, u"BCMS01") == ref.customer) row = bills.recNo();
    return row == 0;
  });
  if (row != 0) bills.go(row);
  return row != 0;
}

// Finds the record first, then picks it out of the month's list by record number. It is empty when
// the bill is gone and also when loadReceiptTargets does not list it. Each call loads the whole
// month.
std::optional<ReceiptRow> receiptRowOf(const QString& dataFolder, const QString& document) {
  dbf::Table bills;
  if (!seekReceiptBill(dataFolder, document, bills)) return std::nullopt;
  const qint64 recNo = bills.recNo();
  for (const ReceiptRow& row : loadReceiptTargets(dataFolder, BillRef(document).period))
    if (row.recNo == recNo) return row;
  return std::nullopt;
}

ReceiptAmounts receiptAmountsOf(qint64 withdrawn) {
  // The supply amount is the remainder after the tax, so the two always add up to the total
  // whatever the rounding: if the tax of 10000 is 909, the supply is 9091.
  const qint64 vat = xVatOf(withdrawn);
  return {withdrawn - vat, vat, withdrawn};
}

QList<BookingPlace> cashReceiptBillPlaces(const QString& dataFolder, const QString& document, bool cancel,
                                          const CashAnswer& answer, const ReceiptGoods& goods) {
  return cancel ? cashCancelPlaces(dataFolder, document, answer) : cashIssuePlaces(dataFolder, document, answer, goods);
}

QList<BookingPlace> invoiceBillPlaces(const QString& dataFolder, const JournalEntry& entry, const EtaxAnswer& answer,
                                      const ReceiptGoods& goods) {
  // Any kind other than a withdrawal is booked as a registration, so a new kind of request needs
  // its own branch here.
  return entry.request.kind == QStringView(kEtaxDeleteKind) ? withdrawPlaces(dataFolder, entry, answer)
                                                           : registerPlaces(dataFolder, entry, answer, goods);
}

