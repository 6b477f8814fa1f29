#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>
#include <utility>

class GridModelAdapter;
class QHBoxLayout;
class QLabel;
class QModelIndex;
class QPushButton;
class QTableView;
struct Ledger;

namespace dbf {
class Table;
class TableModel;
}

// What sets the browse-all dialogs apart.
struct BrowseAllSetup {
  QString caption;            // the window's title: " 전체보기"
  QString layoutKey;          // the grid's layout file
  QStringList columns;        // the grid's fields as designed
  QStringList titles{};       // their titles; none: the field names
  QString rightAlignedField{};  // a code column shown as stored, right-aligned; the others left
  // Columns that keep a background (0xRRGGBB) whatever the order.
  QList<std::pair<QString, quint32>> backgrounds{};
  const Ledger* deletes = nullptr;  // the ledger whose delete "자료삭제[F4]" runs; none: no delete
  // The delete of a table that is no ledger: asks about the data set's row
  // and deletes it (or says there is nothing to delete); true when a row
  // was deleted. Used when deletes is none.
  std::function<bool(dbf::Table& dataSet)> deleteRow{};
  QString cardCaption{};        // the card button ("신상카드[F9]"); empty: no card
  QString positionKey{};        // the window's place in SLPOSITION.INI; empty: not kept
  int defaultTop = 0;         // its place when none is stored
  int defaultLeft = 0;
};

// The browse-all dialog of a ledger: the whole table in a read-only grid
// over the host's data set, a navigator, the counter StaticTextRec (the
// row's position in the order, " / ", the table's record count) and the
// commands
//   "자료삭제[F4]" delete (asked first, browse_all_delete.h; the ledger's
//                  delete, records/record_delete.h; or the setup's own
//                  deleteRow), enabled by the delete right; shown only for
//                  a ledger that deletes here;
//   "자료검색[F5]" quick search without a host filter; the data set moves
//                  to the chosen row;
//   "정렬순서[F6]" the ledger's sort-order dialog on the data set;
//   the card button ([F9]) prints the card of the current row (PrintCard,
//                  scope choosable), enabled by the print right; shown only
//                  for a ledger with a card;
//   "작업완료[Esc]" close (also Esc and a double click on the grid).
// The keys work wherever the focus is; a hidden or disabled command's key
// does nothing. The grid's pop-up menu changes its font or resets its
// layout. The grid's layout, and the window's place when the ledger keeps
// one, are restored when shown and stored when closed.
//
// A dialog may add commands of its own (addCommand) and open a data set of
// its own when shown (openDataSet).
//
// The host sets DataSet, and EventTable for a ledger that deletes (open on
// the ledger's table and on SLEVENT.DBF; not owned), runs exec(), frees the
// dialog and refreshes itself: the order, the row and the deletions made
// here are the data set's. A failure of a command is shown to the user and
// ends the command. User-interface thread only.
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
  // Prints the card of the data set's current row, the scope choosable.
  std::function<void(dbf::Table& dataSet)> PrintCard;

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
  // Adds a command button named name before "작업완료[Esc]", run by its
  // button and by key while it is enabled; allowed (the right it needs;
  // none for none) enables it when the dialog is shown. command runs inside
  // the dialog's command boundary; then the grid follows the data set.
  QPushButton* addCommand(const QString& name, const QString& caption, Qt::Key key,
                          std::function<bool()> allowed, std::function<void()> command);
  // For work that opens the table exclusively (an import that empties it):
  // the grid's own cursor, which holds the table open shared, is closed
  // while work runs and opened again after, whether work succeeded or not.
  // work may throw Failure; it is shown to the user.
  void runWithGridClosed(const std::function<void()>& work);

  // Called when the dialog is shown, before the grid opens: a dialog that
  // works on a data set of its own opens it here and sets DataSet. A
  // Failure shows its text and closes the dialog.
  virtual void openDataSet() {}
  // Called when the dialog closes, after the grid was stored and closed.
  virtual void closeDataSet() {}

  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  struct OwnCommand {
    QPushButton* button;
    Qt::Key key;
    std::function<bool()> allowed;
    std::function<void()> run;
  };

  // Runs command when the button named name is shown and enabled.
  void whenOffered(const QString& name, void (BrowseAllDialog::*command)());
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
  QHBoxLayout* m_commands;
  QList<OwnCommand> m_own;
  bool m_open = false;
  bool m_following = false;
};

// A ChooseOrder that runs the sort-order dialog SortDialog (such as
// TFormIkSupSort) modally on the data set.
template <class SortDialog>
void runSortDialog(QWidget* owner, dbf::Table& dataSet) {
  SortDialog dialog(owner);
  dialog.DataSet = &dataSet;
  dialog.exec();
}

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
