/*
 * Edits the lists whose keys the money books' rows carry, and lets the user pick a key from them.
 * MoneyListEditor runs on the data-screen frame with its own load and save steps, while
 * MoneyListPicker is a plain dialog that opens its table when first shown. The picker holds the
 * table twice: m_model feeds the grid, and m_table is a cursor sent to the chosen row to read its
 * key. pickMoneyListKey wraps the picker in one modal call.
 */
#include "organiser/money_books/money_list_screens.h"

#include "organiser/pick_grid.h"
#include "platform/dbf/table_model.h"
#include "platform/failure.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/forms/form_memory.h"
#include "foundation/grids/grid_menu.h"
#include "foundation/grids/grid_model_adapter.h"
#include "foundation/settings/session_rights.h"
#include "foundation/settings/settings.h"
#include "foundation/widgets/dialog_open.h"
#include "foundation/widgets/message_boxes.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace {

DataScreenSetup editorSetup(const MoneyList& list) {
  return {.formKey = list.editorKey,
          .defaultTop = 150,
          .defaultLeft = 150,
          .gridKey = list.editorKey,
          .columns = list.editorColumns,
          .captions = ModeCaptions::referenceData(),
          .commands = {{ScreenCommand::New, QStringLiteral("신규입력[F2]"), true, xCanAdd},
                       {ScreenCommand::Modify, QStringLiteral("자료수정[F3]"), true, xCanChange},
                       {ScreenCommand::Delete, QStringLiteral("자료삭제[F4]"), true, xCanDelete},
                       {ScreenCommand::Save, list.saveCaption},
                       {ScreenCommand::Cancel, list.cancelCaption},
                       {ScreenCommand::Close, QStringLiteral("작업완료[Esc]")}},
          .nothingToDelete = QStringLiteral("삭제할 자료가 없습니다.\r\r확인 후 다시 작업바랍니다.")};
}

}  // namespace

// --- The editor ------------------------------------------------------------------

MoneyListEditor::MoneyListEditor(const MoneyList& list, QWidget* parent)
    : DataScreen(editorSetup(list), parent), m_list(list) {
  setObjectName(list.editorClass);
  setWindowTitle(list.editorCaption);
  setWindowFlags(Qt::Dialog);
  // No pick callback is passed, unlike in the book screens: the keys are typed in here, not chosen
  // from another list.
  m_panel = std::make_unique<MoneyPanel>(panel(), list.fields);
  installGridMenu(grid(), list.editorKey);
  addNavigator(buttonBar());
}

MoneyListEditor::~MoneyListEditor() = default;

void MoneyListEditor::openTables() {
  m_list.open(xDataPath(), table(), true, false);
  table().setOrder(1);
  table().goTop();
}

void MoneyListEditor::loadRecord() { m_panel->load(table()); }

void MoneyListEditor::prepareNew() {
  m_panel->clear(false);
  m_panel->focusFirst();
}

// The width check comes first, so a refusal leaves the table untouched and the entry still on
// screen. A new row is appended and an existing one locked before the panel writes to it. The key
// is not compared with other rows.
bool MoneyListEditor::saveRecord(ScreenMode mode) {
  const QString tooWide = m_panel->amountThatDoesNotFit(table());
  if (!tooWide.isEmpty()) {
    xShowMsg(tooWide + QStringLiteral(" 금액이 너무 큽니다.\r\r확인 후 다시 입력바랍니다."));
    return false;
  }
  if (mode == ScreenMode::Insert) table().append(); else table().lockRecord();
  m_panel->write(table());
  table().unlockRecord();
  table().commit();
  return true;
}

QString MoneyListEditor::deleteQuestion() const {
  // Reads the first two field descriptions without a check, so a list must define at least two.
  return table().text(m_list.fields[0].field) + u' ' + table().text(m_list.fields[1].field) +
         QStringLiteral("\r\r 확실히 삭제하겠습니까 ?");
}

void MoneyListEditor::modeChanged(ScreenMode mode) {
  m_panel->setEditing(mode != ScreenMode::Browse);
  if (mode != ScreenMode::Browse) m_panel->focusFirst();
}

// --- The picker ------------------------------------------------------------------

MoneyListPicker::MoneyListPicker(const MoneyList& list, QWidget* owner)
    : QDialog(owner),
      m_list(list),
      m_model(new dbf::TableModel(this)),
      m_adapter(new GridModelAdapter(m_model, this)),
      m_grid(new QTableView(this)) {
  setWindowTitle(list.pickerCaption);
  m_model->setColumns(list.pickerColumns);
  m_grid->setModel(m_adapter);
  layOutPickGrid(this, m_grid, QStringLiteral("작업취소[Esc]"), list.pickerKey, [this] { Choose(); });
  resize(620, 360);
}

MoneyListPicker::~MoneyListPicker() = default;

void MoneyListPicker::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A dialog hidden and shown again keeps its open table and current row. After a failed opening
  // the table is still closed, so the next show tries again.
  if (m_table.isOpen()) return;
  setFormColor(this, xColor());
  xReadPosition(this, m_list.pickerKey, 200, 200);
  openOnShow(this, [this] {
    m_list.open(xDataPath(), m_table, true, false);
    m_table.setOrder(1);
    // The model opens the same table with the cursor's order and filter. Record numbers from the
    // model are therefore valid for m_table, which Choose relies on.
    m_model->open(m_table.folder(), m_table.tableName(), m_table.order(), m_table.filter());
    m_model->setOrderColumn(0);
    xLoadGridLayout(m_list.pickerKey, m_grid);
    // Selecting the first row and focusing the grid lets Enter choose at once, without a click
    // first.
    if (m_model->rowCount() > 0) m_grid->selectRow(0);
    m_grid->setFocus();
  });
}

void MoneyListPicker::Choose() {
  const QModelIndex current = m_grid->currentIndex();
  if (!current.isValid() || !m_table.isOpen()) return;
  runShowingFailure([&] {
    // The row index comes from the adapter's model but is used on m_model directly, so the adapter
    // must keep rows one to one and in the same order.
    m_table.go(m_model->recNo(current.row()));
    // Trailing blanks count when keys are compared, so the key is filled to full width: "12" in a
    // width of 5 gets three blanks. It is set before accept, ready for the caller when exec
    // returns.
    Key = paddedKey(m_table.text(m_list.keyField), m_list.keyWidth);
    accept();
  });
}

void MoneyListPicker::keyPressEvent(QKeyEvent* event) {
  // Enter chooses only while the grid has the focus; elsewhere it keeps its usual dialog meaning,
  // such as pressing a button.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_grid->hasFocus()) {
    Choose();
    return;
  }
  QDialog::keyPressEvent(event);
}

void MoneyListPicker::done(int result) {
  // The layout is saved only if the model was opened, and before it is closed, so a failed opening
  // does not overwrite the stored layout.
  if (m_model->isOpen()) runShowingFailure([this] { xSaveGridLayout(m_list.pickerKey, m_grid); });
  m_model->close();
  m_table.close();
  xWritePosition(this, m_list.pickerKey);
  QDialog::done(result);
}

std::optional<QString> pickMoneyListKey(const MoneyList& list, QWidget* owner) {
  MoneyListPicker picker(list, owner);
  // Anything but acceptance gives no value, which callers can tell apart from a chosen key that is
  // blank.
  if (picker.exec() != QDialog::Accepted) return std::nullopt;
  return picker.Key;
}
