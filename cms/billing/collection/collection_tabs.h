#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The four tabs of the collection screen, one per collection method: their
// state filters, their columns and the words their cells show, without a
// window.

// The bill of a month joined with its member, as a tab lists it: texts
// without trailing blanks, amounts as whole won.
struct CollectionRow {
  qint64 recNo = 0;
  QString BCMS01, BCMS02, BCMS06, BCMS20, BCMS21, BCMS22, BCMS23, BCMS32, BCMS52, BCMS53, BCMS54, BCMS55, BCMS78,
      BCMS79, BCMS91, BCMS92;
  qint64 BCMS07 = 0, BCMS13 = 0, BCMS96 = 0, BCMS97 = 0, BCMS98 = 0;
  bool memberFound = false;
  QString SLCMS03, SLCMS04, SLCMS06, SLCMS11, SLCMS14, SLCMS17, SLCMS21, SLCMS42, SLCMS43, SLCMS44, SLCMS45, SLCMS52, SLCMS53,
      SLCMS61, SLCMS63, SLCMS64, SLCMS65, SLCMS72, SLCMS73, SLCMS74, SLCMS75, SLCMS76, SLCMS81, SLCMS91;
  bool noticeSent = false;  // tab 2: SLTRANS.DBF holds the month's notice
};

// A filter button: its word and the states it gathers; 전체자료 has none
// and lists every bill of the method.
struct CollectionFilter {
  QString word;
  QStringList states;
  bool all() const { return states.isEmpty(); }
};

// A grid column: its heading and its cell. manager: account numbers whole.
struct CollectionColumn {
  QString heading;
  std::function<QString(const CollectionRow&, bool manager)> cell;
  bool rightAligned = false;
};

struct CollectionTab {
  QString method;  // BCMS51
  QString caption;
  QList<CollectionFilter> filters;  // in button order, 전체자료 last
  int plannedFilter = 0;            // down when the screen is shown
  QList<CollectionColumn> columns;  // from column 2 on (0: running number, 1: the exclusion tick)
  QList<int> searchColumns;         // grid columns, in the order the search looks at them
};

// Tabs 0 to 3.
const CollectionTab& collectionTab(int tab);
constexpr int kCollectionTabCount = 4;
constexpr int kTransferTab = 0, kVirtualTab = 1, kCardTab = 2, kCashTab = 3;

// The word of a bill state on tab.
QString collectionGridStateWord(int tab, const QString& state);

// The filter of tab that counts state, or -1 (listed only under 전체자료).
int collectionFilterOf(int tab, const QString& state);

// Whether the row carries the exclusion tick (states 10 and 15), and whether
// it is ticked (BCMS20 "0").
bool hasExclusionTick(const CollectionRow& row);
bool isExcluded(const CollectionRow& row);

// Whether the row is painted as expired (its error text "출금만기").
bool isExpiredRow(const CollectionRow& row);

// The search text as the rows hold it: trimmed; "/" and a number becomes the
// number right-aligned in 10 (a customer number as stored).
QString collectionSearchKey(const QString& typed);
