#pragma once

#include "tax/invoices/tax_amounts.h"

#include <QHash>
#include <QList>
#include <QString>

namespace dbf {
class Table;
}

// One document of the tax-invoice book as the entry screen holds it: the
// header's texts and amounts and its twenty item rows in screen order, and
// how it is read from and written to SLTAX.DBF and SLTAXB.DBF.

// One item row of the screen. A row whose item is blank is no line: it is
// not stored and counts in no total.
struct TaxItemRow {
  QString date;      // SLTAXB03 "YYYY.MM.DD"
  QString item;      // SLTAXB04
  QString standard;  // SLTAXB05
  QString unit;      // SLTAXB11 (the table keeps its first 6 bytes)
  qint64 price = 0;  // SLTAXB06
  qint64 quantity = 1;
  qint64 amount = 0;  // SLTAXB08
  qint64 vat = 0;     // SLTAXB10
  bool gross = false; // SLTAXB09 "Y"

  bool stored() const;
};

struct TaxDocument {
  // The header's text fields by name: SLTAX01 to SLTAX10, SLTAX19 to
  // SLTAX26, SLTAX29, SLTAX34 (SLTAX22 "C" for a company, "P" for a
  // business of the customer records).
  QHash<QString, QString> texts;
  // SLTAX13 to SLTAX18 by name.
  QHash<QString, qint64> amounts;
  QList<TaxItemRow> rows;  // kTaxLineCount rows

  QString text(const QString& field) const { return texts.value(field); }
  qint64 amount(const QString& field) const { return amounts.value(field); }
};

// The text fields the entry screen writes, in the header's order, and the
// amount fields.
const QStringList& taxHeaderTextFields();
const QStringList& taxHeaderAmountFields();

// A blank new document: every text blank, amounts 0, issue kind "청구",
// state "연동예정", buyer kind "C", date and rows blank (quantity 1).
TaxDocument blankTaxDocument();

// The document of the header row the cursor stands on: texts trimmed but
// SLTAX02, SLTAX04 and SLTAX34 as stored, amounts as
// stored, and its lines (codes "1" to "K" of its number, each found one
// filling the next row from the top). lines: SLTAXB.DBF, its order becomes
// SLTAXB01. Engine failures throw Failure.
TaxDocument readTaxDocument(dbf::Table& headers, dbf::Table& lines);

// The totals over the rows that will be stored (a blank item's amount is
// no line of the document, so it counts in no total).
TaxTotals storedRowTotals(const QList<TaxItemRow>& rows);

// document as it is stored: its header totals (SLTAX13 to SLTAX15) the sums
// of the rows that will be stored, whatever the boxes held, and its balance
// SLTAX18 by the balance rule over that grand total.
TaxDocument withStoredTotals(TaxDocument document);

// Why document cannot be kept whole (amountLimitProblem of the first
// amount past its limit: a stored row's unit price, amount or VAT, then the
// header amounts, the VAT total), or empty.
QString taxDocumentAmountProblem(const TaxDocument& document);

// Writes the header fields of document into the row the cursor stands on
// (locked by the caller): SLTAX01 number, the texts as typed (SLTAX03 right-
// aligned in 10), the amounts and the search key SLTAX65. SLTAX27, SLTAX28
// and SLTAX99 keep their values.
void writeTaxHeader(dbf::Table& headers, const TaxDocument& document, const QString& number);

// Writes the item rows: row n either rewrites the line stored under
// oldNumber + its own code (appending one when missing) as the next dense
// code under newNumber, or, with a blank item, deletes that line. Each line
// is locked, written and committed on its own. Engine failures throw
// Failure; lines written before stay written.
void writeTaxLines(dbf::Table& lines, const QString& oldNumber, const QString& newNumber,
                   const QList<TaxItemRow>& rows);

// TFormSLTaxItem.SaveInvoice: the document withStoredTotals is kept. A new
// document (recNo 0) is appended under number by appendTaxDocumentAs, and
// false is returned, with nothing written, when a live row holds number by
// then; otherwise the header row recNo is rewritten. Then the lines move
// from oldNumber (the number the document had when it was read; ignored for
// a new one) to number. The header cursor ends on the document. A document
// with an amount past its limit (taxDocumentAmountProblem) throws
// Failure(InvalidArgument) with that message before anything is written;
// engine failures throw Failure.
bool saveTaxDocument(dbf::Table& headers, dbf::Table& lines, const TaxDocument& document, qint64 recNo,
                     const QString& oldNumber, const QString& number);
