/*
 * Binds the shared sort-order dialog to the company orders.
 */
#include "companies/search/company_sort_dialog.h"

#include "companies/search/company_search.h"

TFormCorpSort::TFormCorpSort(QWidget* owner) : SortOrderDialog(companySortOrders(), owner) {}
