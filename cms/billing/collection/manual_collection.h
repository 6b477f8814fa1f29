#pragma once

#include <QString>

// Money a member pays outside the withdrawal, booked by hand on the bill of
// the collection month or on the member's bill of the month before, and the
// cancellation of such a collection. Writes the bill files of both months
// (BILL/M<yyyymm>.DBF), one row of the payment history SLCMSP.DBF and the
// member's running totals in SLCMS.DBF (a collection through the booking
// every collection goes through, collection_booking.h). Every changed row is locked,
// written and released on its own: when a later step finds no row, the
// earlier steps stay done. Failures of the engine pass on. User-interface
// thread only.

// The bill a collection works on: the caller's row of the collection screen.
struct ManualCollectionTarget {
  QString dataFolder;     // openerDataFolder()
  QString month;          // the collection month "yyyy.mm"
  QString method;         // "1" to "4", the tab of the row
  QString payerNo;        // BCMS02
  QString customerNo;     // BCMS01
  QString discriminator;  // BCMS23
};

// The values of one month's bill as the dialog shows them.
struct CollectionBill {
  bool found = false;
  qint64 monthly = 0;     // BCMS07
  qint64 arrears = 0;     // BCMS13
  qint64 adjustment = 0;  // BCMS97
  qint64 due = 0;         // BCMS96
  qint64 withdrawn = 0;   // BCMS98
  QString date;           // BCMS22
  QString state;          // BCMS21
  QString inFlight;       // why it may not change now (inFlightRefusal), or empty
};

// The collection month's bill (by payer number and discriminator) and the
// customer's regular bill of the month before (by customer number).
struct CollectionBills {
  CollectionBill thisMonth;
  CollectionBill prevMonth;
};
CollectionBills loadCollectionBills(const ManualCollectionTarget& target);

// The word of a bill state on the dialog: "" for "10", "완료", "수금", "접수",
// "실패", "중지", "이월", "전월", else "기타".
QString collectionStateWord(const QString& state);

// Which months a collection (collect) or a cancellation (!collect) may act
// on, and the one chosen: the month before wins when both may.
enum class CollectionMonth { None, This, Previous };
struct CollectionChoice {
  bool thisEnabled = false;
  bool prevEnabled = false;
  CollectionMonth chosen = CollectionMonth::None;
};
CollectionChoice collectionChoice(const CollectionBills& bills, bool collect);

// The refusal of a save with this memo, or an empty text when it may run.
QString manualCollectionRefusal(const QString& memo);

// The refusal of a collection or cancellation on the month chosen while a
// request about a bill it writes is in flight, or "".
QString manualCollectionInFlightRefusal(const CollectionBills& bills, CollectionMonth month);

// The refusal of collecting amount on the month chosen, as the bills were
// loaded, when they cannot hold what it writes: the amount withdrawn and,
// on the month before, the arrears and the due it leaves in the collection
// month; "" when they can (bill_amounts.h).
QString manualCollectionAmountRefusal(const CollectionBills& bills, CollectionMonth month, qint64 amount);

// What a collection or cancellation writes besides the target.
struct ManualCollectionEntry {
  QString date;     // "yyyy.mm.dd" (collections only)
  qint64 amount = 0;  // collections only
  QString memo;
};

// Each returns false, having written nothing further, when the bill it
// starts from (or the collection month's bill it goes on to) is missing:
// the caller shows the database message.
bool CollectThisMonth(const ManualCollectionTarget& target, const ManualCollectionEntry& entry);
bool CollectPrevMonth(const ManualCollectionTarget& target, const ManualCollectionEntry& entry);
bool CancelThisMonth(const ManualCollectionTarget& target, const ManualCollectionEntry& entry);
// The collection month's arrears become the previous bill's due less its
// withdrawn amount, which the cancellation has set back to 0.
bool CancelPrevMonth(const ManualCollectionTarget& target, const ManualCollectionEntry& entry);
