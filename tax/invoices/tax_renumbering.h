#pragma once

#include "tax/invoices/tax_book_services.h"

#include <QString>

#include <functional>

namespace dbf {
class Table;
}

// The renumbering of TFormSLTaxChange: document numbers are text, so "10"
// sorts before "9"; left-padding every number shorter than a width with
// "0"s makes text order and numeric order agree. A document's item lines
// move with it. A number that went out to the e-tax service (the document
// holds a key there, or a batch registered it under its number) stays as
// it is: the service keeps the invoice under it.

// Why width cannot be applied to the book, or an empty text when it can:
// 10^width - 1 below the number of header records, a width above 10, a
// document it would renumber that a request in flight carries
// (inFlightRefusal), or two live documents whose numbers would become
// equal (one padded, the other padded or not). headers: SLTAX.DBF as the book shows it (the rows it
// would pad are those its filter lets through); every live row of the same
// table is compared, through a cursor of its own. The cursor of headers is
// left where it was. Engine failures throw Failure.
QString taxRenumberRefusal(dbf::Table& headers, int width);

// The number a document takes at width: its trimmed number left-padded
// with "0"s, or its trimmed number as it is when not shorter (digits or
// not: "A1" at 5 gives "000A1").
QString paddedTaxNumber(const QString& stored, int width);

// Gives the document headers stands on the number now, its row locked,
// written and committed, then each of its lines (lines in SLTAXB01 order)
// the same way. Engine failures throw Failure.
void renumberTaxDocument(dbf::Table& headers, dbf::Table& lines, const QString& now);

// Pads the numbers of the rows headers shows, in natural order, each row
// locked, written and committed on its own; then moves its lines (SLTAXB.DBF,
// each line locked, written and committed) and, for a customer's document
// (SLTAX22 "P") when hook is set, calls hook with the old and new number and
// the header's texts. progress gets each row's record number before it is
// done and returns false to stop there. The orders of both cursors are put
// back. Returns the number of documents renumbered. REQUIRES: the width was
// not refused. Engine failures throw Failure; rows done stay done.
int renumberTaxDocuments(dbf::Table& headers, dbf::Table& lines, int width, const TaxRenumberHook& hook,
                         const std::function<bool(qint64 recNo)>& progress);
