/*
 * Binds the shared search and sort dialogs to the release descriptions and adds no behaviour.
 */
#include "companies/releases/release_search_dialogs.h"

#include "companies/releases/release_search.h"

TFormSLModelSeek::TFormSLModelSeek(QWidget* parent) : QuickSearchDialog(releaseSearch(), parent) {}

TFormSLModelSort::TFormSLModelSort(QWidget* owner) : SortOrderDialog(releaseSortOrders(), owner) {}
