/*
 * Shows the calls of both logs in one grid and runs the commands on its current row. Showing the
 * window loads the model; a command then asks the model for the row's log and record number, works
 * through a table of its own, and reports the change back with markDeleted(), refreshRow() or a
 * full reload. Function keys go through the buttons, so the rights set on those when the window is
 * shown hold for both. m_selectedRow remembers the row last opened or deleted, for the next load
 * to return to.
 */
#include "callmark/browser/call_log_browser.h"
#include "callmark/popup/window_frame.h"

#include "callmark/browser/bulk_delete_dialog.h"
#include "callmark/browser/call_log_browser_model.h"
#include "callmark/browser/customer_recheck_run.h"
#include "callmark/calls/call_log_cleanup.h"
#include "callmark/calls/caller_recheck.h"
#include "platform/dbf/table.h"
#include "foundation/excel/excel_export.h"
#include "foundation/forms/form_memory.h"
#include "foundation/settings/session_rights.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/wait_cursor.h"
#include "callmark/window/callmark_font.h"

#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kCallLogBrowserPositionKey = QStringLiteral("SLCallerAll");
constexpr int kCallLogBrowserRowHeight = 19;
constexpr int kCallLogBrowserCustomerNoWidth = 10;
// Column widths follow the rows on screen, not the whole log.
constexpr int kFittedRows = 60;

using Model = CallLogBrowserModel;

// The log kind of a grid row's source: "T" the current log, "A" the archive.
QString logKind(const QString& source) { return source == u"T" ? QStringLiteral("T") : QStringLiteral("A"); }

}  // namespace

TFormSLCallerAll::TFormSLCallerAll(QWidget* parent)
    : QDialog(parent), m_model(new CallLogBrowserModel(this)), m_grid(new QTableView(this)) {
  setWindowTitle(QStringLiteral(" CID 수신내역"));
  setFont(callmarkFont());
  m_grid->setModel(m_model);
  m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The cursor is one cell (column 1 when loaded), so the red number and
  // telephone cells of a row just deleted show under it.
  m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
  m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
  m_grid->verticalHeader()->hide();
  m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  m_grid->verticalHeader()->setDefaultSectionSize(kCallLogBrowserRowHeight);
  m_grid->verticalHeader()->setResizeContentsPrecision(kFittedRows);
  m_grid->horizontalHeader()->setResizeContentsPrecision(kFittedRows);
  connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this, &TFormSLCallerAll::widenColumns);
  // Calls without a customer number have no record to open, so a double click on them does
  // nothing.
  connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    if (!cell(index.row(), Model::kCustomerNo).isEmpty()) InfoClick();
  });

  auto* bar = new QHBoxLayout;
  // The order of these calls must match the enum Command, because button() uses the enum value as
  // the place in m_buttons: Export is 4 and finds the fifth button added. A new button needs its
  // enumerator at the same place; the stretch takes no place in the list.
  const auto add = [&](const char* name, const QString& caption, auto onClick) {
    QPushButton* button = commandButton(QString::fromLatin1(name), caption, this);
    connect(button, &QPushButton::clicked, this, onClick);
    bar->addWidget(button);
    m_buttons.append(button);
  };
  add("BtnInfo", QStringLiteral("고객정보[F3]"), [this] { InfoClick(); });
  add("BtnDelete", QStringLiteral("자료삭제[F4]"), [this] { DeleteClick(); });
  add("BtnBulkDelete", QStringLiteral("일괄삭제[F5]"), [this] { BulkDeleteClick(); });
  add("BtnRecheck", QStringLiteral("고객정보재확인[F6]"), [this] { RecheckClick(); });
  add("BtnExport", QStringLiteral("엑셀로 저장[F7]"), [this] { ExportClick(); });
  bar->addStretch();
  add("BtnClose", QStringLiteral("창닫기[Esc]"), [this] { reject(); });
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(m_grid, 1);
}

QPushButton* TFormSLCallerAll::button(Command command) const { return m_buttons.at(int(command)); }

void TFormSLCallerAll::showEvent(QShowEvent* event) {
  // The rights are read again at each showing. Disabling the button also blocks its function key,
  // since keyPressEvent() asks the button first.
  button(Command::Delete)->setEnabled(xCanDelete());
  button(Command::BulkDelete)->setEnabled(xCanDelete());
  button(Command::Export)->setEnabled(xCanPrint());
  runShowingFailure([this] {
    setFormColor(this, xColor());
    xReadPosition(this, kCallLogBrowserPositionKey, 170, 10);
  });
  keepInsideWorkArea(this);
  QDialog::showEvent(event);
  LoadGrid();
}

void TFormSLCallerAll::done(int result) {
  runShowingFailure([this] { xWritePosition(this, kCallLogBrowserPositionKey); });
  // Lets go of both logs as soon as the window ends instead of when its owner frees it. The grid
  // is empty from here on, and the next showEvent() loads it again.
  m_model->close();
  QDialog::done(result);
}

void TFormSLCallerAll::keyPressEvent(QKeyEvent* event) {
  static const QHash<int, Command> keys{{Qt::Key_F3, Command::Info},
                                        {Qt::Key_F4, Command::Delete},
                                        {Qt::Key_F5, Command::BulkDelete},
                                        {Qt::Key_F6, Command::Recheck},
                                        {Qt::Key_F7, Command::Export}};
  // A function key pressed with Shift, Ctrl or Alt is left to QDialog, as is Esc. The key of a
  // disabled button is swallowed without effect.
  if (const auto key = keys.constFind(event->key()); key != keys.cend() && event->modifiers() == Qt::NoModifier) {
    if (QPushButton* pressed = button(*key); pressed->isEnabled()) pressed->click();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TFormSLCallerAll::LoadGrid() {
  const WaitCursor hourglass;
  // A failed load leaves the model with no rows, so the check for zero below ends that case too.
  runShowingFailure([this] { m_model->load(openerDataFolder()); });
  const int rows = m_model->rowCount();
  if (rows == 0) return;
  // The remembered row is a place in the grid, not a record. With m_selectedRow at 420 and only
  // 300 rows left after a bulk delete, the cursor goes to row 299, the last; if the row still
  // exists, it may now hold a different call.
  const int row = m_selectedRow >= 0 && m_selectedRow < rows ? m_selectedRow : rows - 1;
  putCursor(row);
  m_grid->setFocus();
  // Comes after putCursor(), because the widths are measured on the rows then in view.
  fitColumns();
}

void TFormSLCallerAll::fitColumns() {
  m_grid->resizeColumnsToContents();
  for (int column = 0; column < Model::kColumnCount; ++column)
    m_grid->setColumnWidth(column, m_grid->columnWidth(column) + 4);
}

void TFormSLCallerAll::widenColumns() {
  // QTableView hides the view's public hint: the rows on screen and around.
  const QAbstractItemView* view = m_grid;
  for (int column = 0; column < Model::kColumnCount; ++column) {
    // Adds the same 4 pixels as fitColumns(); with a larger margin here, the first scroll would
    // widen columns that already fit.
    const int wanted = view->sizeHintForColumn(column) + 4;
    if (wanted > m_grid->columnWidth(column)) m_grid->setColumnWidth(column, wanted);
  }
}

void TFormSLCallerAll::putCursor(int row) {
  // A reload resets the model and with it the current index, so the cursor starts in the date
  // column again. During a re-check the index stays valid and the user's column is kept.
  const int column = m_grid->currentIndex().isValid() ? m_grid->currentIndex().column() : int(Model::kDateTime);
  const QModelIndex cell = m_model->index(row, column);
  m_grid->setCurrentIndex(cell);
  m_grid->scrollTo(cell);
}

int TFormSLCallerAll::currentRow() const {
  const QModelIndex current = m_grid->currentIndex();
  return current.isValid() ? current.row() : -1;
}

QString TFormSLCallerAll::cell(int row, int column) const {
  return m_model->index(row, column).data().toString();
}

// The row is remembered even when it has no customer or no hook is set, so the next load returns
// to it.
void TFormSLCallerAll::InfoClick() {
  const int row = currentRow();
  if (row < 0) return;
  m_selectedRow = row;
  const QString customerNo = cell(row, Model::kCustomerNo).trimmed();
  if (customerNo.isEmpty() || !OnOpenRecord) return;
  runShowingFailure([&] {
    // The date is the first 10 characters of the joined date and time cell. The model trims the
    // customer number, so it is padded on the left again to its field width: "1234" gets six
    // blanks in front.
    OnOpenRecord(cell(row, Model::kDateTime).left(10), cell(row, Model::kNumber),
                 customerNo.rightJustified(kCallLogBrowserCustomerNoWidth, u' '), cell(row, Model::kKind), cell(row, Model::kLine),
                 cell(row, Model::kCallKey));
  });
}

void TFormSLCallerAll::DeleteClick() {
  const int row = currentRow();
  if (row < 0 || !xCanDelete()) return;
  m_selectedRow = row;
  const qint64 recNo = m_model->recNo(row);
  // An unreadable row reports record 0, and there is nothing to delete for it.
  if (recNo <= 0) return;
  runShowingFailure([&] {
    dbf::Table log;
    // The model marks archive rows "D", while the opener expects "A"; logKind() translates between
    // the two.
    openCallLogOfKind(openerDataFolder(), logKind(m_model->source(row)), log);
    log.go(recNo);
    // The grid is a snapshot, so the record is read afresh here: another station may have removed
    // the call since the load. The user is asked only about a record that is still there.
    if (log.eof() || log.isDeleted() || !xAsk(callDeleteQuestion(log))) return;
    DeleteCall(log);
    // Reached only when DeleteCall() has not thrown, so a row never turns red for a failed
    // deletion.
    m_model->markDeleted(row, recNo);
  });
}

void TFormSLCallerAll::BulkDeleteClick() {
  if (!xCanDelete()) return;
  TFormSLCallerComp bulkDelete(this);
  bulkDelete.TableKind = QStringLiteral("A");
  bulkDelete.exec();
  // Reloads even after a cancel. The load also drops the red rows, and the remaining calls move up
  // to new places.
  LoadGrid();
}

void TFormSLCallerAll::RecheckClick() {
  const int first = currentRow();
  if (first < 0 || !OnLookup) return;
  // Both logs are opened once for the whole run and declared outside the lambda, so they outlive
  // each call of recheckRow(). If either fails to open, no row is looked up.
  dbf::Table archive;
  dbf::Table current;
  if (!runShowingFailure([&] {
        openCallLogOfKind(openerDataFolder(), QStringLiteral("A"), archive);
        openCallLogOfKind(openerDataFolder(), QStringLiteral("T"), current);
      }))
    return;
  RunCustomerRecheck(first, m_model->rowCount(), [&](int row) { return recheckRow(row, archive, current); });
}

// Returns true only when the lookup changed the call's record and the grid row was read again.
// Rows that are unreadable, marked deleted or gone from their log are passed over with false,
// before the cursor moves to them.
bool TFormSLCallerAll::recheckRow(int row, dbf::Table& archive, dbf::Table& current) {
  const qint64 recNo = m_model->recNo(row);
  if (recNo <= 0 || m_model->isDeleted(row)) return false;
  dbf::Table& log = m_model->source(row) == u"T" ? current : archive;
  log.go(recNo);
  if (log.eof()) return false;
  putCursor(row);
  if (!RecheckCallCustomer(log, OnLookup)) return false;
  // Without this the cached cells would go on showing the customer as it was before the lookup.
  m_model->refreshRow(row);
  return true;
}

void TFormSLCallerAll::ExportClick() {
  // Tested here as well as on the button, because the method is public and can be called without
  // it.
  if (!xCanPrint()) return;
  TFormDBF2Excel::exportGrid(this, m_model, QStringLiteral("CID"));
}
