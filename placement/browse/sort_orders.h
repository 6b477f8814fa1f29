#pragma once

#include "platform/dbf/table.h"

#include <QChar>
#include <QString>
#include <QStringList>

// The sort orders the three ledgers offer in their sort-order dialogs. Item
// n (1-based) of a ledger selects order number n of the ledger's data set,
// that is the n-th tag its opener creates; the item captions carry the key
// that selects them ("1." to "9.", then "A.", "B." ...).
struct SortOrderLedger {
  QStringList items;     // the captions, in order
  QString positionKey;   // the window's section in SLPOSITION.INI
  bool placeOnCreate;    // the window is placed when created, not when shown
  int defaultTop = 300;  // the window's place when none is stored
  int defaultLeft = 450;
  // The one button, which closes the dialog; F12 presses it too when its
  // caption names that key.
  QString okCaption = QStringLiteral("확인[Esc]");
};

// The job seekers (ILM.DBF: TFormIkSupSort), job offers (ILY.DBF:
// TFormIKCliSort) and placements (ILS.DBF: TFormIKSerSort). Process-wide
// constants.
const SortOrderLedger& jobSeekerSortOrders();
const SortOrderLedger& jobOfferSortOrders();
const SortOrderLedger& placementSortOrders();

// The 0-based item a typed character selects among itemCount items, or -1.
// Only the characters "1" (code 49) to "E" (code 69) select: their position
// in "123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", and a position past the last item
// selects the last one. The other characters of that range (":" to "@")
// and every other character, lower-case letters included, select none.
int sortItemForKey(QChar key, int itemCount);

// The 0-based item that shows table's current order: order - 1, or -1 when
// the table has no active tag or an order beyond the items.
int sortItemOfOrder(const dbf::Table& table, int itemCount);

// Selects order item + 1 of table, the cursor staying on its row.
// Failure(NotFound) when the table has fewer tags.
void applySortItem(dbf::Table& table, int item);
