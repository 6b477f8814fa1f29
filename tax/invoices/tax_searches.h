#pragma once

#include <QString>
#include <QStringList>

struct QuickSearchLedger;
struct SortOrderLedger;

// How the tax-invoice book's dialogs search and sort.

// The document search TFormSLTaxSeek (" 빠른검색", key "SLTaxSeek4") over
// SLTAX.DBF: 1. the typed text without blanks and "-" inside the search key
// SLTAX65 as typed, or "/" and a buyer number (SLTAX03, right-aligned in
// 10); 2. the text without blanks inside the issue date SLTAX02. One row
// found is chosen at once. Nothing is kept between showings but the grid's
// layout and the window's place. Process-wide constant.
const QuickSearchLedger& taxDocumentSearch();

// The business search TFormSLSaupSeek (" 빠른검색", key "SLSaupSeekX5") over
// the business registrations ASDOC.DBF: the typed text without blanks and
// "-" inside ASDOC65 as typed, or "/" and a management number (ASDOC01).
// Process-wide constant.
const QuickSearchLedger& businessSearch();

// The five orders of TFormSLTaxSort, item n selecting tag n of xOpenSLTAX:
// number, issue date, buyer number, business number, trade name.
// Process-wide constant.
const SortOrderLedger& taxSortOrders();

// The fields the document search hands back, in their order, and which of
// them come back trimmed.
const QStringList& taxDocumentResultFields();
bool taxDocumentResultTrimmed(const QString& field);

// The fourteen fields the business search hands back, in the order of a
// BusinessRegistration, and which come back trimmed.
const QStringList& businessResultFields();
bool businessResultTrimmed(const QString& field);
