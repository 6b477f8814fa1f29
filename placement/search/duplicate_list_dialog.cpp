/*
 * Lists the rows of a ledger that pass a filter built from SeekText and hands back the record
 * number of the one picked. The first show event opens the table, and the grid's model is then
 * opened on the same folder, table, order and filter. The OK button, F12, Enter and a double click
 * all end in choose(), which stores the number and accepts. Accepting and rejecting both pass
 * through done(), which keeps layout and position before it closes model and table.
 */
#include "placement/search/duplicate_list_dialog.h"

#include "office/agency/record_keys.h"
#include "foundation/forms/form_memory.h"
#include "foundation/grids/grid_menu.h"
#include "foundation/grids/grid_model_adapter.h"
#include "foundation/grids/grid_rows.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/widgets/dialog_open.h"
#include "foundation/widgets/message_boxes.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr quint32 kSecondColumnColour = 0xDAEDFA;  // light blue

QPushButton* duplicateListDialogCommandButton(QWidget* parent, const QString& name, const QString& text) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  // QDialog lets Enter press an auto-default button; with this off, Enter in the grid is left to
  // eventFilter().
  button->setAutoDefault(false);
  return button;
}

}  // namespace

DuplicateListDialog::DuplicateListDialog(DuplicateListSetup setup, QWidget* parent)
    : QDialog(parent),
      m_setup(std::move(setup)),
      m_model(new dbf::TableModel(this)),
      m_adapter(new GridModelAdapter(m_model, this)),
      m_grid(new QTableView(this)) {
  setWindowTitle(QStringLiteral(" 자료중복확인"));
  QList<dbf::GridColumn> columns = m_setup.columns;
  if (columns.size() > 1) columns[1].background = kSecondColumnColour;
  m_model->setColumns(columns);
  setUpRowGrid(m_grid, m_adapter);
  // Key presses reach the focused grid before the dialog, so Enter has to be caught by a filter on
  // the grid.
  m_grid->installEventFilter(this);
  installGridMenu(m_grid, m_setup.layoutKey);
  connect(m_grid, &QTableView::doubleClicked, this, &DuplicateListDialog::choose);

  auto* choose = duplicateListDialogCommandButton(this, QStringLiteral("BitBtnOK"), QStringLiteral("해당자료로 이동[F12]"));
  auto* cancel = duplicateListDialogCommandButton(this, QStringLiteral("BitBtnCancel"), QStringLiteral("확인[Esc]"));
  connect(choose, &QPushButton::clicked, this, &DuplicateListDialog::choose);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(choose);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_grid, 1);
  layout->addLayout(buttons);
  resize(900, 360);
}

DuplicateListDialog::~DuplicateListDialog() = default;

void DuplicateListDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A dialog can get further show events while it is open; the flag keeps the table from being
  // opened twice.
  if (m_open) return;
  m_open = openOnShow(this, [this] { openList(); });
}

void DuplicateListDialog::openList() {
  const QColor colour = xColor();
  setFormColor(this, colour);
  setGridTitleColor(m_grid, colour);

  m_setup.open(openerDataFolder(), m_dataset, false, false);
  selectTag(m_dataset, m_setup.order);
  // SeekText is read here, during showing, so a value set later has no effect on the list.
  m_dataset.setFilter(m_setup.filter(SeekText));
  m_dataset.goTop();
  // The model takes over the order and filter just set on the data set, so both must be in place
  // before this call.
  m_model->open(m_dataset.folder(), m_dataset.tableName(), m_dataset.order(), m_dataset.filter());
  m_model->setOrderColumn(0);
  // An empty list gets -1, no row, and choose() then finds no valid index.
  selectGridRow(m_grid, m_model->rowCount() > 0 ? 0 : -1);
  xLoadGridLayout(m_setup.layoutKey, m_grid);
  xReadPosition(this, m_setup.positionKey, m_setup.defaultTop, m_setup.defaultLeft);
  m_grid->setFocus();
}

void DuplicateListDialog::done(int result) {
  if (m_open) {
    // Cleared first, so that a second call of done() neither saves nor closes again.
    m_open = false;
    runShowingFailure([this] {
      xWritePosition(this, m_setup.positionKey);
      xSaveGridLayout(m_setup.layoutKey, m_grid);
    });
    m_model->close();
    m_dataset.close();
  }
  QDialog::done(result);
}

void DuplicateListDialog::choose() {
  if (!m_open) return;
  const QModelIndex current = m_grid->currentIndex();
  // Without a current row the number is 0; the dialog then stays open and ChosenRecNo is left as
  // it was.
  const qint64 recNo = current.isValid() ? m_model->recNo(current.row()) : 0;
  if (recNo <= 0) return;  // an empty list has nothing to move to
  ChosenRecNo = recNo;
  accept();
}

void DuplicateListDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F12) {
    choose();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool DuplicateListDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_grid && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      choose();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}
