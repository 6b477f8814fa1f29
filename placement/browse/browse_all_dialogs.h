#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class GridModelAdapter;
class QLabel;
class QModelIndex;
class QPushButton;
class QTableView;
struct Ledger;

namespace dbf {
class Table;
class TableModel;
}

// What sets the two browse-all dialogs apart.
struct BrowseAllSetup {
  const Ledger& ledger;  // records/ledger.h
  QString layoutKey;       // the grid's layout file
  QStringList columns;     // the grid's fields as designed
  bool cardPrint;          // "신상카드[F9]" prints the seeker's card
};

// The browse-all dialog of a ledger, captioned " 전체보기": the whole table
// in a read-only grid over the host's data set, a navigator, the counter
// StaticTextRec (the row's position in the order, " / ", the table's record
// count) and the commands
//   "자료삭제[F4]" delete (asked first, browse_all_delete.h; the ledger's
//                  delete, records/record_delete.h), enabled by the
//                  delete right;
//   "자료검색[F5]" quick search without a host filter; the data set moves
//                  to the chosen row;
//   "정렬순서[F6]" the ledger's sort-order dialog on the data set;
//   "신상카드[F9]" the job seeker's card (TIKPrt3C, scope choosable),
//                  enabled by the print right; the job offers' dialog has
//                  no card and does not show the button;
//   "작업완료[Esc]" close (also Esc and a double click on the grid).
// The keys work wherever the focus is. The grid's pop-up menu changes its
// font or resets its layout.
//
// The host sets DataSet and EventTable (open on the ledger's table and on
// SLEVENT.DBF; not owned), runs exec(), frees the dialog and refreshes
// itself: the order, the row and the deletions made here are the data
// set's. A failure of a command is shown to the user and ends the command.
// User-interface thread only.
class BrowseAllDialog : public QDialog {
 public:
  BrowseAllDialog(BrowseAllSetup setup, QWidget* owner);
  ~BrowseAllDialog() override;

  dbf::Table* DataSet = nullptr;
  dbf::Table* EventTable = nullptr;

  // The quick search: the record number of the row the user chose, 0 for
  // none. Each ledger's dialog sets its seek routine.
  std::function<qint64()> Seek;
  // The sort-order dialog on the data set; each ledger's dialog sets its own.
  std::function<void(QWidget* owner, dbf::Table& dataSet)> ChooseOrder;

  // The commands, as their buttons and keys run them.
  void deleteRecord();
  void seekRecord();
  void chooseOrder();
  void printCard();

  QTableView* grid() const { return m_grid; }
  QLabel* counter() const { return m_counter; }
  QPushButton* button(const QString& objectName) const;

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void openGrid();
  void followDataSet();
  void onRowChanged(const QModelIndex& current);
  void move(const std::function<void(dbf::Table&)>& step);
  void refresh();
  void showCounter();

  BrowseAllSetup m_setup;
  dbf::TableModel* m_model;
  GridModelAdapter* m_adapter;
  QTableView* m_grid;
  QLabel* m_counter;
  bool m_open = false;
  bool m_following = false;
};

// The job seekers' dialog (ILM.DBF), layout key "iKSupAllx5".
class TFormIkSupAll : public BrowseAllDialog {
 public:
  explicit TFormIkSupAll(QWidget* owner);
};

// The job offers' dialog (ILY.DBF), layout key "IKCliAll".
class TFormIKCliAll : public BrowseAllDialog {
 public:
  explicit TFormIKCliAll(QWidget* owner);
};
