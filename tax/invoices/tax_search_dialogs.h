#pragma once

#include "office/callbacks/record_callbacks.h"
#include "placement/browse/sort_order_dialogs.h"
#include "placement/search/quick_search_dialog.h"

#include <QStringList>

// The book's searches and sort order in the ledgers' quick search and
// sort-order dialogs (tax_searches.h says what each looks for). Each is
// created by its opener, shown with exec(), read and freed. User-interface
// thread only.

// TFormSLTaxSeek (" 빠른검색"): the document search. The opener sets
// RangeRows and RangeCondition (the book's range); the list starts on the
// range in number order, and a search looks through every document. After
// an OK result ChosenRecNo is the chosen document's record number in
// SLTAX.DBF (so the book's own cursor can go to it) and Results its fifteen
// texts (taxDocumentResultFields(): SLTAX05 to SLTAX10, SLTAX19, SLTAX20
// and SLTAX24 to SLTAX26 trimmed, the rest as stored).
class TFormSLTaxSeek : public QuickSearchDialog {
 public:
  explicit TFormSLTaxSeek(QWidget* parent = nullptr);

  int RangeRows = 0;
  QString RangeCondition;

  qint64& ChosenRecNo = ResultRecNo;
  QStringList Results;

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
};

// TFormSLSaupSeek (" 빠른검색"): the business search, the main window's
// business lookup. The list starts on every registration in trade-name
// order; after an OK result ("자료선택[F12]") Results holds the chosen
// registration's fourteen texts in the order of a BusinessRegistration.
class TFormSLSaupSeek : public QuickSearchDialog {
 public:
  explicit TFormSLSaupSeek(QWidget* parent = nullptr);

  BusinessRegistration Results;

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
};

// TFormSLTaxSort (" 정렬순서"): "1.문서번호순" to "5.업체상호순" select
// orders 1 to 5 of the book's SLTAX.DBF cursor (DataSet) at once; "1" to "5"
// pick and close, "확인[Esc]", Enter and Esc close. The place is kept under
// "SLTaxSort".
class TFormSLTaxSort : public SortOrderDialog {
 public:
  explicit TFormSLTaxSort(QWidget* owner);
};
