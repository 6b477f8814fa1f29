#include "search/company_sort_dialog.h"

#include "search/company_search.h"

TFormCorpSort::TFormCorpSort(QWidget* owner) : SortOrderDialog(companySortOrders(), owner) {}
