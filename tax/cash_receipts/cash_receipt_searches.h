#pragma once

#include <QString>
#include <QStringList>

struct QuickSearchLedger;
struct SortOrderLedger;

// How the cash-receipt book's dialogs search and sort.

// The receipt search TFormSLECashSeek (" 빠른검색", key "SLECashSeek4")
// over SLECASH.DBF, listed in issue-date order: 1. the typed text without
// blanks and "-" inside the search key SLEC65, or "/" and a customer number
// (SLEC14, right-aligned in 10; the book has no tag on it, so the number is
// found by a filter); 2. the text without blanks inside the issue date
// SLEC01. One row found is chosen at once. Nothing is kept between showings
// but the grid's layout and the window's place. Process-wide constant.
const QuickSearchLedger& cashReceiptSearch();

// The two orders of TFormSLECashSort: 1. receipt number (tag SLEC18),
// 2. issue date (SLEC01). Process-wide constant.
const SortOrderLedger& cashReceiptSortOrders();
