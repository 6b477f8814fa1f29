#pragma once

#include "placement/browse/sort_order_dialogs.h"
#include "placement/search/quick_search_dialog.h"

// TFormSLModelSeek (" 업체자료-일련번호검색"): the release search
// (release_search.h) in the quick search dialog of the ledgers. The caller
// sets FilterOn and Filter (the ledger: 1 and its company filter, so the
// search never leaves the company; the all-releases screen: 0, no filter),
// runs exec() and, after an OK result, moves its own cursor to ResultRecNo
// (0 when the grid had no row). The text stands in " 찾을 자료는 [F8] " with
// "▷"; one row found closes the dialog with it. User-interface thread only.
class TFormSLModelSeek : public QuickSearchDialog {
 public:
  explicit TFormSLModelSeek(QWidget* parent = nullptr);
};

// TFormSLModelSort (" 정렬순서"): the sort-order dialog with the seven orders
// of the releases, "1.일련번호순" to "7.판매점코드순"; "1" to "7" pick their
// order ("8" to "E" the last) and close, "확인[F12]", F12, Enter and Esc
// close. The host sets DataSet (its SLMODEL.DBF cursor), runs exec() and
// repaints its order marks; the place is kept under "SLModelSort".
class TFormSLModelSort : public SortOrderDialog {
 public:
  explicit TFormSLModelSort(QWidget* owner);
};
