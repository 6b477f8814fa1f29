#pragma once

#include "tax/invoices/tax_book_services.h"

// The book's receivers for the tax-invoice print (F7: the official layout
// for SGS_SFORM "5", else the pre-printed forms), the statement print (F8),
// the issue lists (F9, F10), the renumbering (pop-up 4) and the company
// history ("개별발행이력", the instance the program created at start;
// nothing without one). Each is set in services; the others are left as they are.
void addTaxBookPrintReceivers(TaxBookServices& services);
