#pragma once

#include <QString>

struct QuickSearchLedger;
struct SortOrderLedger;

// How the company dialogs search and sort the company table (SLC.DBF).
//
// The searches look for the typed text inside the derived keys of
// company_search_keys.h. The keys keep the letter case they were typed in,
// so the searches compare in ASCII capitals on both sides (UPPER(SLMnn)
// against the text in capitals): a name, an address or an other item is
// found however its Latin letters were typed, and a remembered search,
// which the settings give back in capitals, finds the same rows again.

// The quick search of TFormCorpSeek (" 빠른검색", key "CorpSeek"):
//  1. name, representative, contact and telephones: the text without
//     blanks and "-" in SLM65, or "/" and a company number; when nothing is
//     found and the continued search is ticked, the text without blanks in
//     the addresses (SLM66), then in the other items (SLM64), then the
//     trimmed text right-aligned in 10 characters in the number (SLM05);
//  2. the addresses: the text without blanks in SLM66;
//  3. the other items: the text without blanks in SLM64.
// Every search, with its row count, is remembered for the next showing.
// Process-wide constant.
const QuickSearchLedger& companySearch();

// The nine orders of TFormCorpSort, item n selecting the n-th tag of
// xOpenSLC. Process-wide constant.
const SortOrderLedger& companySortOrders();

// The filter of the duplicate list (TFormCorpDupe) and of the duplicate
// check of new entries: the companies whose name-and-phone key contains
// value without blanks and "-", compared as the quick search compares.
// Failure(InvalidArgument) for a value no literal can hold.
QString companyDuplicateFilter(const QString& value);
