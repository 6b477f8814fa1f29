#pragma once

#include "placement/browse/sort_orders.h"

#include <QDialog>

class QButtonGroup;
class QRadioButton;

// The sort-order dialog of a ledger: a group of items under " 정렬순서", in
// two columns, whose n-th item selects order n of the host's data set at
// once, when clicked or when its key is typed ("1" to "9", "A" to "E":
// sortItemForKey); a typed key then closes the dialog as well, so one key
// press sorts and closes. The host sets DataSet (not owned, open on the
// ledger's table), runs exec(), frees the dialog and repaints its order
// marks and counter; the order chosen is the data set's.
//
// When shown, the item of the data set's current order is selected (none
// without an active tag), with the form colour and the window position of
// the ledger's key (its default place when not stored; the job-offer dialog
// is placed when created). Its button ("확인[Esc]" unless the ledger names
// another), Enter and Esc close it, and closing stores the position. A failure of the engine while the order is applied
// is shown to the user. User-interface thread only.
class SortOrderDialog : public QDialog {
 public:
  SortOrderDialog(const SortOrderLedger& ledger, QWidget* owner);

  dbf::Table* DataSet = nullptr;

  // The selected item (0-based), -1 when none is.
  int selectedItem() const;
  QRadioButton* item(int index) const;

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void chooseItem(int index);
  void showItem(int index);

  const SortOrderLedger& m_ledger;
  QButtonGroup* m_items;
};

// The job seekers' dialog (ILM.DBF).
class TFormIkSupSort : public SortOrderDialog {
 public:
  explicit TFormIkSupSort(QWidget* owner) : SortOrderDialog(jobSeekerSortOrders(), owner) {}
};

// The job offers' dialog (ILY.DBF).
class TFormIKCliSort : public SortOrderDialog {
 public:
  explicit TFormIKCliSort(QWidget* owner) : SortOrderDialog(jobOfferSortOrders(), owner) {}
};

// The placements' dialog (ILS.DBF).
class TFormIKSerSort : public SortOrderDialog {
 public:
  explicit TFormIKSerSort(QWidget* owner) : SortOrderDialog(placementSortOrders(), owner) {}
};
