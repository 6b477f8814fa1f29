/*
 * Lists one customer's payment history in a floating window, where rows can be filtered, deleted
 * and exported. Showing the window restores its position and filters and then loads; a filter
 * click or a confirmed deletion loads again through LoadRows, and closing stores position and
 * filters. CustomerNo must be set before the window is shown, since LoadRows reads with it. The
 * grid and m_rows are filled together, so a grid row number is also the index into m_rows.
 */
#include "cms/billing/collection/member_payments_screen.h"

#include "cms/billing/collection/grid_export.h"
#include "cms/billing/collection/payment_history.h"
#include "foundation/forms/form_memory.h"
#include "foundation/routines/text_routines.h"
#include "foundation/settings/session_rights.h"
#include "foundation/settings/settings.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/widgets/message_boxes.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

using namespace Qt::StringLiterals;

// Serves both as the settings section of the two filters and as the name under which the export
// keeps its chosen columns.
const QString kSection = u"SLCashPri"_s;
const int kWidths[] = {36, 64, 36, 78, 80, 86, 220, 80, 62};

}  // namespace

TFormSLCashPri::TFormSLCashPri(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint),
      m_grid(new QTableWidget(0, 9)),
      m_amounts(new QCheckBox(u"출금내역만 보기"_s)),
      m_completed(new QCheckBox(u"완료내역만 보기"_s)),
      m_total(new QLabel) {
  setWindowTitle(u" CMS출금내역"_s);
  m_grid->setHorizontalHeaderLabels({u"순번"_s, u"해당년월"_s, u"구분"_s, u"      금액"_s, u"처리일자"_s,
                                     u"납부자번호"_s, u"참고사항"_s, u"  고객번호"_s, u"자료위치"_s});
  for (int column = 0; column < 9; ++column) m_grid->setColumnWidth(column, kWidths[column]);
  m_grid->verticalHeader()->hide();
  m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* filters = new QHBoxLayout;
  filters->addWidget(m_amounts);
  filters->addWidget(m_completed);
  filters->addStretch(1);
  filters->addWidget(m_total);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_grid, 1);
  layout->addLayout(filters);
  // Unlike toggled, clicked is not sent by setChecked, so restoring the boxes in showEvent causes
  // no extra loads.
  for (QCheckBox* box : {m_amounts, m_completed}) connect(box, &QCheckBox::clicked, this, [this] { LoadRows(); });
  connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // The menu is built anew at each request, so the delete and print rights are asked at that
    // moment.
    QMenu menu(this);
    menu.addAction(u"&1. 자료삭제 - 현재 위치의 출금내역을 지웁니다"_s, this, &TFormSLCashPri::DeleteRow)
        ->setEnabled(xCanDelete());
    menu.addAction(u"&2. 개인출금내역 엑셀로 저장하기 - 화면에 보이는 자료를 엑셀파일로 저장합니다"_s, this,
                   &TFormSLCashPri::ExcelClick)
        ->setEnabled(xCanPrint());
    // A scroll area reports the request's position relative to its viewport, so the viewport does
    // the mapping.
    menu.exec(m_grid->viewport()->mapToGlobal(at));
  });
  resize(780, 500);
}

void TFormSLCashPri::showEvent(QShowEvent* event) {
  setFormColor(this, xColor());
  xReadPosition(this, u"SLCashPrix4"_s, 120, 120);
  // Both boxes must be set before LoadRows, which takes its filters from them.
  m_amounts->setChecked(xIniRead(kSection, u"OK_05"_s, u"N"_s) == u"Y");
  m_completed->setChecked(xIniRead(kSection, u"OK_04"_s, u"N"_s) == u"Y");
  LoadRows();
  QWidget::showEvent(event);
}

void TFormSLCashPri::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
    close();
  else
    QWidget::keyPressEvent(event);
}

void TFormSLCashPri::closeEvent(QCloseEvent* event) {
  xWritePosition(this, u"SLCashPrix4"_s);
  runShowingFailure([this] {
    xIniWrite(kSection, u"OK_05"_s, m_amounts->isChecked() ? u"Y"_s : u"N"_s);
    xIniWrite(kSection, u"OK_04"_s, m_completed->isChecked() ? u"Y"_s : u"N"_s);
  });
  QWidget::closeEvent(event);
}

void TFormSLCashPri::LoadRows() {
  HistoryList list;
  // When reading fails, the earlier rows stay in both m_rows and the grid, so the two still match.
  if (!runShowingFailure([&] {
        list = readMemberHistory(openerDataFolder(), CustomerNo, HistoryView::All,
                                 {m_amounts->isChecked(), m_completed->isChecked()});
      }))
    return;
  m_rows = list.rows;
  m_grid->setRowCount(int(m_rows.size()));
  for (int row = 0; row < m_rows.size(); ++row) {
    const HistoryRow& event = m_rows[row];
    const QString cells[] = {QString::number(row + 1), event.month, paymentHistoryWord(event.code, true),
                             historyAmount(event.amount), event.date, event.payer, event.remark, CustomerNo,
                             QString::number(event.recNo)};
    for (int column = 0; column < 9; ++column) m_grid->setItem(row, column, new QTableWidgetItem(cells[column]));
  }
  m_total->setText(u"합계 "_s + historyAmount(list.total));
}

void TFormSLCashPri::ExcelClick() { exportShownGrid(this, m_grid->model(), kSection, u"CMS출금내역"_s); }

void TFormSLCashPri::DeleteRow() {
  const int row = m_grid->currentRow();
  if (row < 0 || row >= m_rows.size()) return;
  if (!xAsk(u"확실히 삭제하겠습니까 ? ("_s + QString::number(row + 1) + u')')) return;
  runShowingFailure([&] { deleteHistoryRow(openerDataFolder(), m_rows[row].recNo); });
  // The rows are read again even when the deletion failed, because the next deletion relies on the
  // record numbers in m_rows.
  LoadRows();
  // Keeps the cursor near its place: after the last of five rows is deleted, index 4 becomes
  // min(4, 3) = 3. With no rows left the index is -1 and no cell is current.
  m_grid->setCurrentCell(std::min(row, m_grid->rowCount() - 1), 0);
}
