/*
 * Implements the sort, previous-month and print-range dialogs of the cash book. The previous-month
 * dialog opens its table when shown, fills the grid from the same table, copies the entry of the
 * chosen row into Chosen and closes everything in done(). The range dialog loads its remembered
 * boxes in the constructor, fills Options in Confirm() and writes the boxes back in done(). Since
 * accept() and reject() both end in done(), results have to be set before accept() is called.
 */
#include "organiser/cash_book/cash_book_dialogs.h"

#include "organiser/cash_book/cash_book_columns.h"
#include "organiser/pick_grid.h"
#include "platform/dbf/table_model.h"
#include "platform/failure.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/forms/form_memory.h"
#include "foundation/grids/grid_model_adapter.h"
#include "foundation/lookup_lists/lookup_list_dialogs.h"
#include "foundation/settings/settings.h"
#include "foundation/tables/period_tables.h"
#include "foundation/widgets/dialog_open.h"
#include "foundation/widgets/message_boxes.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const SortOrderLedger& coinSortOrders() {
  // The place of a caption picks the tag, so reordering the captions alone would make them sort by
  // the wrong field.
  static const SortOrderLedger ledger{
      .items = {QStringLiteral("적요일자순"), QStringLiteral("적요순"), QStringLiteral("비고순")},
      .positionKey = QStringLiteral("CoinSort"),
      .placeOnCreate = false,
      .defaultTop = 300,
      .defaultLeft = 450};
  return ledger;
}

// One key serves both the grid layout and the window position of the previous-month dialog.
const QString kBeforeKey = QStringLiteral("CoinBefore");
const QString kScopeKey = QStringLiteral("SLScope93");

}  // namespace

TFormCoinSort::TFormCoinSort(QWidget* owner) : SortOrderDialog(coinSortOrders(), owner) {}

// --- TFormCoinBefore --------------------------------------------------------------

TFormCoinBefore::TFormCoinBefore(CoinMonth month, const QString& day, QWidget* owner)
    : QDialog(owner),
      m_month(month),
      m_day(day),
      m_model(new dbf::TableModel(this)),
      m_adapter(new GridModelAdapter(m_model, this)),
      m_grid(new QTableView(this)) {
  setWindowTitle(QStringLiteral(" 이전달 자료에서 가져오기"));
  m_model->setColumns(coinGridColumns(true));
  m_grid->setModel(m_adapter);
  layOutPickGrid(this, m_grid, QStringLiteral("선택취소[Esc]"), kBeforeKey, [this] { Choose(); });
  resize(760, 420);
}

TFormCoinBefore::~TFormCoinBefore() = default;

void TFormCoinBefore::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A later show event finds the table open and leaves the grid and its selection as they are;
  // after a failed opening the next one tries again.
  if (m_table.isOpen()) return;
  setFormColor(this, xColor());
  xReadPosition(this, kBeforeKey, 200, 20);
  openOnShow(this, [this] {
    const CoinMonth before = m_month.previous();
    xOpenCoinDB(xDataPath(), m_table, true, false, before.period());
    // Must come before the row is worked out below, which reads the position this leaves in
    // m_table.
    seekCoinDay(m_table, m_day);
    // The model gets the table's name, order and filter, not its position; the record number is
    // what links a grid row to m_table.
    m_model->open(m_table.folder(), m_table.tableName(), m_table.order(), m_table.filter());
    xLoadGridLayout(kBeforeKey, m_grid);
    // At the end of the table, with no entry left from m_day on, the last row is taken. An empty
    // month gives 0 - 1 = -1, and the check below then selects nothing.
    const int row = m_table.eof() ? m_model->rowCount() - 1 : m_model->rowOf(m_table.recNo());
    if (row >= 0) m_grid->selectRow(row);
    m_grid->setFocus();
  });
}

void TFormCoinBefore::Choose() {
  const QModelIndex current = m_grid->currentIndex();
  if (!current.isValid() || !m_table.isOpen()) return;
  runShowingFailure([&] {
    // The cursor must stand on the chosen record before coinEntryOf reads it, and Chosen must be
    // filled before accept(), whose done() closes m_table. If either of the first two steps fails,
    // accept() is not reached and the dialog stays open.
    m_table.go(m_model->recNo(current.row()));
    Chosen = coinEntryOf(m_table);
    accept();
  });
}

void TFormCoinBefore::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // A grid with the focus handles the arrows itself. The row count check keeps the upper bound
  // below from falling under 0.
  if ((key == Qt::Key_Up || key == Qt::Key_Down) && !m_grid->hasFocus() && m_model->rowCount() > 0) {
    const int row = m_grid->currentIndex().row();
    // With no current row, row is -1: Down gives 0, and Up gives -2, which is raised to 0. On the
    // last of 5 rows Down gives 5, which is cut to 4.
    m_grid->selectRow(qBound(0, row + (key == Qt::Key_Down ? 1 : -1), m_model->rowCount() - 1));
    m_grid->setFocus();
    return;
  }
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_grid->hasFocus()) {
    Choose();
    return;
  }
  // The remaining keys go to QDialog, which is what makes Esc cancel.
  QDialog::keyPressEvent(event);
}

void TFormCoinBefore::done(int result) {
  // Saved while the model is still open, and skipped if it never opened, so that a failed opening
  // does not overwrite the stored layout.
  if (m_model->isOpen()) runShowingFailure([this] { xSaveGridLayout(kBeforeKey, m_grid); });
  m_model->close();
  m_table.close();
  xWritePosition(this, kBeforeKey);
  QDialog::done(result);
}

// --- TFormSLScope93 ---------------------------------------------------------------

TFormSLScope93::TFormSLScope93(const QString& fromDate, const QString& toDate, QWidget* owner)
    : QDialog(owner),
      m_from(newTxEdit(this, 0, QStringLiteral("9999.99.99"))),
      m_to(newTxEdit(this, 0, QStringLiteral("9999.99.99"))),
      m_item(newTxEdit(this, 12)),
      m_remark(newTxEdit(this, 26)) {
  setWindowTitle(QStringLiteral(" 금전관리 범위설정"));
  m_from->setText(fromDate);
  m_to->setText(toDate);
  auto* layout = new QVBoxLayout(this);
  auto* dates = new QGroupBox(QStringLiteral("해당일자"), this);
  auto* dateLine = new QHBoxLayout(dates);
  dateLine->addWidget(m_from);
  dateLine->addWidget(new QLabel(QStringLiteral("~"), dates));
  dateLine->addWidget(m_to);
  layout->addWidget(dates);
  for (const QString& caption : {QStringLiteral("부가세가 포함된 자료만 인쇄합니다."),
                                 QStringLiteral("부가세가 포함되지 않은 자료만 인쇄합니다."),
                                 QStringLiteral("모든 자료를 인쇄합니다.")}) {
    // The buttons share one parent, which makes them mutually exclusive without a button group.
    // Their order counts: index 0 is choice "1", 1 is "2" and 2 is "3".
    m_vat.append(new QRadioButton(caption, this));
    layout->addWidget(m_vat.last());
  }
  auto* filters = new QGridLayout;
  auto* pick = new QPushButton(QStringLiteral("테이블"), this);
  auto* blank = new QPushButton(QStringLiteral("공 백"), this);
  // Push buttons in a QDialog are auto-default; left so, Enter in a text field could press one of
  // them.
  for (QPushButton* button : {pick, blank}) button->setAutoDefault(false);
  filters->addWidget(new QLabel(QStringLiteral("적    요"), this), 0, 0);
  filters->addWidget(m_item, 0, 1);
  filters->addWidget(pick, 0, 2);
  filters->addWidget(blank, 0, 3);
  filters->addWidget(new QLabel(QStringLiteral("비    고"), this), 1, 0);
  filters->addWidget(m_remark, 1, 1, 1, 3);
  layout->addLayout(filters);
  for (const QString& caption : {QStringLiteral("적요별 소계를 출력하지 않습니다."),
                                 QStringLiteral("비고별 소계를 출력하지 않습니다."),
                                 QStringLiteral("잔액 항목을 출력하지 않습니다.")}) {
    // The indexes are fixed by the caption order: 0 item subtotals, 1 remark subtotals, 2 balance.
    // A ticked box means "leave out".
    m_options.append(new QCheckBox(caption, this));
    layout->addWidget(m_options.last());
  }
  layout->addWidget(new QLabel(QStringLiteral("적요와 비고를 지정하게 되면 해당 조건에 해당\n하는 자료만을 출력합니다."), this));
  auto* confirm = new QPushButton(QStringLiteral("설정[F12]"), this);
  auto* cancel = new QPushButton(QStringLiteral("취소[Esc]"), this);
  confirm->setAutoDefault(false);
  cancel->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(confirm);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);

  connect(pick, &QPushButton::clicked, this, [this] {
    TxTable lists;
    runShowingFailure([&] {
      // When nothing is picked, the item box keeps its text.
      if (lists.Select(QStringLiteral("SLB021"))) m_item->setText(lists.Value);
    });
  });
  connect(blank, &QPushButton::clicked, this, [this] {
    m_item->setText(QString());
    m_remark->setText(QString());
  });
  connect(confirm, &QPushButton::clicked, this, &TFormSLScope93::Confirm);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(new QShortcut(QKeySequence(Qt::Key_F12), this), &QShortcut::activated, this, &TFormSLScope93::Confirm);

  // Only the boxes come from memory; the dates are those passed by the caller and are not
  // remembered.
  const CashScopeMemory memory = readCashScopeMemory();
  m_options[0]->setChecked(memory.noItemTotals);
  m_options[1]->setChecked(memory.noRemarkTotals);
  m_options[2]->setChecked(memory.noBalance);
  // A value other than "1" or "2", an empty one included, checks the third button, so one button
  // is checked from the start.
  m_vat[memory.vat == u"1" ? 0 : memory.vat == u"2" ? 1 : 2]->setChecked(true);
  m_item->setText(memory.itemBox);
  m_remark->setText(memory.remarkBox);
}

void TFormSLScope93::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  setFormColor(this, xColor());
  xReadPosition(this, kScopeKey, 330, 360);
}

QString TFormSLScope93::vatChoice() const {
  return m_vat[0]->isChecked() ? QStringLiteral("1") : m_vat[1]->isChecked() ? QStringLiteral("2") : QStringLiteral("3");
}

void TFormSLScope93::Confirm() {
  Confirmed = true;
  // The filters are derived from the box texts by cashScopeFilter, while done() remembers the
  // texts as typed.
  Options = {.fromDate = m_from->text(),
             .toDate = m_to->text(),
             .vat = vatChoice(),
             .noItemTotals = m_options[0]->isChecked(),
             .noRemarkTotals = m_options[1]->isChecked(),
             .noBalance = m_options[2]->isChecked(),
             .itemFilter = cashScopeFilter(m_item->text()),
             .remarkFilter = cashScopeFilter(m_remark->text())};
  accept();
}

void TFormSLScope93::done(int result) {
  // Only the write is guarded: if it fails, the failure is shown, and the position is still stored
  // and the dialog still closes.
  runShowingFailure([this] {
    writeCashScopeMemory({.noItemTotals = m_options[0]->isChecked(),
                          .noRemarkTotals = m_options[1]->isChecked(),
                          .noBalance = m_options[2]->isChecked(),
                          .vat = vatChoice(),
                          .itemBox = m_item->text(),
                          .remarkBox = m_remark->text()});
  });
  xWritePosition(this, kScopeKey);
  QDialog::done(result);
}
