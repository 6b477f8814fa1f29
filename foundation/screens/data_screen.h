#pragma once

#include "foundation/screens/screen_command.h"
#include "foundation/screens/screen_mode.h"

#include "platform/dbf/table.h"
#include "platform/dbf/table_model.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

#include <functional>

class GridModelAdapter;
class QGroupBox;
class QBoxLayout;
class QHBoxLayout;
class QEventLoop;
class QLabel;
class QPushButton;
class QShortcut;
class QTableView;
class QToolButton;
class QVBoxLayout;

// What a data screen tells its frame about itself. Every member has a
// default, so screens name only theirs (designated initializers).
struct DataScreenSetup {
  // The window's section in SLPOSITION.INI, and the corner it opens at
  // before one is stored.
  QString formKey{};
  int defaultTop = 0;
  int defaultLeft = 0;
  // The grid's layout file (form_memory.h); empty: the layout is not kept.
  QString gridKey{};
  // The grid's columns.
  QList<dbf::GridColumn> columns{};
  ModeCaptions captions = ModeCaptions::ledger();
  // The commands the screen offers, in the order of their buttons.
  QList<CommandBinding> commands{};
  // The Yes/No question asked before every delete, unless the screen
  // builds its own from the record (DataScreen::deleteQuestion()).
  QString deleteQuestion{};
  // Shown (xShowMsg) when delete is asked while there is no record; empty:
  // the command does nothing then.
  QString nothingToDelete{};
  // The Yes/No question asked before Cancel drops the edit; empty: Cancel
  // asks nothing.
  QString cancelQuestion{};
};

// DataScreen: the frame every data screen is built on. It owns
// - the screen's table cursor (table()), which the screen opens through the
//   table's opener in openTables();
// - a grid over the same table, read through a model of its own so that
//   painting never moves the cursor, in the cursor's order and under its
//   filter, with the column of the current order yellow;
// - the record panel (panel()), into which the screen puts its edits, with
//   the mode as its caption; the focus walks its fields as they are laid
//   out, row by row from the top left (panel_fields.h);
// - the record counter: the grid row of the record shown, " / ", the rows
//   of the grid ("0 / n" when the record is not among them);
// - a button and the key of each command the screen offers (the command's
//   standard key, or one the screen names in its binding);
// - form memory: colour, grid layout and window position when shown;
//   grid layout and position when closed.
//
// Grid and cursor stay in step: choosing a grid row moves the cursor to its
// record and shows it (loadRecord()); after each command the grid takes the
// cursor's order and filter and selects the cursor's row, after save,
// delete and runAction() reading the table again first.
//
// Commands (run(), the buttons and the keys):
// - New (browse): enters "insert" and calls prepareNew().
// - Modify (browse, on a record): enters "modify", prepareModify().
// - Delete (browse, on a record): asks deleteQuestion() (xAsk); on Yes
//   deleteRecord(), and the grid shows the row that took the deleted
//   row's place, or the new last row when it was the last. Without a
//   record it shows the setup's nothingToDelete, if any.
// - Find, Sort, All, Print (browse): findRecord(), chooseOrder(), showAll(),
//   printRecords().
// - Save (editing): an impossible date in a date edit of the panel is
//   named in a message and the mode stays (date_fields.h); else
//   saveRecord(); true returns to browse on the record the cursor stands
//   on, false (the screen refused, such as at a duplicate question) stays
//   in the mode.
// - Cancel (editing): asks the setup's cancelQuestion, if any (xAsk; No
//   keeps editing); returns to browse on the record shown before the edit.
// - Close (browse): closes the screen.
// Esc runs Cancel while editing and Close while browsing.
//
// Every command and every grid move runs inside one boundary. A Failure
// ends it: the frame drops the cursor's pending change (Table::cancel),
// releases its record lock, marks deleted the blank row that a failed save
// had appended, returns to browse mode on the record shown before the edit,
// reads the grid again and shows the failure's text (xShowMsg). A hook that
// writes several rows keeps them whole itself. Any other exception gets the
// same clean-up and goes on to the application's boundary (application.h).
//
// User-interface thread only.
class DataScreen : public QWidget {
  Q_OBJECT

 public:
  explicit DataScreen(DataScreenSetup setup, QWidget* parent = nullptr);
  ~DataScreen() override;

  ScreenMode mode() const { return m_mode; }

  // Shows the screen application-modal and returns once it has closed,
  // whatever closed it (its commands, the window's close button, tables
  // that could not be opened, or its destruction). Returns 1: a data
  // screen has no result but its close. REQUIRES: not running already.
  int exec();

  // Runs command as its button does. Nothing happens when the screen does
  // not offer the command, when the mode does not offer it, or while the
  // screen is not open; a refused right shows the command's refusal text.
  void run(ScreenCommand command);

  // The screen's table cursor: closed until openTables() opens it.
  dbf::Table& table() { return m_table; }
  const dbf::Table& table() const { return m_table; }

  QTableView* grid() const { return m_grid; }
  QGroupBox* panel() const { return m_panel; }
  QLabel* counter() const { return m_counter; }
  // The button of command; nullptr when the screen shows none.
  QPushButton* button(ScreenCommand command) const;

 protected:
  // --- Hooks ---------------------------------------------------------------

  // Opens table() (and whatever else the screen reads) and puts the cursor
  // on the record to show first. Called each time the screen is shown; a
  // Failure shows its text and closes the screen.
  virtual void openTables() = 0;
  // Closes what openTables() opened; here table(). Called when the screen
  // closes.
  virtual void closeTables();
  // Shows the cursor's record in the panel; empties the panel when the
  // cursor stands at the end (an empty table).
  virtual void loadRecord() = 0;
  // Fills the panel for a new record.
  virtual void prepareNew() {}
  // Readies the panel for changing the record shown.
  virtual void prepareModify() {}
  // Writes the panel into the table: a new record in ScreenMode::Insert,
  // the current one in ScreenMode::Modify, leaving the cursor on it and
  // unlocked. Returns false when the screen refuses to save (the mode
  // stays). Throws Failure when the engine fails.
  virtual bool saveRecord(ScreenMode mode) = 0;
  // The Yes/No question asked before the cursor's record is deleted; here
  // the setup's deleteQuestion. Screens whose question names the record
  // build it here.
  virtual QString deleteQuestion() const;
  // Deletes the cursor's record; here under its record lock (another
  // user's lock ends the command with Failure(Busy)). Screens whose
  // records have an audit row or dependants do those here.
  virtual void deleteRecord();
  // Find, sort (order choice), all rows (filters dropped) and print: each
  // moves the cursor, or changes its order or filter, as it likes.
  virtual void findRecord() {}
  virtual void chooseOrder() {}
  virtual void showAll() {}
  virtual void printRecords() {}
  // Called after the mode changed and the frame enabled its parts.
  virtual void modeChanged(ScreenMode mode) { Q_UNUSED(mode); }
  // The box that takes the keyboard on returning to browse mode when the
  // panel, disabled, took it away: here the grid. A screen that hides the
  // grid names the list it shows in its place.
  virtual QWidget* browseBox() const;
  // The grid column painted as the current order's; here the column whose
  // field has the name of the current order's tag (tags are named after
  // their first field), -1 when none has.
  virtual int orderColumn() const;

  // --- Helpers for the screen's own commands --------------------------------

  // Runs action inside the command boundary; then the grid reads the table
  // again and follows the cursor. Returns false when action failed.
  bool runAction(const std::function<void()>& action);
  // The same for work that opens the table exclusively (pack, zap, new
  // tags): the grid's own cursor, which holds the table open shared, is
  // closed while work runs and opened again after, whether work succeeded
  // or not. work reopens table() as the screen needs it.
  bool runWithGridClosed(const std::function<void()>& work);
  // After the screen moved the cursor itself (navigation, a jump from
  // another screen): the grid selects the cursor's row and the record is
  // shown.
  void showCursorRecord();
  // Whether a command runs now (a frame command, runAction or
  // runWithGridClosed, with the dialogs it shows): work a timer starts
  // meanwhile must wait for its next turn, since the command may hold the
  // grid closed or the cursor where it needs it.
  bool commandRunning() const { return m_commandDepth > 0; }
  // Turns the command keys on or off (on at first), for a screen that shows
  // other pages beside the frame's and gives the same keys other work
  // there. The buttons stay as they are.
  void setCommandKeysEnabled(bool on);
  // Adds the record navigator over table() (record_navigator.h) to layout.
  // Its moves run through the command boundary, and it is enabled only
  // while browsing. Returns its buttons, in their order.
  QList<QToolButton*> addNavigator(QBoxLayout* layout);

  // The frame's layout: the panel, the grid, then the bar with the counter
  // and the command buttons; screens add widgets to either.
  QVBoxLayout* frameLayout() const { return m_layout; }
  QHBoxLayout* buttonBar() const { return m_buttonBar; }

  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  const CommandBinding* bindingOf(ScreenCommand command) const;
  bool permitsQuietly(const CommandBinding& binding) const;
  void buildCommands();
  void runKey(Qt::Key key);
  void execute(ScreenCommand command);
  void beginEdit(ScreenMode mode);
  void saveEdit();
  void cancelEdit();
  void deleteCurrent();

  bool guarded(const std::function<void()>& work);
  QStringList recover();
  void discardBlankAppend();
  void returnToEditRow();

  void openScreen();
  void openGrid();
  void setMode(ScreenMode mode);
  bool hasRecord() const;
  void followCursor(bool takeView);
  void selectRow(int row);
  void moveCursorToRow(int row);
  void onGridRowChanged(const QModelIndex& current);
  void showRecord();
  void showModelFailure();

  DataScreenSetup m_setup;
  dbf::Table m_table;
  dbf::TableModel* m_model;
  GridModelAdapter* m_adapter;
  QVBoxLayout* m_layout;
  QGroupBox* m_panel;
  QTableView* m_grid;
  QLabel* m_counter;
  QHBoxLayout* m_buttonBar;
  QList<QPair<ScreenCommand, QPushButton*>> m_buttons;
  QList<QShortcut*> m_keys;
  QList<QToolButton*> m_navigator;

  ScreenMode m_mode = ScreenMode::Browse;
  bool m_open = false;        // between a show that opened the tables and the close
  bool m_following = false;   // the frame itself moves the grid's selection
  int m_row = -1;             // the grid row of the record shown; -1 for none
  qint64 m_editRecNo = 0;     // the record shown when the edit began; 0 at the end
  qint64 m_rowsBeforeSave = -1;  // the table's rows when the save began; -1 outside a save
  QEventLoop* m_modalLoop = nullptr;  // the loop of exec() while it runs
  int m_commandDepth = 0;             // commands running (guarded) now
};
