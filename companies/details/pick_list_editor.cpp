/*
 * Edits a single column of the shared pick-list table through the hooks of the DataScreen frame.
 * The frame calls the overrides to open the table, load, prepare, save and delete; this class
 * supplies the entry edit and an extra command that inserts a blank. That command goes through the
 * frame's runAction and then starts Modify, so the new blank is filled by the ordinary save path.
 * The current row of table() is the shared state: loading, changing and deleting all work on it.
 */
#include "companies/details/pick_list_editor.h"

#include "companies/details/other_details.h"

#include "foundation/edit/masked_edit.h"
#include "foundation/forms/form_memory.h"
#include "foundation/grids/grid_menu.h"
#include "foundation/lookup_lists/list_columns.h"
#include "companies/satellites/satellite_commands.h"
#include "foundation/settings/session_rights.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/tables/table_openers.h"
#include "foundation/widgets/command_button.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>

namespace {

const QString kPickListEditorFormKey = QStringLiteral("SLComTable");

// One key serves both the window position and the grid layout, and it is the same for every list,
// so all lists share one remembered place and layout.
DataScreenSetup pickListEditorScreenSetup(const QString& field, const QString& caption) {
  return {.formKey = kPickListEditorFormKey,
          .defaultTop = 280,
          .defaultLeft = 320,
          .gridKey = kPickListEditorFormKey,
          .columns = {{field, caption}},
          .captions = ModeCaptions::referenceData(),
          .commands = satelliteCommands(QStringLiteral("저장[F12]"), QStringLiteral("취소[Esc]")),
          .nothingToDelete = kSatelliteNothingToDelete};
}

}  // namespace

TFormSLComTable::TFormSLComTable(QString listField, QString listCaption, QWidget* parent)
    : DataScreen(pickListEditorScreenSetup(listField, listCaption), parent), m_field(std::move(listField)) {
  setWindowTitle(QStringLiteral(" 테이블관리"));
  setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);

  m_entry = newTxEdit(panel(), kDetailWidth);
  m_entry->setObjectName(QStringLiteral("xEditDate"));
  m_entry->setKeyEnter(false);
  auto* row = new QHBoxLayout(panel());
  row->addWidget(new QLabel(QStringLiteral("내 용"), panel()));
  row->addWidget(m_entry, 1);
  // Save and cancel stand in the panel, enabled with it.
  for (const ScreenCommand command : {ScreenCommand::Save, ScreenCommand::Cancel}) {
    QPushButton* edit = button(command);
    // removeWidget takes the button out of the layout but leaves its parent unchanged. The new
    // parent is what makes the button follow the panel's enabled state.
    buttonBar()->removeWidget(edit);
    edit->setParent(panel());
    row->addWidget(edit);
  }
  // Enter in the entry saves, exactly as the save button does.
  connect(m_entry, &QLineEdit::returnPressed, this, [this] { run(ScreenCommand::Save); });

  m_insertBlank = new QPushButton(QStringLiteral("빈칸추가[F5] "), this);
  setTabFocusOnly(m_insertBlank);
  // Places the button directly after Delete. The index is looked up here, after save and cancel
  // have left the bar, so it fits the bar as it now stands.
  buttonBar()->insertWidget(buttonBar()->indexOf(button(ScreenCommand::Delete)) + 1, m_insertBlank);
  connect(m_insertBlank, &QPushButton::clicked, this, &TFormSLComTable::insertBlank);
  // The shortcut works wherever the focus is in this window. It calls insertBlank directly, which
  // repeats the checks the button's enabled state would make.
  auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
  f5->setContext(Qt::WindowShortcut);
  connect(f5, &QShortcut::activated, this, &TFormSLComTable::insertBlank);

  installGridMenu(grid(), kPickListEditorFormKey);
  grid()->horizontalHeader()->setStretchLastSection(true);
  connect(grid(), &QTableView::doubleClicked, this, [this] { run(ScreenCommand::Modify); });
  // A small window: its place is kept, never its size.
  setFixedSize(560, 480);
}

TFormSLComTable::~TFormSLComTable() = default;

void TFormSLComTable::openTables() {
  // The name has to be set before attaching, which opens the table under it; goTop then makes the
  // first row current.
  table().setTableName(QStringLiteral("SLCOMT.DBF"));
  xAttachTableShared(openerDataFolder(), table(), true, false);
  table().goTop();
}

// An empty table has no current row to read, so the entry is cleared instead.
void TFormSLComTable::loadRecord() { m_entry->setText(table().eof() ? QString() : table().text(m_field).trimmed()); }

void TFormSLComTable::prepareNew() {
  m_entry->setText(QString());
  focusEntry();
}

// The entry already holds the current row's text from loadRecord; selecting it all lets typing
// replace it at once.
void TFormSLComTable::prepareModify() { focusEntry(); }

void TFormSLComTable::focusEntry() {
  m_entry->setFocus();
  m_entry->selectAll();
}

bool TFormSLComTable::saveRecord(ScreenMode mode) {
  // A new entry goes to the end of the list, after any blank entries.
  if (mode == ScreenMode::Insert)
    table().append();
  else
    table().lockRecord();
  // Writes this list's column only. A row of the table carries one entry of each list side by
  // side, so the other columns must stay untouched.
  table().setText(m_field, m_entry->text());
  table().unlockRecord();
  table().commit();
  return true;
}

QString TFormSLComTable::deleteQuestion() const {
  return table().text(m_field).trimmed() + QStringLiteral("\r\r확실히 삭제하겠습니까 ?");
}

// Passes just this list's column and the current record number, so the row itself, which other
// lists use too, is not what gets deleted.
void TFormSLComTable::deleteRecord() { deleteListEntry(table(), {m_field}, table().recNo()); }

void TFormSLComTable::insertBlank() {
  // F5 arrives here whatever the mode or rights. The button's state carries the right, and the
  // mode and open-table tests keep a blank from being inserted during an edit.
  if (!m_insertBlank->isEnabled() || mode() != ScreenMode::Browse || !table().isOpen()) return;
  // 0 stands for "no current row", as in an empty table, since record numbers start at 1.
  const qint64 current = table().eof() ? 0 : table().recNo();
  // Modify starts only if the insertion succeeded; otherwise typing would go into the entry that
  // was current before.
  if (runAction([&] { insertBlankListEntry(table(), {m_field}, current); })) run(ScreenCommand::Modify);
}

void TFormSLComTable::modeChanged(ScreenMode mode) {
  const bool browsing = mode == ScreenMode::Browse;
  m_entry->setColor(satelliteEditColour(browsing));
  // This enabled state is also what insertBlank checks for F5, so the rule for the right is kept
  // in one place.
  m_insertBlank->setEnabled(browsing && xCanChange());
}
