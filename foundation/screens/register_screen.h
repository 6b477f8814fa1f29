#pragma once

#include "foundation/records/register_selection.h"
#include "foundation/widgets/message_boxes.h"

#include <QColor>
#include <QDialog>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class GridModelAdapter;
struct ExportField;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QModelIndex;
class QPushButton;
class QTableView;

namespace dbf {
struct GridColumn;
class Table;
class TableModel;
}  // namespace dbf

// The frame of the registers: one table in a read-only grid that reads its
// rows on demand, the counter "position / rows" beside the navigation
// buttons, the column of the current index order painted, the command
// buttons with their function keys, and (when the register has a mark
// field) the working selection (RegisterSelection): Space in the grid marks
// or unmarks the current row and moves on, a group action runs on the
// marked rows.
//
// A register derives, names its columns and commands in its constructor,
// and opens its tables in openTables(). Each showing opens the tables,
// selects the order stored under the layout key (section layoutKey, key
// "SORT" of the settings file, default 1), starts a new selection, restores
// the grid layout and the window's place, enables each command by its right
// and gives the grid the keyboard; closing stores order, layout and place
// and closes the tables. After every command and refresh the grid's current
// row, its highlighted row and the table's record are one record (see
// followTable()). Failures end the command with their message.
// User-interface thread only.
class RegisterScreen : public QDialog {
  Q_OBJECT

 public:
  // The colours a cell of the grid takes in place of the grid's own (a row
  // painted in its state's colours, say), or none; a colour left invalid
  // keeps the grid's own. The index is the grid's: its siblings give the
  // row's other cells as shown.
  struct CellColours {
    QColor background;
    QColor text;
  };
  using CellColourSource = std::function<std::optional<CellColours>(const QModelIndex& cell)>;

  // What the quick find says when no row meets the text.
  static inline const QString kNotFoundMessage =
      QStringLiteral("해당 자료를 찾을수가 없습니다.\r확인후 다시 작업바랍니다.");

  ~RegisterScreen() override;

  // The parts a host or a test reaches.
  QTableView* grid() const { return m_grid; }
  QLabel* counter() const { return m_counter; }
  // The quick find's edit; nullptr for a register without one.
  QLineEdit* findEdit() const { return m_findEdit; }
  QPushButton* button(const QString& objectName) const;
  dbf::Table& table() { return *m_table; }
  const RegisterSelection& selection() const { return m_selection; }

  // Space in the grid: marks or unmarks the grid's current row (the one it
  // highlights) and moves on (on the last row, stays there); nothing on an
  // empty grid.
  void toggleMark();
  // A new selection over all rows.
  void showAllRows();

  void done(int result) override;

 protected:
  // A command: its button (objectName name, caption), the function key that
  // presses it (0 for none), whether it is allowed (a right or a service;
  // asked at each showing; none: always) and what it runs.
  struct Command {
    int key;
    const char* name;
    QString caption;
    std::function<bool()> allowed;
    std::function<void()> run;
  };

  // layoutKey names the stored order, grid layout and window place; top and
  // left the window's place when none is stored. markField is the field of
  // the selection marks, empty for a register without marks.
  RegisterScreen(const QString& layoutKey, const QString& markField, int top, int left, QWidget* parent);

  // Sets the grid's columns; the first flagColumns of them show a short
  // word at most ("선택", "제외") and start narrow.
  void setColumns(const QList<dbf::GridColumn>& columns, int flagColumns = 0);
  // The calculated column "선택": "선택" on the rows of the current mark.
  dbf::GridColumn markColumn() const;
  // Adds a row of command buttons under the grid; a command without a name
  // stands for a stretch.
  void addCommandRow(const QList<Command>& commands);
  // Adds a widget to the navigation row above the grid.
  void addToNavigation(QWidget* widget);
  // Paints the grid's cells in the colours source gives.
  void setCellColours(CellColourSource source);
  // The function key of the command a double click in the grid runs: F7
  // (the row's record) unless set.
  void setDoubleClickKey(int key) { m_doubleClickKey = key; }
  // The quick find of a register. find puts the table on the first row of
  // the grid that text meets (from the first row, or with fromNext from the
  // row after the current one) and is false when none does.
  struct QuickFind {
    QString caption;        // the edit's label, whose hint the hint is
    QString hint;
    const char* editName;   // the edit's object name
    const char* nextName;   // the object name of "▷"
    std::function<bool(const QString& text, bool fromNext)> find;
  };
  // Adds the quick find to the navigation row: Enter in its edit finds from
  // the first row, "▷" from the row after the current one, F11 selects the
  // edit's text and gives it the focus; a text that no row meets is said
  // (kNotFoundMessage).
  void addQuickFind(QuickFind quickFind);
  // Gives the grid a pop-up menu; before it pops up, prepare runs.
  void setGridMenu(QMenu* menu, const std::function<void()>& prepare = {});

  // Opens table() (and any other table of the register) on the data folder;
  // the frame then selects the stored order and starts a new selection.
  virtual void openTables() = 0;
  // Closes the tables; an override closes its own and calls this one.
  virtual void closeTables();
  // The counter's text; the frame's shows "position / rows".
  virtual QString counterText();

  bool isOpen() const { return m_open; }
  const QString& layoutKey() const { return m_layoutKey; }
  RegisterSelection& selection() { return m_selection; }
  dbf::TableModel* model() const { return m_model; }

  // Runs command, shows its failure, then brings the grid in step with the
  // table and gives the grid the focus. Does nothing while the register is
  // not open.
  void runCommand(const std::function<void()>& command);
  // Runs command narrowed to the selection (RegisterSelection::runNarrowed),
  // with the grid showing the narrowed rows while it runs.
  void onSelection(const std::function<void()>& command);
  // A group action: command runs as runCommand runs it, narrowed to the
  // selection.
  void runOnSelection(const std::function<void()>& command);
  // The spreadsheet export (TFormDBF2Excel) of the selection's rows, its
  // file proposed after source.
  void exportSelection(const QList<ExportField>& fields, const QString& source);
  // onSelection as a function to hand on (to a group hand-over, say).
  std::function<void(const std::function<void()>&)> narrowedToSelection() {
    return [this](const std::function<void()>& command) { onSelection(command); };
  }
  // The code change of the register: F2 the current row's code (all
  // false), F3 every code from the current row on, the table's key field
  // keyField, each change written to the audit log events. Renaming (made
  // on the data folder, before any code changes: one whose tables cannot be
  // opened ends the command) moves everything of a code with it through
  // onChange(); the files it could not move are reported after the run
  // (clashes(), clashReport()).
  template <typename Renaming>
  void renumberRows(bool all, dbf::Table& events, const QString& keyField, const QString& dataFolder) {
    runCommand([&] {
      if (atEnd()) return;
      Renaming renaming(dataFolder);
      changeCodes(all, events, keyField, renaming.onChange());
      if (!renaming.clashes().isEmpty()) xShowMsg(renaming.clashReport());
    });
  }
  // The sort order dialog of the register (a dialog that sets the order
  // of its DataSet).
  template <typename SortDialog>
  void chooseOrderWith() {
    runCommand([this] {
      SortDialog sort(this);
      sort.DataSet = m_table.get();
      sort.exec();
    });
  }
  // The multi-condition filter dialog of the register (a dialog that
  // leaves its ScopeFilter): the filter once the user accepts it, the grid
  // repainted under the closed dialog, or none.
  template <typename ScopeDialog>
  std::optional<QString> askScope() {
    ScopeDialog scope(this);
    if (scope.exec() != QDialog::Accepted) return std::nullopt;
    repaint();
    return scope.ScopeFilter;
  }
  // After the current row was deleted: the row after it, or the last row.
  void leaveDeletedRow();
  // Marks the rows filter finds as a new selection and reports the counts.
  void selectByConditions(const QString& filter);
  // Runs work with the grid's cursor closed (the table may be emptied or
  // opened exclusively), then reopens the grid.
  void withGridClosed(const std::function<void()>& work);
  // Reads the rows again and puts the grid on the table's row (see
  // followTable()).
  void refresh();
  void enableCommands();

  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildFrame();
  void open();
  void openGrid();
  // Puts the grid on the table's record. When the grid does not show that
  // record, the table goes to the grid's row shownRow (the one it showed
  // before, -1 for none), or its last row: while the grid has rows, one of
  // them is current, highlighted and the table's.
  void followTable(int shownRow);
  int standInShownRow(int shownRow);
  // Puts the table on the grid's current row, or on row; false when there
  // is no such row.
  bool standOnCurrentRow();
  bool standOnRow(int row);
  void showCounter();
  void colourOrderColumn();
  // Presses the button of the command of key, when enabled; false when no
  // command has that key.
  bool pressCommandOf(int key);
  bool atEnd() const;
  void changeCodes(bool all, dbf::Table& events, const QString& keyField,
                   const std::function<void(const QString& oldCode, const QString& newCode)>& onChange);
  void findText(bool fromNext);

  QString m_layoutKey;
  int m_top;
  int m_left;
  std::unique_ptr<dbf::Table> m_table;
  RegisterSelection m_selection;
  dbf::TableModel* m_model;
  class ColouredGridModel;
  ColouredGridModel* m_adapter;
  QTableView* m_grid;
  QLabel* m_counter;
  QHBoxLayout* m_navigation = nullptr;
  QLineEdit* m_findEdit = nullptr;
  std::function<bool(const QString& text, bool fromNext)> m_find;
  QList<Command> m_commands;
  int m_doubleClickKey = Qt::Key_F7;
  bool m_open = false;
  bool m_following = false;
};
