#pragma once

#include "platform/dbf/table.h"
#include "platform/dbf/table_model.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class GridModelAdapter;
class QHBoxLayout;
class QLabel;
class QModelIndex;
class QPushButton;
class QTableView;

// The frame of the list windows over the rows of one owner (the
// consultation history of a job seeker or offer, the placements of an offer
// or a seeker): a read-only grid DBGrid1 over a data set of the window's
// own, filtered to the owner's rows, with a navigator, a record counter
// StaticTextRec and a row of command buttons, each with its key.
//
// The window stays on top and is shown without waiting. Each showing takes
// the form colour, opens the data set (openDataSet), applies the rights,
// restores the grid layout and the window position under the form key and
// shows the owner's rows (showOwner); closing saves layout and position and
// closes the data set. A data set that cannot be opened shows its failure
// and the window closes. The commands run inside the failure boundary of
// their window (runShowingFailure). User-interface thread only.
class RowListWindow : public QWidget {
  Q_OBJECT

 public:
  ~RowListWindow() override;

  dbf::Table& dataSet() { return m_table; }
  QTableView* grid() const { return m_grid; }
  QLabel* counter() const { return m_counter; }
  QPushButton* button(const QString& objectName) const;
  bool isListOpen() const { return m_open; }

 protected:
  // A command button: its object name, caption, key (0 for none) and hint.
  struct Command {
    QString name;
    QString caption;
    int key = 0;
    QString hint;
    std::function<void()> action;
  };

  // formKey names the grid layout file and the position section; the
  // window opens at top, left until a position is stored. The counter shows
  // the current row's position and the row count ("3 / 5"), or with
  // countOnly the row count alone.
  RowListWindow(QWidget* owner, const QString& formKey, int top, int left, bool countOnly);

  // Adds the commands after the navigator, then the red "확인[Esc]" that
  // closes the window; a double click on the grid presses doubleClick
  // (nothing when it is empty).
  void addCommands(const QList<Command>& commands, const QString& doubleClick);
  // The grid's columns; the order column is the first.
  void setColumns(const QList<dbf::GridColumn>& columns);
  // The grid's pop-up menu: "&1. 엑셀로 저장하기 ..." running exportRows,
  // then the font and column-order entries of every grid.
  void addExportMenu(const std::function<void()>& exportRows);

  // Opens dataSet() through its opener and selects its order.
  virtual void openDataSet() = 0;
  // Enables the commands after the session's rights.
  virtual void applyRights() = 0;
  // Shows the owner's rows (called after each opening).
  virtual void showOwner() = 0;

  // Filters the data set to filter and shows its rows from the last one.
  // Nothing while the window is closed.
  void showRows(const QString& filter);
  // Reads the data set again and selects the row it stands on (with
  // toLast, or when that row no longer passes the filter, its last row).
  void refreshRows(bool toLast);
  // Presses the command's button when the window is open and it is enabled.
  void runCommand(const QString& buttonName);

  const QString& formKey() const { return m_formKey; }
  dbf::TableModel* model() const { return m_model; }

  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void open();
  void followDataSet();
  void onRowChanged(const QModelIndex& current);
  void stepRows(const std::function<void()>& step);

  QString m_formKey;
  int m_top;
  int m_left;
  bool m_countOnly;
  dbf::Table m_table;
  dbf::TableModel* m_model;
  GridModelAdapter* m_adapter;
  QTableView* m_grid;
  QLabel* m_counter;
  QHBoxLayout* m_bar;
  QList<std::pair<int, QString>> m_keys;  // key -> command button
  bool m_open = false;
  bool m_following = false;
};
