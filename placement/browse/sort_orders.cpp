/*
 * Holds the three ledgers' sort captions and converts between keys, 0-based items and 1-based
 * order numbers. A caption's place in its list decides which order it selects, so it must match
 * the order of the table's tags.
 */
#include "placement/browse/sort_orders.h"

#include <algorithm>

namespace {

const QString kItemKeys = QStringLiteral("123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
constexpr char16_t kFirstKey = u'1';
constexpr char16_t kLastKey = u'E';

}  // namespace

const SortOrderLedger& jobSeekerSortOrders() {
  // Built on the first call and kept until the program ends, so dialogs may hold a reference to
  // it.
  static const SortOrderLedger ledger{
      {QStringLiteral("1.관리번호순"), QStringLiteral("2.등록일자순"), QStringLiteral("3.성명순"),
       QStringLiteral("4.평점순"), QStringLiteral("5.나이순"), QStringLiteral("6.주소순"),
       QStringLiteral("7.구직분류순"), QStringLiteral("8.알선상태순"), QStringLiteral("9.예약일자순"),
       QStringLiteral("A.회비관리순"), QStringLiteral("B.구직결과순")},
      QStringLiteral("IKSupSort"),
      false};
  return ledger;
}

const SortOrderLedger& jobOfferSortOrders() {
  static const SortOrderLedger ledger{
      {QStringLiteral("1.관리번호"), QStringLiteral("2.등록일자"), QStringLiteral("3.구인자명"),
       QStringLiteral("4.구인경로순"), QStringLiteral("5.구인자나이")},
      QStringLiteral("JSSort"),
      true};
  return ledger;
}

const SortOrderLedger& placementSortOrders() {
  static const SortOrderLedger ledger{
      {QStringLiteral("1.알선번호"), QStringLiteral("2.상담자"), QStringLiteral("3.상담일시"),
       QStringLiteral("4.구인자명"), QStringLiteral("5.구인자번호"), QStringLiteral("6.구인자전화"),
       QStringLiteral("7.구인자휴대폰"), QStringLiteral("8.구인자주소"), QStringLiteral("9.알선분류")},
      QStringLiteral("iKSerSort"),
      false};
  return ledger;
}

int sortItemForKey(QChar key, int itemCount) {
  if (itemCount <= 0 || key.unicode() < kFirstKey || key.unicode() > kLastKey) return -1;
  // ":" to "@" pass the range test but are not in kItemKeys, so they end as -1.
  const qsizetype position = kItemKeys.indexOf(key);
  if (position < 0) return -1;
  // With 5 items, "3" gives 2, while "C" stands at 11 and is cut to 4.
  return int(std::min<qsizetype>(position, itemCount - 1));
}

int sortItemOfOrder(const dbf::Table& table, int itemCount) {
  const int item = table.isOpen() ? table.order() - 1 : -1;
  // With 11 items, order 12 gives 11 and so -1.
  return item < itemCount ? item : -1;
}

// Item 0 selects order 1; callers must not pass -1.
void applySortItem(dbf::Table& table, int item) { table.setOrder(item + 1); }
