/*
 * Runs a register window over two cursors on one table: m_table, which commands move, and the
 * model's own, which feeds the grid. Navigation and the quick find go through runCommand(), which
 * shows a failure and then has refresh() and followTable() bring grid, table and counter to one
 * record. The user's row moves go the other way, from grid to table, and m_following keeps the two
 * directions from answering each other. Showing opens the tables before the grid; done() stores
 * the settings before closing both, and m_open marks the time between.
 */
#include "foundation/screens/register_screen.h"

#include "foundation/journal/document_marks.h"
#include "platform/dbf/table.h"
#include "platform/dbf/table_model.h"
#include "foundation/excel/excel_export.h"
#include "foundation/forms/form_memory.h"
#include "foundation/grids/grid_model_adapter.h"
#include "foundation/grids/grid_rows.h"
#include "foundation/records/lib_proc_change.h"
#include "foundation/records/select_all.h"
#include "foundation/settings/settings.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/dialog_open.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/panel_fields.h"
#include "foundation/widgets/wait_cursor.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScopedValueRollback>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kSortKey = QStringLiteral("SORT");

}  // namespace

// The frame's grid model: the table's rows as the grid adapter presents
// them, with the cells a register paints in colours of its own.
class RegisterScreen::ColouredGridModel : public GridModelAdapter {
 public:
  using GridModelAdapter::GridModelAdapter;

  // The reset makes the view read every cell again with the new source; it also drops the view's
  // current row and selection.
  void setCellColours(CellColourSource source) {
    beginResetModel();
    m_cellColours = std::move(source);
    endResetModel();
  }

  // The source is asked separately for background and text each time a cell is painted, so it
  // should be quick. Its colour goes before the adapter's; with no answer or an invalid colour the
  // adapter decides.
  QVariant data(const QModelIndex& index, int role) const override {
    if (m_cellColours && (role == Qt::BackgroundRole || role == Qt::ForegroundRole))
      if (const std::optional<CellColours> colours = m_cellColours(index)) {
        // A colour left invalid keeps the grid's own: a view paints an
        // invalid brush black.
        const QColor& colour = role == Qt::BackgroundRole ? colours->background : colours->text;
        if (colour.isValid()) return colour;
      }
    return GridModelAdapter::data(index, role);
  }

 private:
  CellColourSource m_cellColours;
};

// Only widgets are built here. The tables wait for showEvent(), because openTables() is virtual
// and the derived register does not exist yet while this constructor runs.
RegisterScreen::RegisterScreen(const QString& layoutKey, const QString& markField, int top, int left,
                               QWidget* parent)
    : QDialog(parent),
      m_layoutKey(layoutKey),
      m_top(top),
      m_left(left),
      m_table(std::make_unique<dbf::Table>()),
      m_selection(markField),
      m_model(new dbf::TableModel(this)),
      m_adapter(new ColouredGridModel(m_model, this)),
      m_grid(new QTableView(this)),
      m_counter(new QLabel(this)) {
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
  buildFrame();
  resize(1000, 640);
}

// Defined here because destroying the unique_ptr needs the complete dbf::Table, which the header
// only forward-declares.
RegisterScreen::~RegisterScreen() = default;

void RegisterScreen::buildFrame() {
  setUpRowGrid(m_grid, m_adapter);
  m_grid->installEventFilter(this);
  // Only a move by the user takes the table along: followTable() sets m_following while it selects
  // a row itself, and m_open is false while the screen opens or closes. The selection model exists
  // only once the grid has its model, so this comes after setUpRowGrid().
  connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
    if (m_following || !current.isValid() || !m_open) return;
    runShowingFailure([this] {
      if (standOnCurrentRow()) showCounter();
    });
  });
  // The key is read at each double click, so a register may set it after this constructor has run.
  connect(m_grid, &QTableView::doubleClicked, this, [this] { pressCommandOf(m_doubleClickKey); });

  m_navigation = new QHBoxLayout;
  const auto addStep = [this](const char* name, const QString& text, const QString& hint,
                              std::function<void(dbf::Table&)> step) {
    auto* b = commandButton(QString::fromLatin1(name), text, this);
    setTabFocusOnly(b);
    b->setToolTip(hint);
    // As narrow as their arrows: the navigation row also holds a register's
    // state list and quick find, and must fit a 1280-pixel screen.
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(text) + 24);
    connect(b, &QPushButton::clicked, this, [this, step] { runCommand([&] { step(*m_table); }); });
    m_navigation->addWidget(b);
  };
  addStep("NavFirst", QStringLiteral("|◀"), QStringLiteral("맨처음"), [](dbf::Table& t) { t.goTop(); });
  addStep("NavPrior", QStringLiteral("◀"), QStringLiteral("이전"), [](dbf::Table& t) {
    t.skip(-1);
    if (t.bof()) t.goTop();
  });
  addStep("NavNext", QStringLiteral("▶"), QStringLiteral("다음"), [](dbf::Table& t) {
    t.skip(1);
    if (t.eof()) t.goBottom();
  });
  addStep("NavLast", QStringLiteral("▶|"), QStringLiteral("마지막"), [](dbf::Table& t) { t.goBottom(); });
  // The step is empty because runCommand() refreshes after every command, and that is all this
  // button needs.
  addStep("NavRefresh", QStringLiteral("↻"), QStringLiteral("새로고침"), [](dbf::Table&) {});
  m_counter->setObjectName(QStringLiteral("StaticTextRec"));
  // Room for six-digit counts from the start, so the window does not widen
  // as the counts grow.
  m_counter->setMinimumWidth(m_counter->fontMetrics().horizontalAdvance(QStringLiteral("999999 / 999999")));
  m_navigation->addWidget(m_counter);
  m_navigation->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(m_navigation);
  layout->addWidget(m_grid);
}

void RegisterScreen::setColumns(const QList<dbf::GridColumn>& columns, int flagColumns) {
  m_model->setColumns(markFreeColumns(columns));
  // The grid layout the user keeps overrides these widths.
  for (int column = 0; column < flagColumns; ++column) m_grid->setColumnWidth(column, 48);
}

dbf::GridColumn RegisterScreen::markColumn() const {
  // The field holds a mark value, not the word. The function asks m_selection for each cell, so
  // the text follows the current selection when the cells are read again. It keeps this, so the
  // column must not outlive the screen.
  return dbf::GridColumn(m_selection.markField(), QStringLiteral("선택"), Qt::AlignCenter,
                         [this](const QString& stored) {
                           return m_selection.isMarked(stored) ? QStringLiteral("선택") : QString();
                         });
}

void RegisterScreen::addCommandRow(const QList<Command>& commands) {
  auto* row = new QHBoxLayout;
  for (const Command& command : commands) {
    if (!command.name) {
      row->addStretch();
      continue;
    }
    auto* b = commandButton(QString::fromLatin1(command.name), command.caption, this);
    setTabFocusOnly(b);
    // run is connected as it is: a command that wants its failure shown and the grid refreshed
    // calls runCommand() itself.
    connect(b, &QPushButton::clicked, this, command.run);
    row->addWidget(b);
    // Kept for enableCommands() and pressCommandOf(), which find the button again by its object
    // name; names must therefore be unique within the window.
    m_commands << command;
  }
  static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

void RegisterScreen::setCellColours(CellColourSource source) { m_adapter->setCellColours(std::move(source)); }

void RegisterScreen::addToNavigation(QWidget* widget) { m_navigation->addWidget(widget); }

void RegisterScreen::addQuickFind(QuickFind quickFind) {
  auto* caption = new QLabel(quickFind.caption, this);
  caption->setObjectName(QStringLiteral("LabelSeek"));
  caption->setToolTip(quickFind.hint);
  m_findEdit = new QLineEdit(this);
  m_findEdit->setObjectName(QString::fromLatin1(quickFind.editName));
  m_findEdit->setToolTip(quickFind.hint);
  m_findEdit->setMinimumWidth(160);
  auto* next = commandButton(QString::fromLatin1(quickFind.nextName), QStringLiteral("▷"), this);
  setTabFocusOnly(next);
  m_find = std::move(quickFind.find);
  connect(m_findEdit, &QLineEdit::returnPressed, this, [this] { findText(false); });
  connect(next, &QPushButton::clicked, this, [this] { findText(true); });
  addToNavigation(caption);
  addToNavigation(m_findEdit);
  addToNavigation(next);
}

void RegisterScreen::findText(bool fromNext) {
  runCommand([&] {
    bool found = false;
    {
      // The inner block ends the wait cursor before the message box opens.
      const WaitCursor hourglass;
      found = m_find(m_findEdit->text(), fromNext);
    }
    if (!found) xShowMsg(kNotFoundMessage);
  });
}

void RegisterScreen::setGridMenu(QMenu* menu, const std::function<void()>& prepare) {
  m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_grid, &QWidget::customContextMenuRequested, this, [this, menu, prepare](const QPoint& at) {
    if (prepare) prepare();
    // For a scroll area the signal gives the position in viewport coordinates, without the
    // headers, so the viewport has to map it.
    menu->popup(m_grid->viewport()->mapToGlobal(at));
  });
}

QPushButton* RegisterScreen::button(const QString& objectName) const {
  return findChild<QPushButton*>(objectName);
}

// A command switched off here is off for its function key too, since pressCommandOf() clicks only
// an enabled button.
void RegisterScreen::enableCommands() {
  for (const Command& command : std::as_const(m_commands))
    if (QPushButton* b = button(QString::fromLatin1(command.name)))
      b->setEnabled(!command.allowed || command.allowed());
}

// --- Showing and closing ---------------------------------------------------------

void RegisterScreen::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Show events also arrive when a minimised window is restored; the tables are open then and must
  // not be opened again.
  if (m_open) return;
  // m_open stays false while open() runs, so row changes during the setup do not move the table
  // and runCommand() does nothing.
  m_open = openOnShow(this, [this] { open(); });
}

void RegisterScreen::open() {
  setFormColor(this, xColor());
  openTables();
  // The stored number counts the tags from 1. With three tags a stored 5, a 0 or text that toInt()
  // turns into 0 is passed over, and the table keeps the order openTables() gave it.
  const int order = xIniRead(m_layoutKey, kSortKey, QStringLiteral("1")).toInt();
  if (order >= 1 && order <= m_table->tags().size()) m_table->setOrder(order);
  // This comes before openGrid(), which hands the table's order and filter to the grid's model.
  if (!m_selection.markField().isEmpty())
    m_selection.startNew(*m_table);
  else
    m_table->goBottom();
  openGrid();
  enableCommands();
  xLoadGridLayout(m_layoutKey, m_grid);
  xReadPosition(this, m_layoutKey, m_top, m_left);
  // Tab walks the rows as they stand: navigation and find, the grid, then
  // each row of command buttons.
  layout()->activate();
  orderTabsByLayout(this);
  m_grid->setFocus();
}

void RegisterScreen::openGrid() {
  // The model opens the same table by folder and name for itself, so painting rows does not move
  // m_table.
  m_model->open(m_table->folder(), m_table->tableName(), m_table->order(), m_table->filter());
  followTable(-1);
}

void RegisterScreen::done(int result) {
  if (m_open) {
    // Cleared first, so that row changes while the grid closes no longer move the table and a
    // second call does not store or close again.
    m_open = false;
    runShowingFailure([this] {
      if (m_table->isOpen()) xIniWrite(m_layoutKey, kSortKey, QString::number(m_table->order()));
      xSaveGridLayout(m_layoutKey, m_grid);
      xWritePosition(this, m_layoutKey);
    });
    m_model->close();
    // Closing has a boundary of its own: a failure while storing the settings does not leave the
    // tables open.
    runShowingFailure([this] { closeTables(); });
  }
  QDialog::done(result);
}

void RegisterScreen::closeTables() {
  if (m_table->isOpen()) m_table->close();
}

// --- Grid and table in step --------------------------------------------------------

void RegisterScreen::followTable(int shownRow) {
  if (m_model->order() != m_table->order()) m_model->setOrder(m_table->order());
  if (m_model->filter() != m_table->filter()) m_model->setFilter(m_table->filter());
  colourOrderColumn();
  // A row of -1 means the table is at its end or its record is not among the grid's rows;
  // standInShownRow() then moves the table as well.
  int row = m_table->eof() ? -1 : m_model->rowOf(m_table->recNo());
  if (row < 0) row = standInShownRow(shownRow);
  {
    // Without this flag the selection would come back through the row-change handler and move the
    // table a second time.
    const QScopedValueRollback following(m_following, true);
    selectGridRow(m_grid, row);
  }
  showCounter();
}

// The table stands on a record the grid does not show (a save took it out
// of the filter, another PC deleted it, or it is past the end). A grid left
// without a current row would get one from the view as soon as it next
// takes the keyboard, unhighlighted, and the table would follow it there
// unseen; so both go to a row now: the one at the place the grid showed,
// else the last.
int RegisterScreen::standInShownRow(int shownRow) {
  const int rows = m_model->rowCount();
  if (rows == 0) return -1;
  // If the grid showed row 9 of rows 0 to 9 and one row left it, min(9, 8) gives the new last row.
  // Row 4 would stay 4, now holding the record that followed.
  const int row = shownRow >= 0 ? std::min(shownRow, rows - 1) : rows - 1;
  return standOnRow(row) ? row : -1;
}

bool RegisterScreen::standOnCurrentRow() { return standOnRow(m_grid->currentIndex().row()); }

bool RegisterScreen::standOnRow(int row) {
  // A grid without a current row gives row -1. A record number of 0 or less counts as no row, and
  // the table stays where it is.
  const qint64 recNo = m_model->recNo(row);
  if (recNo <= 0) return false;
  m_table->go(recNo);
  return true;
}

void RegisterScreen::refresh() {
  // Read before the model reads its rows again, since that may take the current row away;
  // followTable() needs the old place if the record has gone.
  const int shownRow = m_grid->currentIndex().row();
  m_model->refresh();
  followTable(shownRow);
}

// A column belongs to the order when its field has the tag's name, in any letter case. Without a
// tag or a match the column is -1; if several match, the last one counts.
void RegisterScreen::colourOrderColumn() {
  const QString tag = m_table->orderTagName();
  int column = -1;
  for (int i = 0; i < m_model->columns().size(); ++i)
    if (!tag.isEmpty() && m_model->columns()[i].field.compare(tag, Qt::CaseInsensitive) == 0) column = i;
  m_model->setOrderColumn(column);
}

void RegisterScreen::showCounter() { m_counter->setText(counterText()); }

QString RegisterScreen::counterText() {
  // The grid's row count is the engine's count of the rows shown: deleted
  // rows and rows outside the query do not count.
  const qint64 at = m_table->eof() ? 0 : m_table->position();
  return QStringLiteral("%1 / %2").arg(at).arg(m_model->rowCount());
}

void RegisterScreen::runCommand(const std::function<void()>& command) {
  if (!m_open) return;
  runShowingFailure(command);
  // Refreshed in a separate boundary so that it also happens after a failed command, which may
  // have moved or changed the table before it stopped.
  runShowingFailure([this] { refresh(); });
  m_grid->setFocus();
}

// There is no boundary and no closing refresh here. Both come from the runCommand() around it,
// which also brings the grid back from the narrowed rows.
void RegisterScreen::onSelection(const std::function<void()>& command) {
  m_selection.runNarrowed(*m_table, [&] {
    refresh();
    command();
  });
}

void RegisterScreen::runOnSelection(const std::function<void()>& command) {
  runCommand([&] { onSelection(command); });
}

void RegisterScreen::exportSelection(const QList<ExportField>& fields, const QString& source) {
  runOnSelection([&] { TFormDBF2Excel::exportTable(this, *m_table, fields, source); });
}

void RegisterScreen::leaveDeletedRow() {
  m_table->skip(1);
  if (m_table->eof()) m_table->goBottom();
}

// Kept out of the header because the renumberRows() template there sees dbf::Table only as a
// forward declaration.
bool RegisterScreen::atEnd() const { return m_table->eof(); }

// The change object lives for this one run and only borrows m_table and events, so events must
// stay open until the call returns.
void RegisterScreen::changeCodes(bool all, dbf::Table& events, const QString& keyField,
                                 const std::function<void(const QString&, const QString&)>& onChange) {
  TLibProcChange change;
  change.Table = m_table.get();
  change.EventTable = &events;
  change.KeyField = keyField;
  change.OnChange = onChange;
  if (all)
    change.ChangeAll();
  else
    change.ChangeOne();
}

// A failure while marking passes to the caller, so call this from inside a command.
void RegisterScreen::selectByConditions(const QString& filter) {
  {
    const WaitCursor wait;
    m_selection.markAll(*m_table, filter);
  }
  // The grid shows the new marks behind the report, not the old ones.
  refresh();
  m_grid->repaint();
  xShowSelectAllReport(m_table->recordCount(), m_selection.markedCount());
}

void RegisterScreen::withGridClosed(const std::function<void()>& work) {
  if (!m_open) return;
  m_model->close();
  runShowingFailure(work);
  // The grid is reopened even when work failed. openGrid() takes folder, name, order and filter
  // from m_table, so work has to leave that table open.
  runShowingFailure([this] { openGrid(); });
}

void RegisterScreen::toggleMark() {
  if (m_selection.markField().isEmpty()) return;
  runCommand([this] {
    // The row the user sees highlighted, whatever has moved the table since.
    if (!standOnCurrentRow()) return;
    m_selection.toggle(*m_table);
    // Past the last row the grid would have no current row left: Space on
    // the last row marks it and stays there.
    if (m_table->eof()) m_table->goBottom();
  });
}

void RegisterScreen::showAllRows() {
  runCommand([this] {
    if (!m_selection.markField().isEmpty())
      m_selection.startNew(*m_table);
    else {
      // The query held by m_selection and the table's filter are cleared together, so that the two
      // agree.
      m_selection.setQuery(QString(), 0);
      m_table->setFilter(QString());
      m_table->goBottom();
    }
  });
}

// --- Keys ------------------------------------------------------------------------------

bool RegisterScreen::pressCommandOf(int key) {
  // Commands without a key carry 0, so a key of 0 must match nothing; otherwise it would press the
  // first of them.
  for (const Command& command : std::as_const(m_commands))
    if (key != 0 && command.key == key) {
      QPushButton* b = button(QString::fromLatin1(command.name));
      if (b && b->isEnabled()) b->click();
      // The key counts as handled even when the button is disabled, so it does not travel on to
      // the dialog.
      return true;
    }
  return false;
}

void RegisterScreen::keyPressEvent(QKeyEvent* event) {
  // A register without a quick find has no edit, and F11 is then free for a command. Modifiers are
  // not looked at, so Shift+F7 presses the same command as F7.
  if (m_findEdit && event->key() == Qt::Key_F11) {
    m_findEdit->selectAll();
    m_findEdit->setFocus();
    return;
  }
  // Keys that no command has go to QDialog, where Esc rejects the dialog and so reaches done().
  if (!pressCommandOf(event->key())) QDialog::keyPressEvent(event);
}

bool RegisterScreen::eventFilter(QObject* watched, QEvent* event) {
  // Space is taken before the table view can use it for its own selection. Only the grid is
  // watched, so the quick find's edit still accepts spaces.
  if (watched == m_grid && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
    toggleMark();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}
