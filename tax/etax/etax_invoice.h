#pragma once

#include <QList>
#include <QString>

struct EtaxSettings;
struct TSGSet;
struct TTaxBaro;

// The invoice as the e-tax service takes it (its TaxInvoice type, less the
// broker party the system never sends), and how the link builds it from a
// book record. Every value travels as text: amounts as decimal digits, dates
// as "YYYYMMDD". Pure functions; thread-safe.

struct InvoiceParty {
  QString ContactID, CorpNum, MgtNum, CorpName, TaxRegID, CEOName, Addr, BizClass, BizType, ContactName, TEL, HP,
      Email;
};

struct TaxInvoiceTradeLineItem {
  QString PurchaseExpiry, Name, Information, ChargeableUnit, UnitPrice, Amount, Tax, Description;
};

struct TaxInvoice {
  QString InvoiceKey;
  InvoiceParty InvoicerParty;
  InvoiceParty InvoiceeParty;
  QString InvoiceeASPEmail;
  int IssueDirection = 1;
  int TaxInvoiceType = 1;
  int TaxType = 1;
  int TaxCalcType = 1;
  int PurposeType = 1;
  QString ModifyCode, Kwon, Ho, SerialNum, Cash, ChkBill, Note, Credit, WriteDate, AmountTotal, TaxTotal,
      TotalAmount, Remark1, Remark2, Remark3;
  QList<TaxInvoiceTradeLineItem> TaxInvoiceTradeLineItems;
};

// The invoice of record under management key, without line items: the
// member's company (from settings) supplies, the record's receiver
// receives; the payment kind's field gets the grand total; Remark1 holds
// remark 1 (ETC1 "Y") and remark 2 (ETC2 "Y").
TaxInvoice buildTaxInvoice(const TTaxBaro& record, const EtaxSettings& settings, const QString& key);

// The line items of a registration: the summary entry alone when
// SGS_DETOK is not "Y" or the record is summary-only, else entries 1 to
// the line count. SGS_DANOK "Y" puts the standard after the name.
QList<TaxInvoiceTradeLineItem> registerLineItems(const TTaxBaro& record, const TSGSet& book);

// The line items of an update: entries 1 to the line count with SGS_DETOK
// "Y" (the summary-only flag is not consulted), else the summary entry;
// quantity, unit price, amount and VAT are left empty as the book's hiding
// switches say (SGS_NODANS, SGS_ZEROHIDE, SGS_ZEROBUGA, and a summary name
// " 외" in summary mode).
QList<TaxInvoiceTradeLineItem> updateLineItems(const TTaxBaro& record, const TSGSet& book);
