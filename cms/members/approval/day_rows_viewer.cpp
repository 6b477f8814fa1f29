/*
 * Shows one day's request rows in a sortable grid with three filter buttons. ShowDay counts and
 * stores the day's figures, lets the owner reload its history, then calls LoadRows, which the
 * filter buttons also call directly. The sort column and the row last jumped from are kept in
 * members, so a reload can return to the same place. Date has to be set before either call, and
 * the callbacks are optional.
 */
#include "cms/members/approval/day_rows_viewer.h"

#include "cms/members/approval/approval_grid.h"
#include "cms/members/approval/approval_lists.h"
#include "foundation/forms/form_memory.h"
#include "foundation/routines/text_routines.h"
#include "foundation/settings/program_folder.h"
#include "foundation/settings/settings.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/message_boxes.h"

#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kFormKey = QStringLiteral("SLCashBankShow");
// The position in this list, in kFilterWords and in m_filters means the same filter, and ShowDay
// orders its counts likewise. A change to one needs the same change in the others.
const char* const kFilters[] = {"SM", "CM", "EM"};
const char* const kFilterWords[] = {"전체", "성공", "실패"};

}  // namespace

// On top like the approval screen and the register that open it: a viewer
// under them would hold the keyboard unseen.
TFormSLCashBankShow::TFormSLCashBankShow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint),
      m_grid(approvalGrid(QStringLiteral("AdvStringGrid1"),
                          {QStringLiteral("순번"), QStringLiteral("구분"), QStringLiteral("처리"),
                           QStringLiteral("오류내용"), QStringLiteral("고객번호"), QStringLiteral("고객명"),
                           QStringLiteral(" 월납입액"), QStringLiteral("은행명"), QStringLiteral("계좌번호"),
                           QStringLiteral("예금주성명"), QStringLiteral("예금주생년월일"), QStringLiteral("납부자번호")})),
      m_search(new QLineEdit) {
  setObjectName(QStringLiteral("TFormSLCashBankShow"));
  setWindowTitle(QStringLiteral(" 자료보기"));
  m_grid->setSortingEnabled(true);
  m_grid->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: #CCCBB5; }"));
  // Noted here because LoadRows fills the grid anew and then sorts by this column.
  connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) { m_sortColumn = column; });
  connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { CustomerClick(); });
  addGridExportMenu(m_grid, QStringLiteral("&1. 엑셀저장하기 - 화면에 보이는 자료를 엑셀파일로 저장합니다"),
                    [this] { ExportClick(); });

  auto* filters = new QHBoxLayout;
  for (int i = 0; i < 3; ++i) {
    // This text stands until ShowDay replaces it with the real count.
    m_filters[i] = commandButton(QStringLiteral("ButtonFilter") + QString::fromLatin1(kFilters[i]),
                                 QString::fromUtf8(kFilterWords[i]) + QStringLiteral("(9999)"), nullptr);
    // A click toggles a checkable button by itself. LoadRows then sets all three from the filter,
    // so clicking the button already pressed leaves it pressed.
    m_filters[i]->setCheckable(true);
    connect(m_filters[i], &QPushButton::clicked, this, [this, i] { LoadRows(QString::fromLatin1(kFilters[i])); });
    filters->addWidget(m_filters[i]);
  }
  filters->addStretch(1);
  m_search->setObjectName(QStringLiteral("EditFind"));
  connect(m_search, &QLineEdit::returnPressed, this, [this] { FindName(true); });
  auto* next = commandButton(QStringLiteral("ButtonFindNext"), QStringLiteral("▷"), nullptr);
  connect(next, &QPushButton::clicked, this, [this] { FindName(false); });
  filters->addWidget(new QLabel(QStringLiteral("찾을 고객명[F10] ")));
  filters->addWidget(m_search);
  filters->addWidget(next);

  auto* customer = commandButton(QStringLiteral("BitBtnCustomer"), QStringLiteral(" 고객정보[F3]"), nullptr);
  customer->setToolTip(QStringLiteral("현재위치의 고객정보로 이동합니다"));
  connect(customer, &QPushButton::clicked, this, [this] { CustomerClick(); });
  auto* close = commandButton(QStringLiteral("BitBtnClose"), QStringLiteral(" 닫기[Esc]  "), nullptr);
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(customer);
  buttons->addWidget(close);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(filters);
  layout->addWidget(m_grid, 1);
  layout->addLayout(buttons);
  resize(1000, 560);
}

void TFormSLCashBankShow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Spontaneous show events come from the window system, for example when a minimised window is
  // restored. Leaving here keeps the user's row, sort column and window place in that case.
  if (event->spontaneous()) return;
  setFormColor(this, xColor());
  // Zero stands for no remembered row, which makes LoadRows select the last one.
  m_rememberedRow = 0;
  m_sortColumn = 1;
  xReadPosition(this, kFormKey, 100, 20);
}

void TFormSLCashBankShow::ShowDay(const QString& filter) {
  setWindowTitle(QStringLiteral(" 자료보기 / ") + Date);
  // Storing comes last, so when the counting throws, the button texts and the stored counts stay
  // as they were.
  runShowingFailure([&] {
    const DayCounts counts = countDayRows(xDataPath(), Date);
    const int values[] = {counts.all, counts.success, counts.failure};
    for (int i = 0; i < 3; ++i)
      m_filters[i]->setText(QString::fromUtf8(kFilterWords[i]) + u'(' + xPadLeft(QString::number(values[i]), 4) + u')');
    storeDayCounts(xDataPath(), Date, counts);
  });
  // Has to follow storeDayCounts, or the owner's history would be read before the new counts are
  // in it.
  if (ReloadHistory) ReloadHistory();
  LoadRows(filter);
}

void TFormSLCashBankShow::LoadRows(const QString& filter) {
  m_filter = filter;
  for (int i = 0; i < 3; ++i) m_filters[i]->setChecked(filter == QLatin1String(kFilters[i]));
  runShowingFailure([&] { fillApprovalGrid(m_grid, loadDayRows(xDataPath(), Date, filter), 2, {"실패", "오류"}); });
  // Sorting comes before the selection because the remembered row is a position in the sorted
  // grid, not the identity of a record.
  m_grid->sortItems(m_sortColumn);
  const int rows = m_grid->rowCount();
  if (rows == 0) return;
  // With 10 rows, a remembered 4 selects row 4, while 0 or 12 selects row 9, the last.
  m_grid->selectRow(m_rememberedRow > 0 && m_rememberedRow < rows ? m_rememberedRow : rows - 1);
}

// Looks in column 5, the customer name, for the trimmed text anywhere in the cell, with case
// counting. Empty text matches each row, so it selects the first row or steps to the next. The
// search does not wrap: without a match, or when continued from the last row, it ends on the last
// row.
void TFormSLCashBankShow::FindName(bool fromStart) {
  const QString wanted = m_search->text().trimmed();
  const int rows = m_grid->rowCount();
  if (rows == 0) return;
  for (int row = fromStart ? 0 : m_grid->currentRow() + 1; row < rows; ++row) {
    if (cellText(m_grid, row, 5).contains(wanted)) {
      m_grid->selectRow(row);
      return;
    }
  }
  m_grid->selectRow(rows - 1);
}

void TFormSLCashBankShow::CustomerClick() {
  const int row = m_grid->currentRow();
  // A table can keep a current row while nothing is selected, so both are checked before the jump.
  if (row < 0 || m_grid->selectedItems().isEmpty()) return;
  // Kept before the jump, so that a reload afterwards comes back to this row.
  m_rememberedRow = row;
  runShowingFailure([&] {
    QString customer = cellText(m_grid, row, 4);
    // Column 4 is the customer number and column 11 the payer number, counted from 0 in the
    // constructor's headings.
    if (customer.isEmpty()) customer = customerOfPayer(xDataPath(), cellText(m_grid, row, 11));
    if (JumpToRecord) JumpToRecord(this, QString(), customer, QStringLiteral("M"), QString(), QString());
  });
}

void TFormSLCashBankShow::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_F3: CustomerClick(); return;
    case Qt::Key_F10:
      m_search->setFocus();
      m_search->selectAll();
      return;
    case Qt::Key_Escape: close(); return;
    default: QWidget::keyPressEvent(event);
  }
}

// The constructor sets no delete-on-close attribute, so closing hides the viewer and it can be
// shown again. The place is saved while the window is still up.
void TFormSLCashBankShow::closeEvent(QCloseEvent* event) {
  xWritePosition(this, kFormKey);
  QWidget::closeEvent(event);
  if (FocusOwner) FocusOwner();
}

void TFormSLCashBankShow::ExportClick() {
  // On 7 March 2025 the name ends in "-25-03-07.xlsx". The 8 and 10 passed last are the account
  // number and birth date columns, so they must follow any change in the order of the headings.
  exportApprovalGrid(this, m_grid, kFormKey,
                     programFolder() + QStringLiteral("DOC/PELNOR-계좌관리") +
                         QDate::currentDate().toString(QStringLiteral("-yy-MM-dd")) + QStringLiteral(".xlsx"),
                     {8, 10});
}
