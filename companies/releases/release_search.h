#pragma once

#include <QString>
#include <QStringList>

struct QuickSearchLedger;
struct SortOrderLedger;

// How the release screens show, search and sort SLMODEL.DBF.

// The grid columns of the ledger, the all-releases screen and the search:
// SLMODEL01, 02, 03, 04, 05, 06, 09, 07 and 08, and their titles as the
// ledger's labels name them.
const QStringList& releaseGridFields();
const QStringList& releaseGridTitles();

// The model column keeps this light blue (0xRRGGBB) in every order.
constexpr quint32 kReleaseModelColour = 0xDAEBFA;

// The release search TFormSLModelSeek (" 업체자료-일련번호검색", key
// "SLModelSeek1"): one search key, the search key SLMODEL66. The typed text
// loses its blanks and is looked for inside the key as typed (the key keeps
// the letter case of the fields); a blank text puts the caller's filter back. Nothing is kept
// between showings but the grid's layout and the window's place; each
// showing starts in serial order on the last row. Process-wide constant.
const QuickSearchLedger& releaseSearch();

// The seven orders of TFormSLModelSort, item n selecting tag n of
// xOpenSLMODEL: serial, date, model, product specs, importer, map serial,
// dealer. Process-wide constant.
const SortOrderLedger& releaseSortOrders();
