#pragma once

#include "placement/browse/sort_order_dialogs.h"

// The seven orders of the anniversary list: item n selects tag n of
// SLMS.DBF ("1.관리번호순" SLMS00 ... "7.양력일자순" SLDM05). Process-wide.
const SortOrderLedger& anniversarySortOrders();

// TFormDMSort (" 정렬순서"): the sort-order dialog (sort_order_dialogs.h)
// over the anniversary list's data set, which the host sets as DataSet.
class TFormDMSort : public SortOrderDialog {
 public:
  explicit TFormDMSort(QWidget* owner) : SortOrderDialog(anniversarySortOrders(), owner) {}
};
