/*
 * Lets the user pick one entry of a lookup list, which is a column of SLWITH.DBF.
 * TxTable::Select() runs the whole exchange: it builds the picker for a list code, opens the
 * table, shows the dialog and takes the value out once it is accepted. Two paths lead to the same
 * table: the model feeds the grid, while m_table is a cursor for searching and for reading the
 * chosen row. The record number ties them together, so a method that reads a row through m_table
 * moves it there first. open() has to come before exec(), because search() and choice() work on
 * the attached table.
 */
#include "foundation/lookup_lists/lookup_list_dialogs.h"

#include "platform/dbf/table_model.h"
#include "foundation/edit/masked_edit.h"
#include "platform/failure.h"
#include "foundation/forms/form_memory.h"
#include "foundation/lookup_lists/lookup_list_grid.h"
#include "foundation/settings/settings.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/tables/table_openers.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/message_boxes.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kPickerKey = QStringLiteral("SLTable");
const QString kNoSeekKey = QStringLiteral("NOSEEK");
// Shown until choose() replaces it with the chosen entry, which Select() then reads back through
// helpLine().
const QString kHelpText = QStringLiteral("[자료관리]를 사용하여 테이블의 내용을 변경할 수 있습니다");
constexpr int kSearchWidth = 30;
constexpr int kLookupListDialogsDefaultTop = 100;
constexpr int kLookupListDialogsDefaultLeft = 100;

bool isEnterKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

// --- TxTable -----------------------------------------------------------------------

bool TxTable::Select(const QString& code) {
  const LookupList list = lookupListOf(code);
  TFormSLTable picker(list);
  picker.open(openerDataFolder());
  if (picker.exec() != QDialog::Accepted) return false;
  const LookupChoice choice = picker.choice();
  // A one-column list takes its value from the help line, which choose() filled just before
  // accepting. A two-column list takes it from the record itself, since the help line holds only
  // the first field.
  Value = list.twoColumn() ? choice.value : picker.helpLine().trimmed();
  Kind = choice.kind;
  return true;
}

// --- TFormSLTable ------------------------------------------------------------------

TFormSLTable::TFormSLTable(const LookupList& list, QWidget* parent)
    : QDialog(parent),
      m_list(list),
      m_model(new dbf::TableModel(this)),
      m_grid(lookupListGrid(m_model, this)),
      m_search(new TxEdit),
      m_prefixOnly(new QCheckBox(QStringLiteral("중간문자검색을 하지 않습니다"))),
      m_help(new QLabel(kHelpText)),
      m_export(exportLookupList) {
  setWindowTitle(list.caption);
  setLookupListColumns(m_model, list.fields());
  TwoColumn = list.twoColumn();
  m_search->setObjectName(QStringLiteral("EditSearch"));
  m_search->setMaxLength(kSearchWidth);
  // Enter and the Up and Down arrows in this box get their meaning from eventFilter(): search or
  // choose, and step through the grid.
  m_search->setKeyEnter(false);
  m_search->setKeyArrow(false);
  m_search->installEventFilter(this);
  m_grid->installEventFilter(this);
  m_help->setObjectName(QStringLiteral("LabelHelp"));
  m_prefixOnly->setObjectName(QStringLiteral("CheckBoxNoSeek"));
  connect(m_prefixOnly, &QCheckBox::toggled, this, &TFormSLTable::focusSearch);
  connect(m_grid, &QTableView::doubleClicked, this, &TFormSLTable::choose);

  auto* next = commandButton(QStringLiteral("ButtonNext"), QStringLiteral("▷"), nullptr);
  auto* choose = commandButton(QStringLiteral("BitBtnOK"), QStringLiteral("자료선택[Ent]"), nullptr);
  auto* manage = commandButton(QStringLiteral("BitBtnManage"), QStringLiteral("자료관리[F5]"), nullptr);
  auto* cancel = commandButton(QStringLiteral("BitBtnCancel"), QStringLiteral("취소[Esc]"), nullptr);
  connect(next, &QPushButton::clicked, this, [this] { search(true); });
  connect(choose, &QPushButton::clicked, this, &TFormSLTable::choose);
  connect(manage, &QPushButton::clicked, this, &TFormSLTable::manage);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* searchRow = new QHBoxLayout;
  searchRow->addWidget(m_search);
  searchRow->addWidget(next);
  searchRow->addWidget(m_prefixOnly);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(manage);
  buttons->addStretch();
  buttons->addWidget(choose);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(searchRow);
  layout->addWidget(m_grid);
  layout->addWidget(m_help);
  layout->addLayout(buttons);
}

TFormSLTable::~TFormSLTable() = default;

// Closing first lets the picker be pointed at another folder. The model opens the table by folder
// and name on its own, so moving m_table later does not move the grid.
void TFormSLTable::open(const QString& dataFolder) {
  m_table.close();
  m_table.setTableName(QStringLiteral("SLWITH.DBF"));
  xAttachTable(dataFolder, m_table, true, false);
  m_model->open(m_table.folder(), m_table.tableName());
  selectRecNo(1);
}

// The grid shows a proxy that keeps the model's row order, so a grid row number can be passed to
// the model as it is.
qint64 TFormSLTable::currentRecNo() const {
  const QModelIndex current = m_grid->currentIndex();
  return current.isValid() ? m_model->recNo(current.row()) : 0;
}

void TFormSLTable::selectRecNo(qint64 recNo) { selectLookupRow(m_grid, m_model, recNo); }

// The grid's current row and the position of m_table are independent, so the cursor is moved to
// the row before the entry is read. Without a current row the choice is empty.
LookupChoice TFormSLTable::choice() {
  const qint64 recNo = currentRecNo();
  if (recNo == 0) return {};
  m_table.go(recNo);
  return lookupChoiceAt(m_table, m_list);
}

QString TFormSLTable::helpLine() const { return m_help->text(); }

void TFormSLTable::showEvent(QShowEvent* event) {
  runShowingFailure([this] {
    setFormColor(this, xColor());
    // Setting the box would emit toggled, which is connected to focusSearch(); the signal is held
    // back while the stored setting is put in.
    m_prefixOnly->blockSignals(true);
    m_prefixOnly->setChecked(xIniRead(kPickerKey, kNoSeekKey, QStringLiteral("N")) == u"Y");
    m_prefixOnly->blockSignals(false);
    xReadPosition(this, kPickerKey, kLookupListDialogsDefaultTop, kLookupListDialogsDefaultLeft);
  });
  // The box starts with one blank, which focusSearch() selects so that typing replaces it. Until
  // then Enter chooses the current row, because eventFilter() trims the text before testing it.
  m_search->setText(QStringLiteral(" "));
  QDialog::showEvent(event);
  focusSearch();
}

// Accepting and cancelling both end here, so the position and the check box are kept either way. A
// failure to write them is shown, and the dialog still closes.
void TFormSLTable::done(int result) {
  runShowingFailure([this] {
    xWritePosition(this, kPickerKey);
    xIniWrite(kPickerKey, kNoSeekKey, m_prefixOnly->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
  });
  QDialog::done(result);
}

void TFormSLTable::focusSearch() {
  m_search->setFocus();
  m_search->selectAll();
}

// A new search starts at row 1, "▷" on the row after the current one: from row 7 it starts at 8,
// and with no current row at 1. The focus then goes to the grid, so a further Enter chooses the
// row found.
void TFormSLTable::search(bool fromNext) {
  runShowingFailure([&] {
    const qint64 start = fromNext ? currentRecNo() + 1 : 1;
    const qint64 found = searchLookupList(m_table, m_list.field, m_search->text(), start, m_prefixOnly->isChecked());
    // Past the last row the cursor stays on the last one, as at the end of a walk.
    selectRecNo(std::min(found, m_table.recordCount()));
  });
  m_grid->setFocus();
}

// Column 1 is the list's first field, as column 0 holds SEQ. The help line must be set before
// accept(), because Select() reads it once exec() returns.
void TFormSLTable::choose() {
  const QModelIndex current = m_grid->currentIndex();
  m_help->setText(current.isValid() ? m_grid->model()->index(current.row(), 1).data().toString() : QString());
  accept();
}

void TFormSLTable::manage() {
  TFormSLTableData maintenance(this);
  maintenance.FieldName = m_list.field;
  maintenance.TwoColumn = TwoColumn;
  maintenance.setExport(m_export);
  maintenance.exec();
  // The maintenance dialog edits the table through its own cursor, so this grid has to reread it.
  // The row number is noted before the refresh and raised to 1 when the grid had no current row,
  // so that a first entry added meanwhile gets selected.
  const qint64 recNo = currentRecNo();
  runShowingFailure([&] {
    m_model->refresh();
    selectRecNo(std::max<qint64>(recNo, 1));
  });
}

void TFormSLTable::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_F8:
      focusSearch();
      return;
    case Qt::Key_F5:
      manage();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

bool TFormSLTable::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (watched == m_grid && isEnterKey(key)) {
    choose();
    return true;
  }
  // Enter searches from the top when there is text and chooses the current row when the box is
  // blank.
  if (watched == m_search && isEnterKey(key)) {
    if (m_search->text().trimmed().isEmpty())
      choose();
    else
      search(false);
    return true;
  }
  if (watched == m_search && (key == Qt::Key_Up || key == Qt::Key_Down)) {
    const qint64 recNo = currentRecNo();
    // The arrows step from the grid's row while the focus is still in the box: Down on row 5 gives
    // 6, Up on row 1 gives 0 and is raised to 1. A number past the end falls back to the last row
    // in selectLookupRow().
    selectRecNo(std::max<qint64>(recNo + (key == Qt::Key_Up ? -1 : 1), 1));
    m_grid->setFocus();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}
