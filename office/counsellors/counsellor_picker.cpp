/*
 * Shows the counsellors in a modal list, lets the user order and search them, and hands back the
 * chosen row. The list is opened by the first show event rather than the constructor, and done()
 * is where the dialog's closing paths meet. Two objects work side by side: m_model feeds the grid,
 * while m_table is the cursor from which the chosen fields are read, so an order or filter is set
 * on both. m_open tells whether the list was opened and guards the handlers that need it.
 */
#include "office/counsellors/counsellor_picker.h"

#include "office/agency/job_agency_openers.h"
#include "office/counsellors/counsellor_records.h"
#include "foundation/forms/form_memory.h"
#include "foundation/grids/grid_menu.h"
#include "foundation/grids/grid_model_adapter.h"
#include "foundation/grids/grid_rows.h"
#include "foundation/settings/settings.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/dialog_open.h"
#include "foundation/widgets/message_boxes.h"

#include "platform/dbf/table_model.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kCounsellorPickerFormKey = QStringLiteral("IKDriverTable");

// Enter and the focus belong to the search field and the list: a click on
// a button leaves the focus there; Tab reaches the buttons.
QPushButton* unfocusedButton(const QString& caption, QWidget* parent) {
  QPushButton* button = commandButton(QString(), caption, parent);
  setTabFocusOnly(button);
  return button;
}

}  // namespace

TFormIKDriverTable::TFormIKDriverTable(QWidget* parent)
    : QDialog(parent),
      m_model(new dbf::TableModel(this)),
      m_adapter(new GridModelAdapter(m_model, this)),
      m_grid(new QTableView(this)),
      m_nameOrder(new QCheckBox(QStringLiteral("성명순으로 정렬"), this)),
      m_search(new QLineEdit(this)),
      m_choose(unfocusedButton(QStringLiteral("자료선택[F12]"), this)),
      m_cancel(unfocusedButton(QStringLiteral("선택취소[Esc]"), this)) {
  setWindowTitle(QStringLiteral(" 상담원 선택"));
  m_model->setColumns(counsellorPickerColumns());
  m_grid->setModel(m_adapter);
  m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
  m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_grid->verticalHeader()->hide();
  installGridMenu(m_grid, kCounsellorPickerFormKey);

  auto* searchBox = new QGroupBox(QStringLiteral("찾을 자료는[F8]"), this);
  auto* searchLayout = new QVBoxLayout(searchBox);
  searchLayout->addWidget(m_search);
  searchLayout->addWidget(new QLabel(QStringLiteral("관리번호나 성명중 한가지로 검색할 수 있습니다."), searchBox));
  searchLayout->addWidget(new QLabel(QStringLiteral("찾을 자료를 입력하고 [Enter]를 누르면 검색을 시작합니다."), searchBox));

  auto* bar = new QHBoxLayout;
  bar->addWidget(m_nameOrder);
  bar->addStretch(1);
  bar->addWidget(m_choose);
  bar->addWidget(m_cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_grid, 1);
  layout->addWidget(searchBox);
  layout->addLayout(bar);

  connect(m_choose, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_grid, &QTableView::doubleClicked, this, &QDialog::accept);
  m_search->installEventFilter(this);
  // A change of the box before the list is open has nothing to order and is ignored; openList()
  // applies the stored order itself.
  connect(m_nameOrder, &QCheckBox::toggled, this, [this](bool byName) {
    if (m_open) runShowingFailure([&] { applyOrder(byName); });
  });
  // The signal carries no text here: the failure is taken from the model, and an empty one shows
  // no message.
  connect(m_model, &dbf::TableModel::failureRemembered, this, [this] {
    const QString failure = m_model->takeFailure();
    if (!failure.isEmpty()) xShowMsg(failure);
  });
}

TFormIKDriverTable::~TFormIKDriverTable() = default;

void TFormIKDriverTable::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A dialog can get further show events during its life; an open list must not be opened a second
  // time.
  if (m_open) return;
  m_open = openOnShow(this, [this] { openList(); });
}

void TFormIKDriverTable::openList() {
  setFormColor(this, xColor());
  xOpenILN(xDataPath(), m_table, false, false);
  // The model is given the folder, name and order of m_table, so m_table has to be open first.
  m_model->open(m_table.folder(), m_table.tableName(), m_table.order());
  const bool byName = readPickerNameOrder();
  {
    // The order is applied once, below. The blocker keeps setting the box from reaching the
    // toggled handler as well.
    const QSignalBlocker quiet(m_nameOrder);
    m_nameOrder->setChecked(byName);
  }
  applyOrder(byName);
  m_table.goTop();
  selectGridRow(m_grid, 0);
  xLoadGridLayout(kCounsellorPickerFormKey, m_grid);
  xReadPosition(this, kCounsellorPickerFormKey, 100, 200);
  m_grid->setFocus();
}

void TFormIKDriverTable::applyOrder(bool byName) {
  // By name the tag is ILN03, the third picker column, so orderColumn becomes 2; by number it is
  // ILN01 and 0. It stays -1 if no column shows the tag.
  const QString tag = byName ? QStringLiteral("ILN03") : QStringLiteral("ILN01");
  m_table.setOrder(m_table.orderOf(tag));
  m_model->setOrder(m_table.order());
  const QList<dbf::GridColumn>& columns = m_model->columns();
  int orderColumn = -1;
  for (int i = 0; i < columns.size(); ++i)
    if (columns[i].field == tag) orderColumn = i;
  m_model->setOrderColumn(orderColumn);
  selectGridRow(m_grid, 0);
}

// The filter text is built before either object is touched, so a text that cannot be quoted leaves
// the list as it was. When exactly one row is left the focus goes to the list, and the next Enter
// accepts that row; with none or several it stays in the field for another try.
void TFormIKDriverTable::search() {
  runShowingFailure([this] {
    const QString filter = counsellorSearchFilter(m_search->text());
    m_table.setFilter(filter);
    m_model->setFilter(filter);
    selectGridRow(m_grid, 0);
    if (m_model->rowCount() == 1) m_grid->setFocus();
  });
}

// Serves the arrow keys pressed outside the list. Giving the list the focus lets the next arrow
// key go to the grid directly.
void TFormIKDriverTable::moveRow(int step) {
  stepGridRow(m_grid, step);
  m_grid->setFocus();
}

// Enter in the search field searches, and goes no further: the list may
// have the focus by the time the dialog would see the key.
bool TFormIKDriverTable::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_search && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      search();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Enter accepts only when the list has the focus, and returns in either case: QDialog's own
// handling would press a default button. Esc is left to QDialog, which rejects.
void TFormIKDriverTable::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_F8:
      m_search->selectAll();
      m_search->setFocus();
      return;
    case Qt::Key_F12:
      accept();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (m_grid->hasFocus()) accept();
      return;
    case Qt::Key_Up:
    case Qt::Key_Down:
      if (!m_grid->hasFocus()) {
        moveRow(event->key() == Qt::Key_Up ? -1 : 1);
        return;
      }
      break;
    default:
      break;
  }
  QDialog::keyPressEvent(event);
}

void TFormIKDriverTable::takeChosenRow() {
  const QModelIndex current = m_grid->currentIndex();
  // Row numbers belong to the grid's present order and filter, so the row is turned into a record
  // number before m_table is moved there. With no current row the 0 leads to the branch that
  // clears the results.
  const qint64 recNo = current.isValid() ? m_model->recNo(current.row()) : 0;
  if (recNo > 0) {
    m_table.go(recNo);
    ChosenName = m_table.text(u"ILN03");
    ChosenMobile = m_table.text(u"ILN35");
    ChosenRecNo = recNo;
  } else {
    ChosenName.clear();
    ChosenMobile.clear();
    ChosenRecNo = 0;
  }
}

// QDialog's accept() and reject() both end here. The grid layout and the chosen row are taken
// while the model and table are still open, and only then are these closed. Each step has its own
// failure guard, so one that fails does not keep the later ones from running. Clearing m_open
// first makes a repeated call skip the list part; the window position is written even if the list
// never opened.
void TFormIKDriverTable::done(int result) {
  if (m_open) {
    m_open = false;
    runShowingFailure([this] { xSaveGridLayout(kCounsellorPickerFormKey, m_grid); });
    runShowingFailure([this] { takeChosenRow(); });
    m_model->close();
    runShowingFailure([this] { m_table.close(); });
    runShowingFailure([this] { writePickerNameOrder(m_nameOrder->isChecked()); });
  }
  runShowingFailure([this] { xWritePosition(this, kCounsellorPickerFormKey); });
  QDialog::done(result);
}
