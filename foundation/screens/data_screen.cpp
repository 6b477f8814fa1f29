#include "foundation/screens/data_screen.h"

#include "foundation/edit/date_fields.h"
#include "foundation/widgets/typing_box.h"
#include "foundation/forms/form_memory.h"
#include "foundation/screens/record_navigator.h"
#include "foundation/grids/grid_model_adapter.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/panel_fields.h"

#include "platform/failure.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QShowEvent>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Runs step; a Failure is added to failures instead of leaving.
template <typename Step>
void attempt(QStringList& failures, Step&& step) {
  try {
    step();
  } catch (const Failure& failure) {
    failures.append(failure.text());
  }
}

void showFailures(const QStringList& failures) {
  QStringList shown;
  for (const QString& text : failures) {
    if (shown.contains(text)) continue;
    shown.append(text);
    xShowMsg(text);
  }
}

// The record is read in the panel while browsing, when the panel is
// disabled: its texts keep their colour, only the grounds turn grey.
void keepTextReadableWhenDisabled(QWidget* panel) {
  QPalette palette = panel->palette();
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    palette.setColor(QPalette::Disabled, role, palette.color(QPalette::Active, role));
  panel->setPalette(palette);
}

void setUpGrid(QTableView* grid) {
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setWordWrap(false);
  grid->setCornerButtonEnabled(false);
  // Rows of one height: the view never measures a row, so it never reads
  // rows it does not show.
  grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid->verticalHeader()->hide();
  grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  grid->horizontalHeader()->setHighlightSections(false);
}

}  // namespace

DataScreen::DataScreen(DataScreenSetup setup, QWidget* parent)
    : QWidget(parent),
      m_setup(std::move(setup)),
      m_model(new dbf::TableModel(this)),
      m_adapter(new GridModelAdapter(m_model, this)),
      m_layout(new QVBoxLayout(this)),
      m_panel(new QGroupBox(this)),
      m_grid(new QTableView(this)),
      m_counter(new QLabel(this)),
      m_buttonBar(new QHBoxLayout) {
  m_model->setColumns(m_setup.columns);
  m_grid->setModel(m_adapter);
  setUpGrid(m_grid);
  m_layout->addWidget(m_panel);
  m_layout->addWidget(m_grid, 1);
  m_buttonBar->addWidget(m_counter);
  m_buttonBar->addStretch(1);
  m_layout->addLayout(m_buttonBar);
  buildCommands();
  m_panel->setTitle(m_setup.captions.of(m_mode));
  m_panel->setEnabled(false);
  keepTextReadableWhenDisabled(m_panel);

  connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) { onGridRowChanged(current); });
  connect(m_model, &dbf::TableModel::failureRemembered, this, &DataScreen::showModelFailure);
}

DataScreen::~DataScreen() {
  if (m_modalLoop) m_modalLoop->quit();
}

int DataScreen::exec() {
  setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  m_modalLoop = &loop;
  const QPointer<DataScreen> alive(this);
  show();
  // A screen that cannot open its tables closes from the queue: the loop
  // runs until then.
  if (isVisible()) loop.exec(QEventLoop::DialogExec);
  if (alive) m_modalLoop = nullptr;
  return 1;
}

QPushButton* DataScreen::button(ScreenCommand command) const {
  for (const auto& [bound, button] : m_buttons)
    if (bound == command) return button;
  return nullptr;
}

const CommandBinding* DataScreen::bindingOf(ScreenCommand command) const {
  for (const CommandBinding& binding : m_setup.commands)
    if (binding.command == command) return &binding;
  return nullptr;
}

bool DataScreen::permitsQuietly(const CommandBinding& binding) const {
  return !binding.refusal.isEmpty() || !binding.allowed || binding.allowed();
}

void DataScreen::buildCommands() {
  QList<Qt::Key> keys;
  for (const CommandBinding& binding : m_setup.commands) {
    if (binding.key && !keys.contains(*binding.key)) keys.append(*binding.key);
    if (binding.caption.isEmpty()) continue;
    auto* button = new QPushButton(binding.caption, this);
    setTabFocusOnly(button);
    const ScreenCommand command = binding.command;
    connect(button, &QPushButton::clicked, this, [this, command] { run(command); });
    m_buttonBar->addWidget(button);
    m_buttons.append({command, button});
  }
  // The screen sees its keys first, whichever of its widgets has the focus,
  // and also when none has (an edit that is being changed keeps Esc for
  // itself).
  for (const Qt::Key key : keys) {
    auto* shortcut = new QShortcut(QKeySequence(key), this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this, key] { runKey(key); });
    m_keys.append(shortcut);
  }
}

void DataScreen::setCommandKeysEnabled(bool on) {
  for (QShortcut* key : m_keys) key->setEnabled(on);
}

QList<QToolButton*> DataScreen::addNavigator(QBoxLayout* layout) {
  m_navigator = addRecordNavigator(layout, this, m_table, [this](const std::function<void()>& move) {
    return m_mode == ScreenMode::Browse && runAction(move);
  });
  for (QToolButton* move : m_navigator) move->setEnabled(m_mode == ScreenMode::Browse);
  return m_navigator;
}

void DataScreen::runKey(Qt::Key key) {
  for (const CommandBinding& binding : m_setup.commands) {
    if (binding.key == key && offeredIn(binding.command, m_mode)) {
      run(binding.command);
      return;
    }
  }
}

void DataScreen::run(ScreenCommand command) {
  const CommandBinding* binding = bindingOf(command);
  if (!binding || !offeredIn(command, m_mode) || !m_open) return;
  guarded([&] {
    if (binding->allowed && !binding->allowed()) {
      if (!binding->refusal.isEmpty()) xShowMsg(binding->refusal);
      return;
    }
    execute(command);
  });
}

void DataScreen::execute(ScreenCommand command) {
  switch (command) {
    case ScreenCommand::New: return beginEdit(ScreenMode::Insert);
    case ScreenCommand::Modify: return beginEdit(ScreenMode::Modify);
    case ScreenCommand::Delete: return deleteCurrent();
    case ScreenCommand::Save: return saveEdit();
    case ScreenCommand::Cancel: return cancelEdit();
    case ScreenCommand::Close: close(); return;
    case ScreenCommand::Find: findRecord(); break;
    case ScreenCommand::Sort: chooseOrder(); break;
    case ScreenCommand::All: showAll(); break;
    case ScreenCommand::Print: printRecords(); break;
  }
  followCursor(true);
}

void DataScreen::beginEdit(ScreenMode mode) {
  if (mode == ScreenMode::Modify && !hasRecord()) return;
  m_editRecNo = hasRecord() ? m_table.recNo() : 0;
  setMode(mode);
  if (mode == ScreenMode::Insert)
    prepareNew();
  else
    prepareModify();
}

void DataScreen::saveEdit() {
  // What a screen tidies on leaving a box (a telephone's dashes, a padded
  // code) is tidied before the panel is written, and an amount box past
  // its limit stops the save (typing_box.h).
  TypingBoxLeaving typing(this);
  if (!typing.mayGoOn()) return;
  if (!checkDateFields(m_panel)) return;
  m_rowsBeforeSave = m_table.recordCount();
  const bool saved = saveRecord(m_mode);
  m_rowsBeforeSave = -1;
  if (!saved) {
    // Refused (a question answered No, say): typing goes on where it was.
    typing.returnFocus();
    return;
  }
  setMode(ScreenMode::Browse);
  m_model->refresh();
  followCursor(false);
}

void DataScreen::cancelEdit() {
  if (!m_setup.cancelQuestion.isEmpty() && !xAsk(m_setup.cancelQuestion)) return;
  setMode(ScreenMode::Browse);
  returnToEditRow();
  followCursor(false);
}

void DataScreen::deleteCurrent() {
  if (!hasRecord()) {
    if (!m_setup.nothingToDelete.isEmpty()) xShowMsg(m_setup.nothingToDelete);
    return;
  }
  if (!xAsk(deleteQuestion())) return;
  const int row = m_row;
  deleteRecord();
  m_model->refresh();
  // The deleted record has left the grid: the row that took its place is
  // shown, or the new last row when it was the last.
  if (!hasRecord() || m_model->rowOf(m_table.recNo()) < 0)
    moveCursorToRow(std::min(std::max(row, 0), m_model->rowCount() - 1));
  followCursor(false);
}

void DataScreen::closeTables() { m_table.close(); }

QString DataScreen::deleteQuestion() const { return m_setup.deleteQuestion; }

void DataScreen::deleteRecord() {
  m_table.lockRecord();
  m_table.deleteRecord();
  m_table.unlockRecord();
}

int DataScreen::orderColumn() const {
  const QString tag = m_table.isOpen() ? m_table.orderTagName() : QString();
  if (tag.isEmpty()) return -1;
  for (qsizetype column = 0; column < m_setup.columns.size(); ++column)
    if (m_setup.columns[column].field.compare(tag, Qt::CaseInsensitive) == 0) return int(column);
  return -1;
}

bool DataScreen::runAction(const std::function<void()>& action) {
  return guarded([&] {
    action();
    m_model->refresh();
    followCursor(true);
  });
}

bool DataScreen::runWithGridClosed(const std::function<void()>& work) {
  return guarded([&] {
    m_model->close();
    try {
      work();
    } catch (...) {
      // The failure of work is the one to report; when the grid cannot be
      // opened again either, it stays empty until the screen is shown again.
      try {
        openGrid();
      } catch (const Failure&) {
      }
      throw;
    }
    openGrid();
  });
}

void DataScreen::showCursorRecord() {
  guarded([this] { followCursor(true); });
}

// --- The boundary ------------------------------------------------------------

bool DataScreen::guarded(const std::function<void()>& work) {
  const QScopedValueRollback<int> running(m_commandDepth, m_commandDepth + 1);
  try {
    work();
    return true;
  } catch (const Failure& failure) {
    showFailures(QStringList(failure.text()) + recover());
  } catch (...) {
    // The exception in flight is reported by the application's boundary;
    // what the clean-up meets after it would only follow from it.
    recover();
    throw;
  }
  return false;
}

QStringList DataScreen::recover() {
  QStringList failures;
  if (m_table.isOpen()) {
    attempt(failures, [this] { m_table.cancel(); });
    attempt(failures, [this] { discardBlankAppend(); });
    attempt(failures, [this] { m_table.unlockAll(); });
  }
  m_rowsBeforeSave = -1;
  if (m_mode != ScreenMode::Browse) {
    attempt(failures, [this] { setMode(ScreenMode::Browse); });
    if (m_table.isOpen()) attempt(failures, [this] { returnToEditRow(); });
  }
  if (m_model->isOpen())
    attempt(failures, [this] {
      m_model->refresh();
      followCursor(true);
    });
  return failures;
}

// A save that failed after its append leaves the appended row blank in the
// file (an append writes the row at once). It never was a record: it is
// marked deleted, so that no grid shows it as an empty one.
void DataScreen::discardBlankAppend() {
  if (m_rowsBeforeSave < 0 || m_table.eof() || m_table.recNo() <= m_rowsBeforeSave || m_table.isDeleted()) return;
  const QByteArrayView row = m_table.recordBytes();
  if (std::all_of(row.begin() + 1, row.end(), [](char byte) { return byte == ' '; })) m_table.deleteRecord();
}

void DataScreen::returnToEditRow() {
  if (m_editRecNo > 0)
    m_table.go(m_editRecNo);
  else
    m_table.goBottom();
}

// --- Show and close ----------------------------------------------------------

void DataScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (m_open) return;
  m_open = true;
  // A screen whose tables cannot be opened cannot work: it closes.
  if (!guarded([this] { openScreen(); })) QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void DataScreen::openScreen() {
  setFormColor(this, xColor());
  openTables();
  openGrid();
  if (!m_setup.gridKey.isEmpty()) xLoadGridLayout(m_setup.gridKey, m_grid);
  setMode(ScreenMode::Browse);
  xReadPosition(this, m_setup.formKey, m_setup.defaultTop, m_setup.defaultLeft);
  orderTabsByLayout(m_panel);
}

void DataScreen::openGrid() {
  m_model->open(m_table.folder(), m_table.tableName(), m_table.order(), m_table.filter());
  followCursor(true);
}

void DataScreen::closeEvent(QCloseEvent* event) {
  QStringList failures;
  if (m_open) {
    m_open = false;
    if (m_model->isOpen() && !m_setup.gridKey.isEmpty())
      attempt(failures, [this] { xSaveGridLayout(m_setup.gridKey, m_grid); });
    m_model->close();
    // Edits the panel still holds are abandoned; nothing of them is in the
    // table, and nothing left pending may be written by the close.
    if (m_table.isOpen()) attempt(failures, [this] { m_table.cancel(); });
    attempt(failures, [this] { closeTables(); });
    m_mode = ScreenMode::Browse;
    m_panel->setTitle(m_setup.captions.of(m_mode));
  }
  attempt(failures, [this] { xWritePosition(this, m_setup.formKey); });
  showFailures(failures);
  QWidget::closeEvent(event);
  if (m_modalLoop) m_modalLoop->quit();
}

// --- Mode, grid and record ---------------------------------------------------

void DataScreen::setMode(ScreenMode mode) {
  m_mode = mode;
  const bool browsing = mode == ScreenMode::Browse;
  m_panel->setTitle(m_setup.captions.of(mode));
  m_panel->setEnabled(!browsing);
  m_grid->setEnabled(browsing);
  for (const auto& [command, button] : m_buttons) {
    const bool offered = offeredIn(command, mode);
    button->setEnabled(offered && (!browsing || permitsQuietly(*bindingOf(command))));
  }
  for (QToolButton* move : m_navigator) move->setEnabled(browsing);
  // The edit that had the focus has just been disabled with the panel.
  if (browsing && (!focusWidget() || !focusWidget()->isEnabled())) browseBox()->setFocus();
  modeChanged(mode);
}

QWidget* DataScreen::browseBox() const { return m_grid; }

bool DataScreen::hasRecord() const { return m_table.isOpen() && !m_table.eof(); }

void DataScreen::followCursor(bool takeView) {
  if (takeView) {
    if (m_model->order() != m_table.order()) m_model->setOrder(m_table.order());
    if (m_model->filter() != m_table.filter()) m_model->setFilter(m_table.filter());
    m_model->setOrderColumn(orderColumn());
  }
  selectRow(hasRecord() ? m_model->rowOf(m_table.recNo()) : -1);
  showRecord();
}

void DataScreen::selectRow(int row) {
  const QScopedValueRollback following(m_following, true);
  m_row = row;
  QItemSelectionModel* selection = m_grid->selectionModel();
  if (row < 0) {
    selection->clear();
    return;
  }
  const QModelIndex index = m_adapter->index(row, std::max(m_grid->currentIndex().column(), 0));
  selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  m_grid->scrollTo(index);
}

void DataScreen::moveCursorToRow(int row) {
  const qint64 recNo = row < 0 ? 0 : m_model->recNo(row);
  if (recNo > 0)
    m_table.go(recNo);
  else
    m_table.goBottom();
}

void DataScreen::onGridRowChanged(const QModelIndex& current) {
  if (m_following || !current.isValid() || m_mode != ScreenMode::Browse || !m_open) return;
  guarded([&] {
    // A row the model could not read has no record to go to; the model
    // reports its failure itself.
    const qint64 recNo = m_model->recNo(current.row());
    if (recNo <= 0) return;
    m_table.go(recNo);
    m_row = current.row();
    showRecord();
  });
}

void DataScreen::showRecord() {
  m_counter->setText(QStringLiteral("%1 / %2").arg(m_row + 1).arg(m_model->rowCount()));
  loadRecord();
}

void DataScreen::showModelFailure() {
  const QString failure = m_model->takeFailure();
  if (!failure.isEmpty()) xShowMsg(failure);
}
