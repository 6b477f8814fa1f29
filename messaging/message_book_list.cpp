/*
 * Shows the messages of one book in a grid and runs adding, changing, deleting and choosing on
 * them. The grid reads through its own table model, while edits and deletes go through m_table, so
 * currentRecord first carries the grid's row over to m_table's cursor. Edits and deletes end in
 * reloadAt, which rereads the model, selects a row and refreshes the position label and the
 * derived view. openTable sets m_open and closeTable clears it; the actions do nothing without it.
 */
#include "messaging/message_book_list.h"

#include "messaging/message_book.h"
#include "messaging/message_book_editor.h"

#include "foundation/forms/form_memory.h"
#include "foundation/grids/grid_menu.h"
#include "foundation/grids/grid_model_adapter.h"
#include "foundation/grids/grid_rows.h"
#include "foundation/settings/session_rights.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/dialog_open.h"
#include "foundation/widgets/message_boxes.h"

#include "platform/dbf/table_model.h"
#include "platform/failure.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

constexpr quint32 kYellow = 0xFFFF00;
constexpr int kMessageBookListDefaultTop = 120;
constexpr int kMessageBookListDefaultLeft = 12;

}  // namespace

MessageBookList::MessageBookList(QWidget* parent, const MessageBookListLook& look)
    : QDialog(parent, Qt::Tool | Qt::WindowCloseButtonHint),
      m_layoutKey(look.layoutKey),
      m_model(new dbf::TableModel(this)),
      m_adapter(new GridModelAdapter(m_model, this)),
      m_grid(new QTableView(this)),
      m_position(new QLabel(this)),
      m_add(commandButton(QStringLiteral("SpeedButtonAdd"), look.addCaption, this)),
      m_change(commandButton(QStringLiteral("SpeedButtonRep"), look.changeCaption, this)),
      m_delete(commandButton(QStringLiteral("SpeedButtonDel"), look.deleteCaption, this)),
      m_body(new QHBoxLayout) {
  m_model->setColumns({{look.groupField, QStringLiteral("메시지 그룹"), Qt::AlignLeft | Qt::AlignVCenter, {}, kYellow},
                       {look.lineField, look.lineTitle}});
  setUpRowGrid(m_grid, m_adapter);
  m_grid->horizontalHeader()->setStretchLastSection(true);
  m_grid->setColumnWidth(0, look.groupWidth);
  installGridMenu(m_grid, m_layoutKey);
  connect(m_grid, &QTableView::doubleClicked, this, &QDialog::accept);
  // The selection model exists only once the grid has a model, so this connection has to follow
  // setUpRowGrid.
  connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { refreshCurrent(); });
  m_position->setObjectName(QStringLiteral("StaticTextRec"));

  auto* navigator = new QHBoxLayout;
  // On an empty list the last-row move asks for row -1, which moveTo ignores. The reload key
  // passes the current record as well as its row, so the selection follows the message if its row
  // number has changed.
  const QList<std::pair<QString, std::function<void()>>> moves = {
      {QStringLiteral("|◀"), [this] { moveTo(0); }},
      {QStringLiteral("◀"), [this] { stepGridRow(m_grid, -1); }},
      {QStringLiteral("▶"), [this] { stepGridRow(m_grid, 1); }},
      {QStringLiteral("▶|"), [this] { moveTo(m_model->rowCount() - 1); }},
      {QStringLiteral("↻"), [this] { reloadAt(currentRecord(), m_grid->currentIndex().row()); }}};
  for (const auto& [caption, move] : moves) {
    auto* key = commandButton(QString(), caption, this);
    key->setFixedWidth(34);
    connect(key, &QPushButton::clicked, this, move);
    navigator->addWidget(key);
  }
  navigator->addStretch(1);
  navigator->addWidget(m_position);

  connect(m_add, &QPushButton::clicked, this, [this] { editMessage(true); });
  connect(m_change, &QPushButton::clicked, this, [this] { editMessage(false); });
  connect(m_delete, &QPushButton::clicked, this, &MessageBookList::deleteMessage);
  // The keys click the buttons instead of calling the actions, so a command switched off for lack
  // of a right is off for its key too.
  for (const auto& [key, target] : {std::pair{Qt::Key_F2, m_add}, {Qt::Key_F3, m_change}, {Qt::Key_F4, m_delete}})
    connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, target, [target] {
      if (target->isEnabled()) target->click();
    });
  auto* ok = commandButton(QStringLiteral("BitBtnOK"), look.chooseCaption, this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(new QShortcut(QKeySequence(Qt::Key_F12), this), &QShortcut::activated, this, &QDialog::accept);
  auto* exit = commandButton(QStringLiteral("BitBtnExit"), look.closeCaption, this);
  connect(exit, &QPushButton::clicked, this, &QDialog::reject);

  auto* commands = new QHBoxLayout;
  for (QPushButton* b : {m_add, m_change, m_delete}) commands->addWidget(b);
  commands->addStretch(1);
  commands->addWidget(ok);
  commands->addWidget(exit);

  auto* list = new QVBoxLayout;
  list->addWidget(m_grid, 1);
  list->addLayout(navigator);
  m_body->addLayout(list, look.listStretch);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(m_body, 1);
  layout->addLayout(commands);
}

MessageBookList::~MessageBookList() = default;

void MessageBookList::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // closeTable clears m_open, so showing the window again after closing opens the table afresh,
  // while a repeated show event with the table open changes nothing.
  if (m_open) return;
  openOnShow(this, [this] {
    const QColor colour = xColor();
    setFormColor(this, colour);
    m_grid->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background: %1; }").arg(colour.name()));
    openTable();
    m_add->setEnabled(xCanAdd());
    m_change->setEnabled(xCanChange());
    m_delete->setEnabled(xCanDelete());
    xLoadGridLayout(m_layoutKey, m_grid);
    xReadPosition(this, m_layoutKey, kMessageBookListDefaultTop, kMessageBookListDefaultLeft);
  });
  m_grid->setFocus();
}

void MessageBookList::openTable() {
  openBook(m_table);
  // Set as soon as the book is open, so that closeTable still closes it if a later step throws.
  // currentRecord also needs it to be true before the first row is selected.
  m_open = true;
  m_table.goTop();
  // The model opens the table by folder, name and order instead of sharing m_table's cursor; the
  // two are matched by record number.
  m_model->open(m_table.folder(), m_table.tableName(), m_table.order());
  moveTo(0);
  // Needed for an empty list, where moveTo selects nothing and no row change is signalled; the
  // label then reads 0 / 0.
  refreshCurrent();
}

void MessageBookList::closeTable() {
  if (!m_open) return;
  // Cleared before the model closes, so that a row change signalled meanwhile finds currentRecord
  // returning 0 and does not move the cursor.
  m_open = false;
  // The table closes whether or not the layout could be kept.
  QString failure;
  try {
    xSaveGridLayout(m_layoutKey, m_grid);
  } catch (const Failure& saving) {
    failure = saving.text();
  }
  m_model->close();
  m_table.close();
  // Shown only now, so the table is not held open while the message waits for an answer.
  if (!failure.isEmpty()) xShowMsg(failure);
}

// Moves m_table's cursor as a side effect; callers rely on this before they read, edit or delete
// the row.
qint64 MessageBookList::currentRecord() {
  const QModelIndex current = m_grid->currentIndex();
  const qint64 recNo = m_open && current.isValid() ? m_model->recNo(current.row()) : 0;
  if (recNo > 0) m_table.go(recNo);
  return recNo;
}

void MessageBookList::moveTo(int row) {
  const int rows = m_model->rowCount();
  // With 5 rows, row 7 becomes 4 and row -1 becomes 0. The test for rows comes first because
  // std::clamp needs its lower bound not to exceed the upper one.
  if (rows > 0) selectGridRow(m_grid, std::clamp(row, 0, rows - 1));
}

void MessageBookList::refreshCurrent() {
  runShowingFailure([this] {
    const int row = m_grid->currentIndex().row();
    // Rows count from 0 and an invalid index gives -1, so the first of 8 rows reads 1 / 8.
    m_position->setText(QStringLiteral("%1 / %2").arg(row + 1).arg(m_model->rowCount()));
    showCurrent(currentRecord() > 0);
  });
}

void MessageBookList::reloadAt(qint64 recNo, int fallbackRow) {
  runShowingFailure([&] {
    m_model->refresh();
    const int row = recNo > 0 ? m_model->rowOf(recNo) : -1;
    // When the record is not found, the old row number is used: after the last of 5 rows (row 4)
    // goes, moveTo brings it to row 3.
    moveTo(row >= 0 ? row : fallbackRow);
  });
  // The selected row number may be unchanged although another record now stands there, so the view
  // is refreshed without waiting for a signal.
  refreshCurrent();
}

void MessageBookList::editMessage(bool add) {
  if (!m_open) return;
  const int row = m_grid->currentIndex().row();
  qint64 recNo = 0;
  // Adding works on an empty list, where recNo stays 0; changing needs a record.
  if (!runShowingFailure([&] { recNo = currentRecord(); }) || (!add && recNo == 0)) return;
  const std::unique_ptr<MessageBookEditor> editor = newEditor();
  editor->Table = &m_table;
  editor->Mode = add ? QStringLiteral("ADD") : QStringLiteral("REP");
  const bool saved = editor->exec() == QDialog::Accepted;
  // After a save the cursor is taken to be on the written row, which may be a new one. After a
  // cancel the record noted before the editor opened is selected again.
  reloadAt(saved ? m_table.recNo() : recNo, row);
}

void MessageBookList::deleteMessage() {
  if (!m_open) return;
  const int row = m_grid->currentIndex().row();
  runShowingFailure([&] {
    if (currentRecord() == 0) {
      xShowMsg(QStringLiteral("삭제할 자료가 없습니다.\r\r확인 후 다시 작업바랍니다."));
      return;
    }
    if (xAsk(deleteQuestion(m_table))) deleteBookMessage(m_table);
  });
  // Record 0 makes reloadAt go by row number, so the selection stays at the same place, or on the
  // last row if the list became shorter. This also runs when the question was declined.
  reloadAt(0, row);
}

void MessageBookList::done(int result) {
  // The table is closed before exec returns, so currentRecord gives 0 from here on; whatever needs
  // the chosen message must read it earlier.
  closeTable();
  runShowingFailure([this] { xWritePosition(this, m_layoutKey); });
  QDialog::done(result);
}
