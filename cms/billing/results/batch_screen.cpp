/*
 * Shows the withdrawal batches in a grid and opens the result list for the selected one. Each time
 * the program shows the window it restores its place and reloads the grid. Opening a batch notes
 * its row, fills in the result list's date and callbacks, shows it and only then has it load. The
 * result list gets a pointer back to this window, through which it can refill the grid, and the
 * noted row is then selected again.
 */
#include "cms/billing/results/batch_screen.h"

#include "foundation/widgets/dialog_owner.h"
#include "cms/billing/bills/batch_list.h"
#include "cms/billing/results/batch_result_screen.h"
#include "foundation/forms/form_memory.h"
#include "foundation/settings/settings.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/widgets/message_boxes.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

using namespace Qt::StringLiterals;

const QString kBatchScreenPlace = u"SLCashBillAuto"_s;

}  // namespace

TFormSLCashBillAuto::TFormSLCashBillAuto(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint),
      m_grid(new QTableWidget(0, 8)),
      m_show(new QPushButton(u" 자료보기[F2]"_s)) {
  setObjectName(u"TFormSLCashBillAuto"_s);
  setWindowTitle(u" 자동이체 출금관리"_s);
  m_grid->setHorizontalHeaderLabels({u"순번"_s, u" 출금일자"_s, u" 내용"_s, u" 전체금액 ( 건수 )"_s,
                                     u" 성공금액 ( 건수 )"_s, u" 실패금액 ( 건수 )"_s, u" 비고"_s, u" 참고"_s});
  m_grid->verticalHeader()->hide();
  m_grid->verticalHeader()->setDefaultSectionSize(18);
  m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
  // With editing off, a double click is free to open the results.
  m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { ShowResults(); });
  auto* close = new QPushButton(u" 닫기[Esc]"_s);
  connect(m_show, &QPushButton::clicked, this, &TFormSLCashBillAuto::ShowResults);
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(m_show);
  buttons->addWidget(close);
  // The grid and buttons were made without a parent; this layout makes them children of the
  // window, which then deletes them.
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_grid, 1);
  layout->addLayout(buttons);
  resize(900, 500);
}

void TFormSLCashBillAuto::showEvent(QShowEvent* event) {
  // Spontaneous events come from the window system, such as a restore after minimizing, and must
  // not move the window or reset the grid.
  if (!event->spontaneous()) {
    setFormColor(this, xColor());
    xReadPosition(this, kBatchScreenPlace, 100, 100);
    ReloadBatches();
  }
  QWidget::showEvent(event);
}

void TFormSLCashBillAuto::closeEvent(QCloseEvent* event) {
  xWritePosition(this, kBatchScreenPlace);
  QWidget::closeEvent(event);
}

void TFormSLCashBillAuto::ReloadBatches() {
  QList<QStringList> rows;
  runShowingFailure([&] { rows = CashBillBatchList(openerDataFolder()); });
  m_grid->clearContents();
  m_grid->setRowCount(int(rows.size()));
  for (int row = 0; row < rows.size(); ++row)
    for (int column = 0; column < rows[row].size() && column < m_grid->columnCount(); ++column)
      m_grid->setItem(row, column, new QTableWidgetItem(rows[row][column]));
  m_grid->resizeColumnsToContents();
  if (rows.isEmpty()) return;
  // The remembered row counts from 1, with 0 for none. A 3 selects index 2 among five batches, but
  // the first row when only two remain. It is a position, not a batch key.
  m_grid->selectRow(m_rememberedRow > 0 && m_rememberedRow <= rows.size() ? m_rememberedRow - 1 : 0);
  m_grid->setFocus();
}

void TFormSLCashBillAuto::ShowResults() {
  const int row = m_grid->currentRow();
  // With no current row the index is -1 and item() gives null, so the check below also covers an
  // empty grid.
  const QTableWidgetItem* key = m_grid->item(row, 1);
  TFormSLCashBillShow* list = ResultList ? ResultList() : nullptr;
  if (!key || !list) return;
  // Noted only once the list is sure to open, so a failed attempt keeps the earlier row.
  m_rememberedRow = row + 1;
  // The batch key begins with its withdrawal date.
  list->BatchDate = key->text().trimmed().left(10);
  list->JumpToRecord = JumpToRecord;
  list->LookupSeekerAddress = LookupSeekerAddress;
  list->AccountLookup = AccountLookup;
  list->BatchForm = this;
  showAfresh(list);
  list->LoadBatch(u"SP"_s);
}

void TFormSLCashBillAuto::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F2) return ShowResults();
  if (event->key() == Qt::Key_Escape) {
    // Closing goes through closeEvent, which saves the place; the window is only hidden and can be
    // shown again.
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}
