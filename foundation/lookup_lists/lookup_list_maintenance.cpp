// TFormSLTableData: the maintenance dialog of one lookup list.

#include "foundation/lookup_lists/lookup_list_dialogs.h"

#include "platform/dbf/table_model.h"
#include "foundation/edit/masked_edit.h"
#include "platform/failure.h"
#include "foundation/forms/form_memory.h"
#include "foundation/lookup_lists/lookup_list_grid.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/tables/table_openers.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/dialog_open.h"
#include "foundation/widgets/message_boxes.h"

#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kLookupListMaintenanceFormKey = QStringLiteral("TableData");
// Stands for the whole two-column list: fields() turns it into the pair of fields.
const QString kTwoColumnField = QStringLiteral("SLB0211");
const QString kNothingToDelete = QStringLiteral("삭제할 자료가 없습니다.\r\r확인 후 다시 작업바랍니다.");
const QString kDeleteQuestion = QStringLiteral("확실히 삭제하겠습니까 ?");
const QColor kGrey(0xEB, 0xEB, 0xEB);
constexpr int kLookupListMaintenanceDefaultTop = 100;
constexpr int kLookupListMaintenanceDefaultLeft = 100;

}  // namespace

TFormSLTableData::TFormSLTableData(QWidget* parent)
    : QDialog(parent),
      m_model(new dbf::TableModel(this)),
      m_grid(lookupListGrid(m_model, this)),
      m_box(new QGroupBox(QStringLiteral("자료조회"))),
      m_first(new TxEdit),
      m_second(new TxEdit),
      m_insert(commandButton(QStringLiteral("BitBtnInsert"), QStringLiteral("빈칸추가[F2]"), nullptr)),
      m_modify(commandButton(QStringLiteral("BitBtnModify"), QStringLiteral("내용변경[F3]"), nullptr)),
      m_delete(commandButton(QStringLiteral("BitBtnDelete"), QStringLiteral("자료삭제[F4]"), nullptr)),
      m_save(commandButton(QStringLiteral("BitBtnSave"), QStringLiteral("자료저장[F12]"), nullptr)),
      m_cancel(commandButton(QStringLiteral("BitBtnCancel"), QStringLiteral("저장취소[Esc]"), nullptr)),
      m_export(exportLookupList) {
  setWindowTitle(QStringLiteral(" 테이블 등록"));
  m_first->setObjectName(QStringLiteral("xEdit1"));
  m_second->setObjectName(QStringLiteral("xEdit2"));
  // Enter in either edit is meant for keyPressEvent(), where it saves the entry.
  for (TxEdit* edit : {m_first, m_second}) edit->setKeyEnter(false);
  auto* paste = commandButton(QStringLiteral("BitBtnPaste"), QStringLiteral("엑셀붙여넣기"), nullptr);
  auto* exportButton = commandButton(QStringLiteral("BitBtnExport"), QStringLiteral("엑셀저장하기"), nullptr);
  auto* close = commandButton(QStringLiteral("BitBtnClose"), QStringLiteral("작업완료[Esc]"), nullptr);
  // The buttons that work only while browsing, in the order they are laid out. setMode() switches
  // them together, and the save and cancel buttons the opposite way.
  m_browseButtons = {m_insert, m_modify, m_delete, paste, exportButton, close};
  connect(m_insert, &QPushButton::clicked, this, &TFormSLTableData::insertBlank);
  connect(m_modify, &QPushButton::clicked, this, &TFormSLTableData::modify);
  connect(m_delete, &QPushButton::clicked, this, &TFormSLTableData::deleteEntry);
  connect(paste, &QPushButton::clicked, this, &TFormSLTableData::chooseImportFile);
  connect(exportButton, &QPushButton::clicked, this, &TFormSLTableData::exportList);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_save, &QPushButton::clicked, this, &TFormSLTableData::save);
  connect(m_cancel, &QPushButton::clicked, this, &TFormSLTableData::cancelEdit);

  auto* boxLayout = new QHBoxLayout(m_box);
  boxLayout->addWidget(m_first);
  boxLayout->addWidget(m_second);
  boxLayout->addWidget(m_save);
  boxLayout->addWidget(m_cancel);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : m_browseButtons) buttons->addWidget(button);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_grid);
  layout->addWidget(m_box);
  layout->addLayout(buttons);
}

TFormSLTableData::~TFormSLTableData() = default;

// Every command takes its columns from here, so a two-column entry is shifted, saved and exported
// as a pair. FieldName must be set before the dialog is shown.
QStringList TFormSLTableData::fields() const {
  return FieldName == kTwoColumnField ? lookupListOf(QStringLiteral("SLB021")).fields() : QStringList{FieldName};
}

QString TFormSLTableData::modeCaption() const { return m_box->title(); }

qint64 TFormSLTableData::currentRecNo() const {
  const QModelIndex current = m_grid->currentIndex();
  return current.isValid() ? m_model->recNo(current.row()) : 0;
}

void TFormSLTableData::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Another show event while the table is open must not attach it or connect the row handler
  // again. done() clears the flag.
  if (m_open) return;
  const bool opened = openOnShow(this, [this] {
    setFormColor(this, xColor());
    m_second->setVisible(fields().size() > 1);
    setLookupListColumns(m_model, fields());
    m_table.setTableName(QStringLiteral("SLWITH.DBF"));
    xAttachTable(openerDataFolder(), m_table, true, false);
    m_model->open(m_table.folder(), m_table.tableName());
    // Keeps the edits in step with the grid while browsing. In the edit modes a row change is
    // ignored, so that it cannot overwrite what the user has typed.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
      if (m_mode == Mode::Browse) runShowingFailure([this] { loadEntry(); });
    });
    selectLookupRow(m_grid, m_model, 1);
    xReadPosition(this, kLookupListMaintenanceFormKey, kLookupListMaintenanceDefaultTop, kLookupListMaintenanceDefaultLeft);
  });
  if (!opened) return;
  m_open = true;
  // Selecting a row in an empty table does nothing and so sends no row change. This call covers
  // that case by clearing both edits.
  runShowingFailure([this] { loadEntry(); });
  setMode(Mode::Browse);
}

void TFormSLTableData::done(int result) {
  // When opening failed there is nothing to close and no position worth keeping, so the dialog
  // just ends.
  if (m_open) {
    runShowingFailure([this] { xWritePosition(this, kLookupListMaintenanceFormKey); });
    m_model->close();
    m_table.close();
    m_open = false;
  }
  QDialog::done(result);
}

void TFormSLTableData::setMode(Mode mode) {
  m_mode = mode;
  const bool browsing = mode == Mode::Browse;
  m_box->setTitle(browsing               ? QStringLiteral("자료조회")
                  : mode == Mode::Insert ? QStringLiteral("신규입력")
                                         : QStringLiteral("자료수정"));
  // The grid is disabled during an edit so that its current row stays the one being edited; save()
  // asks for that row again when it writes.
  m_grid->setEnabled(browsing);
  for (QPushButton* button : m_browseButtons) button->setEnabled(browsing);
  m_save->setEnabled(!browsing);
  m_cancel->setEnabled(!browsing);
  for (TxEdit* edit : {m_first, m_second}) {
    edit->setReadOnly(browsing);
    edit->setColor(browsing ? kGrey : QColor(Qt::white));
  }
  if (browsing) {
    m_grid->setFocus();
  } else {
    m_first->setFocus();
    m_first->selectAll();
  }
}

// Without a current row both edits are cleared. Otherwise the cursor is moved to the grid's row
// first, because m_table does not follow the grid, and the padding blanks of the cells are
// trimmed.
void TFormSLTableData::loadEntry() {
  const qint64 recNo = currentRecNo();
  if (recNo == 0) {
    m_first->setText(QString());
    m_second->setText(QString());
    return;
  }
  m_table.go(recNo);
  const QStringList names = fields();
  m_first->setText(m_table.text(names[0]).trimmed());
  m_second->setText(names.size() > 1 ? m_table.text(names[1]).trimmed() : QString());
}

void TFormSLTableData::refreshGrid(qint64 recNo) {
  m_model->refresh();
  selectLookupRow(m_grid, m_model, recNo);
}

// Runs one command and returns false when it failed. A command that stops early, because the user
// declined or a limit was reached, still counts as true.
bool TFormSLTableData::runCommand(const std::function<void()>& work) {
  if (runShowingFailure(work)) return true;
  // The command ended half-way: drop what it left pending and show the
  // list as it now stands.
  runShowingFailure([this] {
    // The pending change is dropped before the locks go, so it cannot be written once another user
    // may lock the row.
    m_table.cancel();
    m_table.unlockAll();
    refreshGrid(currentRecNo());
    loadEntry();
  });
  // Outside the guarded block, so the dialog returns to browsing even when the recovery itself
  // fails.
  setMode(Mode::Browse);
  return false;
}

void TFormSLTableData::insertBlank() {
  runCommand([this] {
    const qint64 current = currentRecNo();
    if (insertLookupEntry(m_table, fields(), current) == LookupShift::TooLarge) {
      // An insertion needs room for one more row, so its limit is one below the number of slots,
      // while a deletion is allowed up to the full number.
      xShowMsg(QStringLiteral("목록이 %1줄을 넘어 빈칸을 더 넣을 수 없습니다.").arg(kLookupColumnSlots - 1));
      return;
    }
    // The blank entry lies below the current one: with row 3 current it is row 4, and in an empty
    // table row 1. The mode is still Browse here, so the row change may load the edits; they are
    // cleared after the refresh for that reason.
    refreshGrid(current + 1);
    m_first->setText(QString());
    m_second->setText(QString());
    setMode(Mode::Insert);
  });
}

void TFormSLTableData::modify() {
  // The edits already hold the current entry, as they follow the grid while browsing, so only the
  // mode has to change.
  if (currentRecNo() == 0) return;
  setMode(Mode::Modify);
}

void TFormSLTableData::deleteEntry() {
  runCommand([this] {
    if (m_table.recordCount() == 0) {
      xShowMsg(kNothingToDelete);
      return;
    }
    if (!xAsk(kDeleteQuestion)) return;
    const qint64 current = currentRecNo();
    if (deleteLookupEntry(m_table, fields(), current) == LookupShift::TooLarge) {
      xShowMsg(QStringLiteral("목록이 %1줄을 넘어 자료를 삭제할 수 없습니다.").arg(kLookupColumnSlots));
      return;
    }
    // The row number stays the same but now holds the entry that followed: after deleting row 3,
    // the former entry 4 stands there. The row may thus not count as changed for the grid, so the
    // edits are reloaded explicitly.
    refreshGrid(current);
    loadEntry();
    setMode(Mode::Browse);
  });
}

void TFormSLTableData::save() {
  if (m_mode == Mode::Browse) return;
  runCommand([this] {
    const qint64 current = currentRecNo();
    m_table.go(current);
    saveLookupEntry(m_table, fields(), {m_first->text(), m_second->text()});
    // Goes on to the next entry after saving: row 3 of 10 leads to row 4, while row 10 stays on
    // 10. The row handler ignores this move because the mode is still an edit mode, hence the
    // loadEntry() after the switch to Browse.
    refreshGrid(std::min(current + 1, m_table.recordCount()));
    setMode(Mode::Browse);
    loadEntry();
  });
}

// Typed text lives only in the edits until save(), so reading the entry again discards it.
// Browsing resumes even when that reading fails.
void TFormSLTableData::cancelEdit() {
  runShowingFailure([this] { loadEntry(); });
  setMode(Mode::Browse);
}

void TFormSLTableData::exportList() {
  // Noted before the export and selected again afterwards, because refreshing the model can lose
  // the grid's current row.
  const qint64 current = currentRecNo();
  runCommand([&] {
    m_export(this, m_table, fields());
    refreshGrid(current);
  });
}

void TFormSLTableData::chooseImportFile() {
  const QString fileName = QFileDialog::getOpenFileName(this, QStringLiteral("엑셀(EXCEL)에서 불러오기"),
                                                        QDir::homePath(), kLookupSheetFilter);
  if (!fileName.isEmpty()) {
    pasteFromExcel(fileName);
    return;
  }
  // No file was chosen: the edits are reloaded and the dialog is back in browse mode.
  cancelEdit();
}

// The import form writes through this dialog's own m_table and may leave its cursor on any row.
// Whatever the outcome, the grid is therefore reread and the entry loaded again. In an empty table
// current is 0 and is raised to 1, which selects the first imported row. For a one-column list
// value(1) gives an empty name instead of reading past the end.
void TFormSLTableData::pasteFromExcel(const QString& fileName) {
  const qint64 current = currentRecNo();
  TFormSLTableImport import(this);
  import.FileName = fileName;
  import.Table = &m_table;
  import.TwoColumn = fields().size() > 1;
  import.FieldName1 = fields().value(0);
  import.FieldName2 = fields().value(1);
  import.exec();
  runCommand([&] {
    refreshGrid(std::max<qint64>(current, 1));
    loadEntry();
  });
  setMode(Mode::Browse);
}

void TFormSLTableData::keyPressEvent(QKeyEvent* event) {
  // Keys act through the buttons, so they obey the mode: F12 and Enter do nothing while browsing,
  // and F2, F3 and F4 do nothing during an edit.
  const auto press = [](QPushButton* button) {
    if (button->isEnabled()) button->click();
  };
  switch (event->key()) {
    case Qt::Key_F2:
      press(m_insert);
      return;
    case Qt::Key_F3:
      press(m_modify);
      return;
    case Qt::Key_F4:
      press(m_delete);
      return;
    case Qt::Key_F12:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      press(m_save);
      return;
    // QDialog would close on Escape in any mode. Here the first Escape during an edit only drops
    // the edit, and the next one closes the dialog.
    case Qt::Key_Escape:
      if (m_mode == Mode::Browse)
        reject();
      else
        cancelEdit();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}
