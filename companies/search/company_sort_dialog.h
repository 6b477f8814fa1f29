#pragma once

#include "placement/browse/sort_order_dialogs.h"

// TFormCorpSort (" 정렬순서"): the sort-order dialog (sort_order_dialogs.h)
// with the nine orders of the companies (company_search.h): "1.업체명순" to
// "9.기타사항순"; the keys "1" to "9" pick their order and "A" to "E" the
// last, each closing the dialog. The host sets DataSet (its SLC.DBF data
// set), runs exec() and repaints its order marks.
class TFormCorpSort : public SortOrderDialog {
 public:
  explicit TFormCorpSort(QWidget* owner);
};
