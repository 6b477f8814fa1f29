/*
 * Keeps a grid model and a data set on the same table, order and filter, and ties them by record
 * number. A new current row in the grid moves the data set; navigator steps, filter changes and
 * refreshes work on the data set first and then bring selection and counter after it through
 * followDataSet. Showing opens both and closing releases them, with m_open marking the time
 * between, outside which row changes, steps and command keys do nothing. Buttons, keys and double
 * clicks all end in a button's click, so a disabled button blocks each of them.
 */
#include "placement/views/row_list_window.h"

#include "foundation/journal/document_marks.h"
#include "foundation/forms/form_memory.h"
#include "foundation/grids/grid_menu.h"
#include "foundation/grids/grid_model_adapter.h"
#include "foundation/grids/grid_rows.h"
#include "foundation/screens/record_navigator.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/message_boxes.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QVBoxLayout>

RowListWindow::RowListWindow(QWidget* owner, const QString& formKey, int top, int left, bool countOnly)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint),
      m_formKey(formKey),
      m_top(top),
      m_left(left),
      m_countOnly(countOnly),
      m_model(new dbf::TableModel(this)),
      m_adapter(new GridModelAdapter(m_model, this)),
      m_grid(new QTableView(this)),
      m_counter(new QLabel(this)),
      m_bar(new QHBoxLayout) {
  setUpRowGrid(m_grid, m_adapter);
  m_grid->setWordWrap(false);
  // A view gets a new selection model when its model is set, so this must follow setUpRowGrid.
  connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &RowListWindow::onRowChanged);

  addRecordNavigator(m_bar, this, m_table, [this](const std::function<void()>& step) {
    stepRows(step);
    return true;
  });
  m_counter->setObjectName(QStringLiteral("StaticTextRec"));
  m_counter->setMinimumWidth(80);
  m_counter->setAlignment(Qt::AlignCenter);
  m_bar->addWidget(m_counter);
  m_bar->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_grid);
  layout->addLayout(m_bar);
}

RowListWindow::~RowListWindow() = default;

QPushButton* RowListWindow::button(const QString& objectName) const { return findChild<QPushButton*>(objectName); }

void RowListWindow::setColumns(const QList<dbf::GridColumn>& columns) { m_model->setColumns(markFreeColumns(columns)); }

void RowListWindow::addCommands(const QList<Command>& commands, const QString& doubleClick) {
  const auto addButton = [this](const QString& name, const QString& caption) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setAutoDefault(false);
    setTabFocusOnly(button);
    m_bar->addWidget(button);
    return button;
  };
  for (const Command& command : commands) {
    QPushButton* button = addButton(command.name, command.caption);
    button->setToolTip(command.hint);
    connect(button, &QPushButton::clicked, this, command.action);
    if (command.key) m_keys.append({command.key, command.name});
  }
  QPushButton* exit = addButton(QStringLiteral("BitBtnExit"), QStringLiteral("확인[Esc]"));
  QPalette red = exit->palette();
  red.setColor(QPalette::ButtonText, Qt::red);
  exit->setPalette(red);
  connect(exit, &QPushButton::clicked, this, &QWidget::close);
  // An empty name would find any button: a window without one ignores the double click.
  if (!doubleClick.isEmpty())
    connect(m_grid, &QTableView::doubleClicked, this, [this, doubleClick] { runCommand(doubleClick); });
}

// --- Showing and closing ----------------------------------------------------------

void RowListWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A show event also comes when a minimized window is restored; the list is then still open and
  // keeps its state.
  if (m_open) return;
  // A list whose table cannot be opened shows its failure and closes.
  if (!runShowingFailure([this] { open(); })) QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void RowListWindow::open() {
  setFormColor(this, xColor());
  openDataSet();
  m_model->open(m_table.folder(), m_table.tableName(), m_table.order(), m_table.filter());
  m_model->setOrderColumn(0);
  // Set before showOwner, since showRows and refreshRows return at once on a closed window. An
  // opening that fails earlier leaves it false, so closeEvent does not save a grid layout that was
  // never loaded.
  m_open = true;
  applyRights();
  xLoadGridLayout(m_formKey, m_grid);
  xReadPosition(this, m_formKey, m_top, m_left);
  showOwner();
}

void RowListWindow::closeEvent(QCloseEvent* event) {
  if (m_open) {
    // Cleared first so that row changes signalled while the model closes do not reach the data
    // set. The steps below have separate failure boundaries, so a failure in one does not keep the
    // rest from running.
    m_open = false;
    runShowingFailure([this] { xSaveGridLayout(m_formKey, m_grid); });
    m_model->close();
    runShowingFailure([this] { m_table.close(); });
  }
  runShowingFailure([this] { xWritePosition(this, m_formKey); });
  QWidget::closeEvent(event);
}

// --- Grid and data set in step --------------------------------------------------

void RowListWindow::showRows(const QString& filter) {
  if (!m_open) return;
  runShowingFailure([&] {
    m_table.setFilter(filter);
    m_table.goBottom();
    // An equal filter leads to a refresh instead, so rows changed meanwhile are still read anew.
    if (m_model->filter() != filter)
      m_model->setFilter(filter);
    else
      m_model->refresh();
    followDataSet();
  });
}

void RowListWindow::refreshRows(bool toLast) {
  if (!m_open) return;
  runShowingFailure([&] {
    if (toLast) m_table.goBottom();
    m_model->refresh();
    // A row a change took out of the filter is no longer the list's.
    if (!m_table.eof() && m_model->rowOf(m_table.recNo()) < 0) m_table.goBottom();
    followDataSet();
  });
}

void RowListWindow::followDataSet() {
  // At the end of the data set there is no current record, hence row -1 and, in the counter,
  // position 0: an empty list shows "0 / 0".
  const int row = m_table.eof() ? -1 : m_model->rowOf(m_table.recNo());
  {
    // Selecting a row can signal onRowChanged; the flag keeps that from moving the data set and
    // coming back here.
    const QScopedValueRollback following(m_following, true);
    selectGridRow(m_grid, row);
  }
  const int rows = m_model->rowCount();
  m_counter->setText(m_countOnly ? QString::number(rows)
                                 : QStringLiteral("%1 / %2").arg(m_table.eof() ? 0 : m_table.position()).arg(rows));
}

void RowListWindow::onRowChanged(const QModelIndex& current) {
  if (m_following || !current.isValid() || !m_open) return;
  runShowingFailure([&] {
    // A row the model could not read has no record; the model reports it.
    const qint64 recNo = m_model->recNo(current.row());
    if (recNo <= 0) return;
    m_table.go(recNo);
    followDataSet();
  });
}

void RowListWindow::stepRows(const std::function<void()>& step) {
  if (!m_open) return;
  runShowingFailure([&] {
    // The step works on the data set, so the model is read again before the current record is
    // looked up in it.
    step();
    m_model->refresh();
    followDataSet();
  });
}

// --- Commands ------------------------------------------------------------------------

void RowListWindow::keyPressEvent(QKeyEvent* event) {
  // Command keys are tried before Escape, so a command given that key would replace closing.
  for (const auto& [key, name] : std::as_const(m_keys))
    if (event->key() == key) {
      runCommand(name);
      return;
    }
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void RowListWindow::runCommand(const QString& buttonName) {
  if (QPushButton* pressed = button(buttonName); m_open && pressed && pressed->isEnabled()) pressed->click();
}

void RowListWindow::addExportMenu(const std::function<void()>& exportRows) {
  // Owned by the grid and reused for each request, because popup returns at once, while the menu
  // is still open.
  auto* menu = new QMenu(m_grid);
  menu->addAction(QStringLiteral("&1. 엑셀로 저장하기 - 화면에 보이는 자료를 엑셀파일로 저장합니다"), this, exportRows);
  addGridMenuEntries(menu, m_grid, m_formKey);
  m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_grid, &QWidget::customContextMenuRequested, menu,
          [this, menu](const QPoint& at) { menu->popup(m_grid->viewport()->mapToGlobal(at)); });
}
