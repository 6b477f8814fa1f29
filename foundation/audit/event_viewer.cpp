/*
 * Shows the audit log in a grid and runs the restore, sort and export commands on it. Two objects
 * stand on the same table: m_log is the cursor the commands work with, and m_model feeds the grid.
 * They are kept in step both ways: followCursor selects the grid row of m_log's record, and
 * onRowChanged moves m_log to the row the user selects. The table is opened on the first show and
 * closed in done, so the commands need a dialog that has been shown.
 */
#include "foundation/audit/event_viewer.h"

#include "foundation/audit/audit_log.h"
#include "platform/dbf/table_model.h"
#include "foundation/excel/excel_export.h"
#include "foundation/forms/form_memory.h"
#include "foundation/grids/grid_menu.h"
#include "foundation/grids/grid_model_adapter.h"
#include "foundation/grids/grid_rows.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/dialog_open.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/scope_dialogs.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kFormKey = QStringLiteral("uSLEvent");
const QString kDeleted = QStringLiteral("삭제");
const QString kUnsupported = QStringLiteral("주차관리에서는 지원되지 않는 기능입니다");
constexpr int kDefaultTop = 200;
constexpr int kDefaultLeft = 200;
// Positions in eventColumns, counted from 0: 3 is SLEVENT04 and 4 is SLEVENT05. Reordering that
// list means changing these as well.
constexpr int kActionColumn = 3;
constexpr int kCodeColumn = 4;

QList<dbf::GridColumn> eventColumns() {
  return {{QStringLiteral("SLEVENT01"), QStringLiteral("작업일자")},
          {QStringLiteral("SLEVENT02"), QStringLiteral("시 간")},
          {QStringLiteral("SLEVENT03"), QStringLiteral("구분"), Qt::AlignCenter},
          {QStringLiteral("SLEVENT04"), QStringLiteral("작업")},
          {QStringLiteral("SLEVENT05"), QStringLiteral("변경전번호")},
          {QStringLiteral("SLEVENT06"), QStringLiteral("변경후번호")},
          {QStringLiteral("SLEVENT07"), QStringLiteral("작업자ID")}};
}

QList<ExportField> exportFields() {
  return {{QStringLiteral("SLEVENT01"), QStringLiteral("작업일자")},
          {QStringLiteral("SLEVENT02"), QStringLiteral("시간")},
          {QStringLiteral("SLEVENT03"), QStringLiteral("구분")},
          {QStringLiteral("SLEVENT04"), QStringLiteral("작업")},
          {QStringLiteral("SLEVENT05"), QStringLiteral("변경전번호")},
          {QStringLiteral("SLEVENT06"), QStringLiteral("변경후번호")},
          {QStringLiteral("SLEVENT07"), QStringLiteral("작업자ID")}};
}

// The text colours of the log's grid: a deletion's action red, a
// modification's blue, and the code of a "시작" or "종료" row red.
class EventGridModel : public GridModelAdapter {
 public:
  using GridModelAdapter::GridModelAdapter;

  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::ForegroundRole) return GridModelAdapter::data(index, role);
    // The action is read from the row's own action cell whichever cell is being drawn, because the
    // colour of the code cell depends on it too.
    const QString action = index.siblingAtColumn(kActionColumn).data().toString();
    if (index.column() == kActionColumn && action == kDeleted) return QColor(Qt::red);
    if (index.column() == kActionColumn && action == u"수정") return QColor(Qt::blue);
    if (index.column() == kCodeColumn && (action == u"시작" || action == u"종료")) return QColor(Qt::red);
    return GridModelAdapter::data(index, role);
  }
};

// Coloured cells draw their text in yellow in the selected row.
class EventCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    // The test asks the model for a foreground colour, so a cell coloured in EventGridModel gets
    // the yellow without being listed here again.
    if (index.data(Qt::ForegroundRole).isValid()) option->palette.setColor(QPalette::HighlightedText, Qt::yellow);
  }
};

}  // namespace

TFormSLEvent::TFormSLEvent(QWidget* parent)
    : QDialog(parent),
      m_model(new dbf::TableModel(this)),
      m_adapter(new EventGridModel(m_model, this)),
      m_grid(new QTableView),
      m_restore(commandButton(QStringLiteral("BitBtnRestore"), QStringLiteral("삭제자료복구[F2]"), nullptr)),
      m_menu(new QMenu(this)),
      m_export([](QWidget* parent, dbf::Table& log) {
        TFormDBF2Excel::exportTable(parent, log, exportFields(), QStringLiteral("SLEVENT"));
      }) {
  setWindowTitle(QStringLiteral(" 이벤트관리자"));
  m_model->setColumns(eventColumns());
  m_grid->setObjectName(QStringLiteral("DBGrid1"));
  m_grid->setModel(m_adapter);
  m_grid->setItemDelegate(new EventCellDelegate(m_grid));
  m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
  m_grid->verticalHeader()->hide();
  m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_grid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { m_menu->popup(m_grid->viewport()->mapToGlobal(at)); });
  // Setting a model gives the view a new selection model, so this connection has to come after
  // setModel.
  connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TFormSLEvent::onRowChanged);

  m_menu->addAction(QStringLiteral("&1. 작업일자순 정렬"), this, [this] { orderBy(QStringLiteral("SLEVENT01")); });
  m_menu->addAction(QStringLiteral("&2. 고객번호순 정렬"), this, [this] { orderBy(QStringLiteral("SLEVENT05")); });
  m_menu->addAction(QStringLiteral("&3. 범위설정 후 엑셀저장"), this, &TFormSLEvent::exportRange);
  addGridMenuEntries(m_menu, m_grid, kFormKey);

  auto* close = commandButton(QStringLiteral("BitBtnClose"), QStringLiteral("확인[Esc]"), nullptr);
  // Stays disabled until onRowChanged finds a deletion on the current row.
  m_restore->setEnabled(false);
  connect(m_restore, &QPushButton::clicked, this, &TFormSLEvent::restoreCurrent);
  // reject ends in done, so the button and Escape both save the layout and close the table there.
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_restore);
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_grid);
  layout->addLayout(buttons);
}

TFormSLEvent::~TFormSLEvent() = default;

void TFormSLEvent::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A dialog can be shown again while its log is open; the flag keeps the table from being opened
  // twice.
  if (m_open) return;
  m_open = openOnShow(this, [this] { openLog(); });
}

void TFormSLEvent::openLog() {
  setFormColor(this, xColor());
  xOpenSLEVENT(openerDataFolder(), m_log, false, false);
  // The log opens in date order, so the last row is the latest date and the viewer starts there.
  m_log.goBottom();
  m_model->open(m_log.folder(), m_log.tableName(), m_log.order());
  recolourOrder();
  followCursor();
  xLoadGridLayout(kFormKey, m_grid);
  xReadPosition(this, kFormKey, kDefaultTop, kDefaultLeft);
}

void TFormSLEvent::done(int result) {
  if (m_open) {
    // Saving the position and layout has its own failure handling, so when it fails the message is
    // shown and the table is still closed below.
    runShowingFailure([this] {
      xWritePosition(this, kFormKey);
      xSaveGridLayout(kFormKey, m_grid);
    });
    m_model->close();
    m_log.close();
    // Cleared so that a later show of the same dialog opens the log again.
    m_open = false;
  }
  QDialog::done(result);
}

void TFormSLEvent::recolourOrder() { m_model->setOrderColumn(m_log.fieldIndex(m_log.orderTagName())); }

void TFormSLEvent::followCursor() {
  const int rows = m_model->rowCount();
  // A restore moves the cursor on by one row, which runs past the end after the last row. The
  // cursor then returns to the last row; an empty log stays at its end and selects row -1, meaning
  // none.
  if (m_log.eof() && rows > 0) m_log.goBottom();
  selectGridRow(m_grid, m_log.eof() ? -1 : m_model->rowOf(m_log.recNo()));
  // Called directly because the grid signals a change of row only. After restoring the last row
  // the selection can land on the same row again, and the button must still be worked out anew.
  onRowChanged();
}

void TFormSLEvent::onRowChanged() {
  const QModelIndex current = m_grid->currentIndex();
  const qint64 recNo = current.isValid() ? m_model->recNo(current.row()) : 0;
  // Starts as false so that no current row, or a failure while reading it, leaves the restore
  // button disabled.
  bool deletion = false;
  runShowingFailure([&] {
    if (recNo == 0) return;
    m_log.go(recNo);
    deletion = m_log.text(u"SLEVENT04").trimmed() == kDeleted;
  });
  m_restore->setEnabled(deletion);
}

void TFormSLEvent::restoreCurrent() {
  // F2 calls this without going through the button, so the button's state is checked here as well.
  if (!m_restore->isEnabled()) return;
  runShowingFailure([this] {
    // An unsupported kind changes nothing in the log, so the grid needs no refresh. In the other
    // cases the outcome was written and the cursor moved on, and both are shown below.
    if (restoreDeletedRecord(m_log, OnRestore) == EventRestore::Unsupported) {
      xShowMsg(kUnsupported);
      return;
    }
    m_model->refresh();
    followCursor();
  });
}

void TFormSLEvent::orderBy(const QString& tagName) {
  runShowingFailure([&] {
    // The order is set on the cursor and on the model alike; otherwise the grid's row numbers
    // would follow a different order from m_log.
    const int order = m_log.orderOf(tagName);
    m_log.setOrder(order);
    m_model->setOrder(order);
    recolourOrder();
    followCursor();
  });
}

void TFormSLEvent::exportRange() {
  TFormSLScope92 scope(this);
  // The dialog can be accepted with nothing chosen (mode 0), which would give an empty filter and
  // export the whole log.
  if (scope.exec() != QDialog::Accepted || scope.ScopeMode == 0) return;
  runShowingFailure([&] {
    const QString filter = eventPeriodFilter(scope.ScopeMode, scope.FromDate, scope.ToDate);
    const int order = m_log.order();
    const qint64 recNo = m_log.recNo();
    // The export borrows the viewer's own cursor, so filter, order and record are put back
    // afterwards to match the grid's current row.
    const auto restore = [&] {
      m_log.setFilter(QString());
      m_log.setOrder(order);
      m_log.go(recNo);
    };
    try {
      // The exported rows are ordered by the code before the change, whatever order the grid
      // shows.
      m_log.setOrder(m_log.orderOf(u"SLEVENT05"));
      m_log.setFilter(filter);
      m_log.goTop();
      m_export(this, m_log);
    } catch (...) {
      restore();
      // Passed on after the cursor is put back, so that runShowingFailure can show the message.
      throw;
    }
    restore();
  });
}

void TFormSLEvent::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F2) {
    restoreCurrent();
    return;
  }
  // Other keys go to QDialog, which closes the dialog on Escape.
  QDialog::keyPressEvent(event);
}
