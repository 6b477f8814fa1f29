/*
 * Turns a book record and the office's e-tax settings into the text-valued invoice the service
 * takes, and chooses its line items by the book's switches. Head and lines are built apart:
 * buildTaxInvoice leaves the line list empty, and the link fills it from registerLineItems for a
 * new registration or from updateLineItems for a resend. Both lists come from the same item
 * builder, but the update may then blank some figures. Nothing is kept between calls.
 */
#include "tax/etax/etax_invoice.h"

#include "tax/etax/etax_settings.h"
#include "tax/etax/invoice_record.h"
#include "tax/identity/office_identity.h"
#include "tax/invoices/tax_settings.h"

namespace {

bool isYes(const QString& flag) { return flag == u"Y"; }

QString withoutDots(const QString& date) { return QString(date).remove(u'.'); }

QString amountText(qint64 value) { return QString::number(value); }

// One line item as a registration sends it.
TaxInvoiceTradeLineItem itemOf(const TTaxBaroLine& line, const TSGSet& book) {
  // The date is copied as it stands, so it must already be without dots; LoadItemLines strips them
  // when it fills the entries.
  TaxInvoiceTradeLineItem item;
  item.PurchaseExpiry = line.date;
  if (isYes(book.SGS_DANOK)) {
    // Item "Paper" with standard "A4" goes out as the name "Paper,A4" and Information stays empty;
    // without a standard no comma is added.
    item.Name = line.standard.isEmpty() ? line.item : line.item + u',' + line.standard;
  } else {
    item.Name = line.item;
    item.Information = line.standard;
  }
  item.ChargeableUnit = amountText(line.quantity);
  item.UnitPrice = amountText(line.unitPrice);
  item.Amount = amountText(line.supply);
  item.Tax = amountText(line.vat);
  return item;
}

// The same, with the update's hiding switches applied.
TaxInvoiceTradeLineItem updateItemOf(const TTaxBaroLine& line, const TSGSet& book) {
  TaxInvoiceTradeLineItem item = itemOf(line, book);
  // The " 외" is the suffix LoadItemLines gives a summary of several lines, for which one quantity
  // and unit price would mean nothing. The test wants exactly "N", so an empty SGS_DETOK still
  // sends the summary but keeps its units.
  const bool summaryName = book.SGS_DETOK == u"N" && line.item.contains(QStringLiteral(" 외"));
  const bool showUnits = !isYes(book.SGS_NODANS) && !summaryName;
  if (!showUnits || (isYes(book.SGS_ZEROHIDE) && line.quantity == 0)) item.ChargeableUnit.clear();
  if (!showUnits || (isYes(book.SGS_ZEROHIDE) && line.unitPrice == 0)) item.UnitPrice.clear();
  // One zero is enough to blank both fields: a supply of 50000 with VAT 0 goes out with neither
  // amount nor tax.
  if (isYes(book.SGS_ZEROBUGA) && (line.supply == 0 || line.vat == 0)) {
    item.Amount.clear();
    item.Tax.clear();
  }
  return item;
}

}  // namespace

TaxInvoice buildTaxInvoice(const TTaxBaro& record, const EtaxSettings& settings, const QString& key) {
  TaxInvoice invoice;
  invoice.PurposeType = record.receiptOrClaim == u"영수" ? 1 : 2;
  // With both switches on, "A" and "B" give "A B"; with ETC2 alone the joining blank comes first
  // and the final trim removes it.
  QString remark;
  if (isYes(settings.ETC1)) remark = record.remark1.trimmed();
  if (isYes(settings.ETC2)) remark = remark + u' ' + record.remark2.trimmed();
  invoice.Remark1 = remark.trimmed();
  invoice.SerialNum = record.number;
  invoice.AmountTotal = amountText(record.supplyTotal);
  invoice.TaxTotal = amountText(record.vatTotal);
  invoice.TotalAmount = amountText(record.grandTotal);
  const QString total = amountText(record.grandTotal);
  // At most one of the four fields is filled; a payment kind outside these leaves them all empty.
  if (record.paymentKind == u"현금") invoice.Cash = total;
  else if (record.paymentKind == u"수표") invoice.ChkBill = total;
  else if (record.paymentKind == u"어음") invoice.Note = total;
  else if (record.paymentKind == u"외상") invoice.Credit = total;
  invoice.WriteDate = withoutDots(record.issueDate);

  InvoiceParty& invoicer = invoice.InvoicerParty;
  invoicer.ContactID = settings.ID;
  invoicer.CorpNum = settings.corpNum();
  invoicer.MgtNum = key;
  // A field the office left at its placeholder goes out blank.
  invoicer.CorpName = settings.COMP;
  // The company and representative names are not blanked like the fields below, because
  // EtaxLink::callRefusal checks them through supplierRefusal before a send gets here.
  invoicer.CEOName = settings.NAME;
  invoicer.Addr = withoutPlaceholder("ADDR1", settings.ADDR1) + u' ' + withoutPlaceholder("ADDR2", settings.ADDR2);
  invoicer.BizClass = withoutPlaceholder("JONG", settings.JONG);
  invoicer.BizType = withoutPlaceholder("UP", settings.UP);
  invoicer.ContactName = withoutPlaceholder("CONTACT", settings.CONTACT);
  invoicer.TEL = withoutPlaceholder("TEL1", settings.TEL1);
  invoicer.HP = withoutPlaceholder("MOBILE", settings.MOBILE);
  invoicer.Email = withoutPlaceholder("EMAIL", settings.EMAIL);

  InvoiceParty& invoicee = invoice.InvoiceeParty;
  invoicee.CorpNum = record.businessNo.trimmed().remove(u'-');
  invoicee.CorpName = record.company.trimmed();
  invoicee.CEOName = record.ceo.trimmed();
  invoicee.Addr = record.address1.trimmed() + u' ' + record.address2.trimmed();
  invoicee.BizClass = record.businessItem.trimmed();
  invoicee.BizType = record.businessKind.trimmed();
  invoicee.ContactName = record.contact.trimmed();
  invoicee.HP = record.mobile.trimmed();
  invoicee.Email = record.email.trimmed();
  return invoice;
}

QList<TaxInvoiceTradeLineItem> registerLineItems(const TTaxBaro& record, const TSGSet& book) {
  // A list of one, whose quantity is the 1 that LoadItemLines gives the summary.
  if (!isYes(book.SGS_DETOK) || record.summaryOnly) return {itemOf(record.summary(), book)};
  QList<TaxInvoiceTradeLineItem> items;
  for (int n = 1; n <= record.itemEntryCount(); ++n) items.append(itemOf(record.entry(n), book));
  return items;
}

QList<TaxInvoiceTradeLineItem> updateLineItems(const TTaxBaro& record, const TSGSet& book) {
  if (!isYes(book.SGS_DETOK)) return {updateItemOf(record.summary(), book)};
  QList<TaxInvoiceTradeLineItem> items;
  for (int n = 1; n <= record.itemEntryCount(); ++n) items.append(updateItemOf(record.entry(n), book));
  return items;
}
