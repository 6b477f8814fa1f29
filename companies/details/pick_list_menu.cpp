/*
 * Shows one column of the pick-list table in a grid and hands the chosen entry back in
 * ChosenValue. The table is opened twice over: m_model feeds the grid, while m_table is moved to
 * the chosen record to read its text. A record number links the two. The list is opened on the
 * first show and closed in done, and m_open keeps choose and manage idle outside that time. The
 * caller reads ChosenValue after exec returns Accepted.
 */
#include "companies/details/pick_list_menu.h"

#include "companies/details/pick_list_editor.h"

#include "platform/dbf/table_model.h"
#include "foundation/forms/form_memory.h"
#include "foundation/grids/grid_menu.h"
#include "foundation/grids/grid_model_adapter.h"
#include "foundation/grids/grid_rows.h"
#include "companies/satellites/satellite_commands.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/tables/table_openers.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/dialog_open.h"
#include "foundation/widgets/enter_press.h"
#include "foundation/widgets/message_boxes.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kPickListMenuFormKey = QStringLiteral("SLComMenu");
constexpr int kPickListMenuDefaultTop = 180;
constexpr int kPickListMenuDefaultLeft = 320;

}  // namespace

TFormSLComMenu::TFormSLComMenu(QString listField, QString listCaption, QWidget* parent)
    : QDialog(parent),
      m_field(std::move(listField)),
      m_caption(std::move(listCaption)),
      m_model(new dbf::TableModel(this)),
      m_adapter(new GridModelAdapter(m_model, this)),
      m_grid(new QTableView(this)) {
  setWindowTitle(QStringLiteral(" 테이블선택"));
  m_model->setColumns({{m_field, m_caption}});
  setUpRowGrid(m_grid, m_adapter);
  m_grid->horizontalHeader()->setStretchLastSection(true);
  // The grid has the focus and would receive Enter first, so the filter catches it there before
  // the view handles it.
  m_grid->installEventFilter(this);
  installGridMenu(m_grid, kPickListMenuFormKey);
  connect(m_grid, &QTableView::doubleClicked, this, &TFormSLComMenu::choose);

  auto* manage = commandButton(QStringLiteral("BitBtnTable"), QStringLiteral("테이블관리"), this);
  manage->setToolTip(QStringLiteral("테이블의 내용을 새로 추가하거나 변경, 삭제 작업을 합니다."));
  // This local hides the method of the same name inside the constructor; the connections below
  // reach the method through its qualified name.
  auto* choose = commandButton(QStringLiteral("BitBtnOK"), QStringLiteral("선택[F12]"), this);
  auto* cancel = commandButton(QStringLiteral("BitBtnCancel"), QStringLiteral("취소[Esc]"), this);
  connect(manage, &QPushButton::clicked, this, &TFormSLComMenu::manage);
  connect(choose, &QPushButton::clicked, this, &TFormSLComMenu::choose);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(manage);
  buttons->addStretch();
  buttons->addWidget(choose);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_grid, 1);
  layout->addLayout(buttons);
  // A small window: its place is kept, never its size.
  setFixedSize(300, 420);
}

TFormSLComMenu::~TFormSLComMenu() = default;

void TFormSLComMenu::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Without this test a second show event would open the list again and move the selection back to
  // the first row.
  if (m_open) return;
  m_open = openOnShow(this, [this] { openList(); });
}

void TFormSLComMenu::openList() {
  setFormColor(this, xColor());
  m_table.setTableName(QStringLiteral("SLCOMT.DBF"));
  xAttachTableShared(openerDataFolder(), m_table, true, false);
  // Takes folder and name from m_table, so m_table must be attached first; both then refer to the
  // same file.
  m_model->open(m_table.folder(), m_table.tableName());
  // Selects the first row, or passes -1 for an empty list, which leaves choose with nothing to
  // take.
  selectGridRow(m_grid, m_model->rowCount() > 0 ? 0 : -1);
  xReadPosition(this, kPickListMenuFormKey, kPickListMenuDefaultTop, kPickListMenuDefaultLeft);
  // The layout is loaded once the model is open and its column is in the grid.
  xLoadGridLayout(kPickListMenuFormKey, m_grid);
  m_grid->setFocus();
}

void TFormSLComMenu::done(int result) {
  if (m_open) {
    m_open = false;
    // The layout is saved while the model is still open and the grid has its column. A failure is
    // shown here and does not stop the closing below, so model and table are released either way.
    runShowingFailure([this] {
      xSaveGridLayout(kPickListMenuFormKey, m_grid);
      xWritePosition(this, kPickListMenuFormKey);
    });
    m_model->close();
    m_table.close();
  }
  QDialog::done(result);
}

void TFormSLComMenu::choose() {
  if (!m_open) return;
  const QModelIndex current = m_grid->currentIndex();
  // The grid row is turned into a record number, because the two need not match; 0 stands for no
  // current row.
  const qint64 recNo = current.isValid() ? m_model->recNo(current.row()) : 0;
  if (recNo <= 0) return;  // an empty list has nothing to choose
  if (runShowingFailure([&] {
        // Reads the entry from the table instead of the grid's text. If that fails, the dialog
        // stays open and nothing is accepted.
        m_table.go(recNo);
        ChosenValue = m_table.text(m_field).trimmed();
      }))
    accept();
}

void TFormSLComMenu::manage() {
  if (!m_open) return;
  {
    // The inner block destroys the editor before the list is refreshed, so its table is no longer
    // in use by then.
    TFormSLComTable editor(m_field, m_caption, this);
    editor.exec();
  }
  // The row of an invalid index is -1, so an empty list counts as row 0, ready for the first entry
  // added in the editor.
  const int row = std::max(m_grid->currentIndex().row(), 0);
  runShowingFailure([&] {
    m_model->refresh();
    // The old row is kept where it still exists and otherwise the last one is taken: row 7 in a
    // list now 5 rows long becomes min(7, 4) = 4.
    selectGridRow(m_grid, m_model->rowCount() > 0 ? std::min(row, m_model->rowCount() - 1) : -1);
  });
  m_grid->setFocus();
}

void TFormSLComMenu::keyPressEvent(QKeyEvent* event) {
  // Handles F12 from anywhere in the dialog, and Enter when a widget other than the grid passes it
  // up. Returning here keeps Enter from QDialog, which would press a default button.
  if (event->key() == Qt::Key_F12 || isEnterPress(event)) {
    choose();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool TFormSLComMenu::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_grid && isEnterPress(event)) {
    choose();
    // Consumes the key, so the same press doesn't also reach the grid and then keyPressEvent,
    // which would call choose a second time.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}
