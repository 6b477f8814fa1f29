/*
 * Runs a quick search over a ledger table in a dialog and hands the chosen record's number, name,
 * code and phones to the host. Showing opens the table, restores the saved state and opens the
 * grid's model on the same order and filter. From then on the dataset leads: runSearch() and
 * applyNameOrder() change it through m_search, and syncGrid() brings the grid into line. choose()
 * goes the other way, moving the dataset to the grid's row before reading the results. done()
 * collects the state while the table is still open, then saves it and closes.
 */
#include "placement/search/quick_search_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "platform/dbf/table_model.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/forms/form_memory.h"
#include "foundation/grids/grid_menu.h"
#include "foundation/grids/grid_rows.h"
#include "placement/search/quick_search_grid.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/widgets/dialog_open.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/wait_cursor.h"

namespace {

constexpr int kQuickSearchDialogDefaultTop = 230;

QList<dbf::GridColumn> gridColumns(const QuickSearchLedger& ledger) {
  QList<dbf::GridColumn> columns;
  for (qsizetype i = 0; i < ledger.gridFields.size(); ++i) {
    // A ledger with fewer titles than fields shows the field name as the heading of the rest.
    columns.append({ledger.gridFields[i], ledger.gridTitles.value(i, ledger.gridFields[i])});
    for (const auto& [field, background] : ledger.gridBackgrounds)
      if (field == ledger.gridFields[i]) columns.last().background = background;
  }
  return columns;
}

QPushButton* commandButton(const QString& name, const QString& text) {
  auto* button = new QPushButton(text);
  button->setObjectName(name);
  button->setAutoDefault(false);
  return button;
}

bool isEnter(const QKeyEvent* key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

}  // namespace

QuickSearchDialog::QuickSearchDialog(const QuickSearchLedger& ledger, QWidget* parent)
    : QDialog(parent),
      m_ledger(ledger),
      m_search(ledger, m_dataset),
      m_model(new dbf::TableModel(this)),
      m_adapter(new QuickSearchGridModel(m_model, this)),
      m_grid(new QTableView),
      m_edit(new TxEdit),
      m_message(new QLabel),
      m_nameOrder(new QCheckBox(ledger.nameOrderCaption, this)),
      m_continue(new QCheckBox(ledger.continueCaption, this)) {
  setWindowTitle(ledger.caption);
  m_model->setColumns(gridColumns(ledger));

  m_edit->setObjectName(QStringLiteral("xEditData"));
  // Enter and the arrow keys in the edit field are dealt with by eventFilter() and handleKey() of
  // this dialog.
  m_edit->setKeyEnter(false);
  m_edit->setKeyArrow(false);
  m_edit->installEventFilter(this);
  m_message->setObjectName(QStringLiteral("LabelMsg"));

  auto* keys = new QGroupBox(QStringLiteral("검색항목[ALT+?]"), this);
  // A single search key leaves nothing to choose, so the group is hidden; its button still exists
  // and gives index 0.
  keys->setVisible(ledger.buttonCaptions.size() > 1);
  auto* keyLayout = new QVBoxLayout(keys);
  for (qsizetype i = 0; i < ledger.buttonCaptions.size(); ++i) {
    auto* button = new QRadioButton(ledger.buttonCaptions[i]);
    button->setObjectName(QStringLiteral("RadioButtonR%1").arg(i));
    // clicked is emitted by a user's click or by click(), not by setChecked(), so selectButton()
    // can restore the key without moving the focus.
    connect(button, &QRadioButton::clicked, this, [this] {
      showStartMessage();
      m_edit->selectAll();
      m_edit->setFocus();
    });
    keyLayout->addWidget(button);
    m_buttons.append(button);
  }
  m_nameOrder->setObjectName(QStringLiteral("CheckBoxSort1"));
  m_continue->setObjectName(QStringLiteral("CheckBoxNext"));
  // Also clicked rather than toggled: openLedger() sets the box before the model is open, and that
  // must not run applyNameOrder().
  connect(m_nameOrder, &QCheckBox::clicked, this, &QuickSearchDialog::applyNameOrder);
  m_nameOrder->setVisible(!ledger.nameTag.isEmpty());
  m_continue->setVisible(!ledger.continueSteps.isEmpty());

  setUpRowGrid(m_grid, m_adapter);
  m_grid->installEventFilter(this);
  installGridMenu(m_grid, m_ledger.dialogKey);
  connect(m_grid, &QTableView::doubleClicked, this, &QuickSearchDialog::choose);

  auto* ok = commandButton(QStringLiteral("BitBtnOK"), ledger.chooseCaption);
  auto* cancel = commandButton(QStringLiteral("BitBtnCancel"), ledger.cancelCaption);
  connect(ok, &QPushButton::clicked, this, &QuickSearchDialog::choose);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* top = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  if (ledger.textBoxCaption.isEmpty()) {
    left->addWidget(m_edit);
    left->addWidget(m_message);
  } else {
    auto* box = new QGroupBox(ledger.textBoxCaption);
    auto* go = commandButton(QStringLiteral("BitBtnSeek"), QStringLiteral("▷"));
    connect(go, &QPushButton::clicked, this, &QuickSearchDialog::runSearch);
    auto* textRow = new QHBoxLayout;
    textRow->addWidget(m_edit, 1);
    textRow->addWidget(go);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->addLayout(textRow);
    boxLayout->addWidget(m_message);
    left->addWidget(box);
  }
  left->addWidget(m_nameOrder);
  left->addWidget(m_continue);
  top->addLayout(left, 1);
  top->addWidget(keys);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  top->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(m_grid, 1);
}

QuickSearchDialog::~QuickSearchDialog() = default;

void QuickSearchDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (m_open) return;
  m_open = openOnShow(this, [this] { openLedger(); });
}

void QuickSearchDialog::openLedger() {
  const QColor colour = xColor();
  setFormColor(this, colour);
  setGridTitleColor(m_grid, colour);
  const QString folder = openerDataFolder();
  m_ledger.open(folder, m_dataset, false, false);

  // A ledger that keeps no state starts from the default one, with name order off.
  m_state = m_ledger.keepsState ? readQuickSearchState(m_ledger) : QuickSearchState{.nameOrder = false};
  selectButton(m_state.button);
  m_nameOrder->setChecked(m_state.nameOrder);
  m_continue->setChecked(m_state.continueSearch);
  xLoadGridLayout(m_ledger.dialogKey, m_grid);
  xReadPosition(this, m_ledger.dialogKey, kQuickSearchDialogDefaultTop, m_ledger.defaultLeft);

  // This comes before restoreStart(), which may replace the order by code order or by the saved
  // one.
  m_search.applyOrder(m_state.nameOrder);
  m_search.setStoredQuery(m_state.query);
  m_search.setStoredCount(m_state.count);
  // Order, filter and row of the dataset are settled here, because the model is opened with them
  // on the next line.
  restoreStart(m_state);
  m_model->open(m_dataset.folder(), m_dataset.tableName(), m_dataset.order(), m_dataset.filter());
  syncGrid();

  m_edit->setText(m_state.searchText);
  showStartMessage();
  m_edit->selectAll();
  m_edit->setFocus();

  if (m_ledger.statusTable) {
    QList<int> coloured;
    // A field that is not in the grid gives -1, which matches no cell; a state field that is not
    // in the grid turns the painting off.
    for (const QString& field : m_ledger.statusColourFields) coloured.append(m_ledger.gridFields.indexOf(field));
    m_adapter->setStatusColours(readStatusColours(m_ledger.statusTable, folder),
                                int(m_ledger.gridFields.indexOf(m_ledger.statusField)), coloured);
    followCursor();
  }
}

// Without the restore switch the dialog starts at the last row (in code
// order when the ledger asks for it), under the host's filter; with it,
// where it was left.
void QuickSearchDialog::restoreStart(const QuickSearchState& state) {
  if (!state.restoresPosition()) {
    if (FilterOn > 0) m_dataset.setFilter(Filter);
    if (m_ledger.startsInCodeOrder) m_search.applyOrder(false);
    m_dataset.goBottom();
    return;
  }
  // The order, row number and query restored here are those done() took from the dataset and the
  // search at an earlier close.
  m_dataset.setOrder(state.order);
  m_dataset.setFilter(state.restoredQuery());
  m_dataset.go(state.recNo);
}

void QuickSearchDialog::done(int result) {
  if (m_open) {
    // Order and row number come from the open dataset, so the state must be gathered before the
    // close below.
    m_state.button = checkedButton();
    m_state.nameOrder = m_nameOrder->isChecked();
    m_state.continueSearch = m_continue->isChecked();
    m_state.order = m_dataset.order();
    m_state.query = m_search.storedQuery();
    m_state.count = m_search.storedCount();
    m_state.searchText = m_edit->text();
    m_state.recNo = m_dataset.recNo();
    // Saving runs apart from the closing below, so that a failure shown here does not leave model
    // and dataset open.
    runShowingFailure([this] {
      xSaveGridLayout(m_ledger.dialogKey, m_grid);
      if (m_ledger.keepsState) writeQuickSearchState(m_ledger, m_state);
      xWritePosition(this, m_ledger.dialogKey);
    });
    m_model->close();
    m_dataset.close();
    m_open = false;
  }
  QDialog::done(result);
}

void QuickSearchDialog::runSearch() {
  WaitCursor hourglass;
  runShowingFailure([this] {
    const QuickSearchResult result = m_search.search(m_edit->text(), checkedButton(), m_nameOrder->isChecked(),
                                                     m_continue->isChecked(), {FilterOn, Filter});
    // The grid must follow first: choose() takes the record from the grid's current row, which
    // would otherwise still be that of the earlier list.
    syncGrid();
    if (result.outcome == QuickSearchOutcome::Chosen) {
      choose();
      return;
    }
    m_message->setText(result.message);
    // Several rows put the focus in the grid for picking one; with none, the text is selected so
    // that typing replaces it.
    if (result.outcome == QuickSearchOutcome::Many) {
      m_grid->setFocus();
    } else {
      m_edit->selectAll();
    }
  });
}

void QuickSearchDialog::choose() {
  if (!m_open) return;
  const QModelIndex current = m_grid->currentIndex();
  // 0 means that the grid has no current row; the dataset then stays where it is and its own row
  // is taken.
  const qint64 recNo = current.isValid() ? m_model->recNo(current.row()) : 0;
  const bool chosen = runShowingFailure([&] {
    if (recNo > 0) m_dataset.go(recNo);
    // At the end of the table there is no record to read: ResultRecNo becomes 0 and the other
    // results keep their values, so the host has to check the number.
    if (m_dataset.eof()) {
      ResultRecNo = 0;
      return;
    }
    // A ledger may leave a field name empty, and its result is then an empty text rather than a
    // read of the table.
    const auto field = [this](const QString& name) { return name.isEmpty() ? QString() : m_dataset.text(name); };
    ResultRecNo = m_dataset.recNo();
    ResultName = field(m_ledger.nameField);
    ResultBlank.clear();
    ResultCode = field(m_ledger.codeField);
    ResultPhone1 = field(m_ledger.phone1Field);
    ResultPhone2 = field(m_ledger.phone2Field);
  });
  // The dialog closes only when the record was read; after a failure it stays open for another
  // choice.
  if (chosen) accept();
}

void QuickSearchDialog::applyNameOrder() {
  runShowingFailure([this] {
    m_search.applyOrder(m_nameOrder->isChecked());
    syncGrid();
  });
}

// The grid shows the dataset's order and filter, with the column of the
// order's tag marked, on the dataset's row.
void QuickSearchDialog::syncGrid() {
  // Order and filter are passed on only when they differ, while the refresh below runs in either
  // case.
  if (m_model->order() != m_dataset.order()) m_model->setOrder(m_dataset.order());
  if (m_model->filter() != m_dataset.filter()) m_model->setFilter(m_dataset.filter());
  m_model->refresh();
  // When the tag's name is not among the grid fields, indexOf gives -1 and no column is marked.
  m_model->setOrderColumn(int(m_ledger.gridFields.indexOf(m_dataset.orderTagName())));
  followCursor();
}

void QuickSearchDialog::followCursor() {
  // Past the last row there is no record to look up, so the selection is cleared with -1.
  selectGridRow(m_grid, m_dataset.eof() ? -1 : m_model->rowOf(m_dataset.recNo()));
}

void QuickSearchDialog::moveGridRow(int step) {
  stepGridRow(m_grid, step);
  // With the focus in the grid, the next arrow key is handled by the view itself, as handleKey()
  // then declines it.
  m_grid->setFocus();
}

void QuickSearchDialog::selectButton(int index) {
  if (m_buttons.isEmpty()) return;
  // A saved index may not fit this ledger: with three buttons, 5 selects the last (2) and -1 the
  // first (0).
  m_buttons[std::clamp<qsizetype>(index, 0, m_buttons.size() - 1)]->setChecked(true);
}

int QuickSearchDialog::checkedButton() const {
  for (qsizetype i = 0; i < m_buttons.size(); ++i)
    if (m_buttons[i]->isChecked()) return int(i);
  // Also the answer for a ledger without buttons, whose search then uses the first step.
  return 0;
}

void QuickSearchDialog::showStartMessage() { m_message->setText(m_ledger.startMessage); }

bool QuickSearchDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || (watched != m_edit && watched != m_grid))
    return QDialog::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  // Enter depends on where it is pressed: in the edit field it searches, in the grid it takes the
  // row.
  if (isEnter(key)) {
    if (watched == m_edit)
      runSearch();
    else
      choose();
    return true;
  }
  // Handled here so that Esc closes the dialog whatever the edit field or the grid would do with
  // it.
  if (key->key() == Qt::Key_Escape) {
    reject();
    return true;
  }
  // False lets the watched widget handle the key itself; if it ignores the key, the key goes on to
  // keyPressEvent().
  return handleKey(key);
}

void QuickSearchDialog::keyPressEvent(QKeyEvent* event) {
  if (!handleKey(event)) QDialog::keyPressEvent(event);
}

bool QuickSearchDialog::handleKey(const QKeyEvent* key) {
  // The digit keys have consecutive codes, so Alt+1 gives 0, the first button; other keys fall
  // outside the range checked below.
  const int digit = key->key() - Qt::Key_1;
  if ((key->modifiers() & Qt::AltModifier) && digit >= 0 && digit < m_buttons.size()) {
    // click() emits clicked, unlike setChecked(), so the start message and the selected text
    // follow as with the mouse.
    m_buttons[digit]->click();
    return true;
  }
  switch (key->key()) {
    case Qt::Key_F12:
      choose();
      return true;
    case Qt::Key_F8:
      m_edit->selectAll();
      m_edit->setFocus();
      return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
      // The grid moves its own row when it has the focus; stepping here as well would take the key
      // away from it.
      if (m_grid->hasFocus()) return false;
      moveGridRow(key->key() == Qt::Key_Up ? -1 : 1);
      return true;
    default:
      return false;
  }
}
