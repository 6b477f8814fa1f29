/*
 * Runs the window that lists a month's bills on two tabs, issues or cancels their receipts in a
 * batch, and edits the goods settings on a third tab. Showing the window loads the settings and
 * both lists; fill keeps the bills in m_pages beside the grid's model, row for row. Changed ticks
 * live only in the model until tickedRows copies them into the rows given to a batch. After a
 * batch its list is read again. Buttons and function keys lead to the same click methods.
 */
#include "cms/billing/receipts/receipt_send_screen.h"

#include "foundation/edit/masked_edit.h"
#include "foundation/excel/excel_export.h"
#include "foundation/forms/form_memory.h"
#include "foundation/grids/grid_rows.h"
#include "foundation/journal/same_service_offer.h"
#include "foundation/settings/settings.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/wait_cursor.h"

#include <QAction>
#include <QBrush>
#include <QCheckBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using namespace Qt::StringLiterals;

const QString kPositionKey = u"SLCashSend"_s;
constexpr int kReceiptSendScreenDefaultTop = 30;
constexpr int kReceiptSendScreenDefaultLeft = 120;
// These are the tab positions, so they must follow the order of the addTab calls; the first two
// also index m_pages.
constexpr int kIssueTab = 0;
constexpr int kIssuedTab = 1;
constexpr int kGoodsTab = 2;
const QColor kTickedColour = Qt::yellow;

// A grid's rows; a ticked box is painted yellow.
class TickModel : public QStandardItemModel {
 public:
  using QStandardItemModel::QStandardItemModel;
  // The colour is worked out from the current check state at each paint, so it follows a mouse
  // click or the space bar without being stored in the item.
  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::BackgroundRole && index.column() == kReceiptTickColumn &&
        QStandardItemModel::data(index, Qt::CheckStateRole).toInt() == Qt::Checked)
      return QBrush(kTickedColour);
    return QStandardItemModel::data(index, role);
  }
};

// The parent is also the context of the connection, so click is no longer called once the parent
// is destroyed.
QPushButton* button(const QString& caption, QWidget* parent, const std::function<void()>& click) {
  auto* pushButton = new QPushButton(caption, parent);
  setTabFocusOnly(pushButton);
  QObject::connect(pushButton, &QPushButton::clicked, parent, click);
  return pushButton;
}

}  // namespace

TFormSLCashSend::TFormSLCashSend(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint),
      m_tabs(new QTabWidget),
      m_dateBox(new QCheckBox(u"2. 전자세금계신서의 발행일자(작성일자)를 금일이 아닌 출금신청일로 합니다."_s)) {
  setWindowTitle(u" 전자세금계산서/현금영수증 발행"_s);
  m_tabs->addTab(listPage(kIssueTab), u" 1.승인대상 "_s);
  m_tabs->addTab(listPage(kIssuedTab), u" 2.승인완료 "_s);
  m_tabs->addTab(goodsPage(), u" 3.환경설정 "_s);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_tabs);
  // Connected only after the pages are added: the first addTab already emits currentChanged, when
  // the second list has no grid yet. Each tab change reads both lists again, so ticks changed by
  // hand are lost with it.
  connect(m_tabs, &QTabWidget::currentChanged, this, [this] {
    runShowingFailure([this] {
      fill(kIssueTab);
      fill(kIssuedTab);
    });
  });
  resize(1000, 600);
}

QWidget* TFormSLCashSend::listPage(int tab) {
  auto* page = new QWidget;
  Page& list = m_pages[tab];
  list.grid = new QTableView(page);
  list.model = new TickModel(list.grid);
  list.model->setHorizontalHeaderLabels(tab == kIssueTab ? receiptTargetHeadings() : issuedReceiptHeadings());
  list.grid->setModel(list.model);
  list.grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  list.grid->setSelectionMode(QAbstractItemView::SingleSelection);
  list.grid->verticalHeader()->hide();
  // The filter gets the space bar before the grid, which would otherwise handle the key itself in
  // its current cell.
  list.grid->installEventFilter(this);
  auto* excel = new QAction(u"&1. 엑셀로 저장하기 - 화면에 보이는 자료를 엑셀파일로 저장합니다"_s, list.grid);
  connect(excel, &QAction::triggered, this, [this] { ExportClick(); });
  list.grid->setContextMenuPolicy(Qt::ActionsContextMenu);
  list.grid->addAction(excel);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  if (tab == kIssueTab)
    buttons->addWidget(button(u" 승인작업[F12]"_s, this, [this] { IssueClick(); }));
  else
    buttons->addWidget(button(u" 승인취소[F12]"_s, this, [this] { CancelClick(); }));
  buttons->addWidget(button(u" 화면갱신[F5]"_s, this, [this] { RefreshClick(); }));
  buttons->addWidget(button(u" 거래처정보[F3]"_s, this, [this] { CustomerClick(); }));
  buttons->addWidget(button(u" 닫기[Esc]"_s, this, [this] { close(); }));
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(list.grid, 1);
  layout->addLayout(buttons);
  return page;
}

QWidget* TFormSLCashSend::goodsPage() {
  auto* page = new QWidget;
  auto* form = new QFormLayout;
  // The order fixes the indexes of m_goods, 0 to 3, by which LoadMonth and SaveGoodsClick reach
  // the fields.
  const std::pair<QString, int> fields[] = {
      {u"제품코드"_s, 22}, {u"제 품 명"_s, 22}, {u"제품규격"_s, 22}, {u"제품분류"_s, 10}};
  for (const auto& [caption, bytes] : fields) {
    auto* edit = new TxEdit(page);
    edit->setMaxLength(bytes);
    form->addRow(caption, edit);
    m_goods.append(edit);
  }
  form->addRow(m_dateBox);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(button(u" 저장[F12]"_s, this, [this] { SaveGoodsClick(); }));
  buttons->addWidget(button(u" 닫기[Esc]"_s, this, [this] { close(); }));
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(form);
  layout->addStretch();
  layout->addLayout(buttons);
  return page;
}

void TFormSLCashSend::showEvent(QShowEvent* event) {
  setFormColor(this, xColor());
  xReadPosition(this, kPositionKey, kReceiptSendScreenDefaultTop, kReceiptSendScreenDefaultLeft);
  // Runs at each show, so values typed on the settings page but not saved give way to the stored
  // ones.
  LoadMonth();
  QWidget::showEvent(event);
}

void TFormSLCashSend::closeEvent(QCloseEvent* event) {
  xWritePosition(this, kPositionKey);
  QWidget::closeEvent(event);
}

void TFormSLCashSend::LoadMonth() {
  runShowingFailure([this] {
    // Read first: if this throws, the fields and both lists stay as they were.
    const ReceiptGoods goods = readReceiptGoods();
    const QString texts[] = {goods.GCode, goods.GName, goods.GSpec, goods.GBuru};
    for (int field = 0; field < 4; ++field) m_goods[field]->setText(texts[field]);
    m_dateBox->setChecked(goods.GDate);
    fill(kIssueTab);
    fill(kIssuedTab);
  });
}

void TFormSLCashSend::fill(int tab) {
  Page& page = m_pages[tab];
  // Taken before the rows are removed, which clears the current index. The row is clamped to the
  // new list below: row 7 of a list now 5 long gives min(7, 4) = 4, no current row (-1) gives 0,
  // and an empty list gives -1.
  const int stoodAt = page.grid->currentIndex().row();
  // Loaded before the model is emptied: if the load throws, the old rows and the old grid are both
  // still there and still match.
  page.rows = tab == kIssueTab ? loadReceiptTargets(xDataPath(), yyyymm) : loadIssuedReceipts(xDataPath(), yyyymm);
  page.model->setRowCount(0);
  for (int row = 0; row < page.rows.size(); ++row) {
    const ReceiptRow& bill = page.rows[row];
    const QStringList cells = tab == kIssueTab ? receiptTargetCells(bill, row + 1) : issuedReceiptCells(bill, row + 1);
    QList<QStandardItem*> items;
    for (const QString& cell : cells) {
      auto* item = new QStandardItem(cell);
      item->setEditable(false);
      items.append(item);
    }
    items[0]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    items[4]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QStandardItem* tick = items[kReceiptTickColumn];
    // Checkable is a flag apart from editable, so the box takes mouse clicks although the text
    // cannot be edited.
    tick->setCheckable(true);
    tick->setCheckState(bill.ticked ? Qt::Checked : Qt::Unchecked);
    page.model->appendRow(items);
  }
  page.grid->resizeColumnsToContents();
  // The list made anew stands where it stood, that row shown selected: the
  // space bar ticks the row the user sees.
  selectGridRow(page.grid, std::min(std::max(stoodAt, 0), int(page.rows.size()) - 1), 1);
  page.grid->viewport()->update();
}

// Works on a copy, leaving the ticks in m_pages as loaded. Model row n is taken to be rows[n], so
// the model must keep the order fill gave it; sorting it would move a tick to another bill.
QList<ReceiptRow> TFormSLCashSend::tickedRows(int tab) const {
  QList<ReceiptRow> rows = m_pages[tab].rows;
  for (int row = 0; row < rows.size(); ++row)
    rows[row].ticked = m_pages[tab].model->item(row, kReceiptTickColumn)->checkState() == Qt::Checked;
  return rows;
}

void TFormSLCashSend::RefreshClick() {
  const int tab = m_tabs->currentIndex();
  if (tab == kGoodsTab) return;
  runShowingFailure([this, tab] { fill(tab); });
}

void TFormSLCashSend::IssueClick() {
  runOfferingSameService(xDataPath(), [this](SameServiceOffer& offer) {
    const WaitCursor wait;
    // The settings come from the file, not from the edit fields, so unsaved changes on the
    // settings page have no effect on the issue.
    const ReceiptBatchCounts counts =
        runReceiptIssue(xDataPath(), yyyymm, tickedRows(kIssueTab), readReceiptGoods(), QDate::currentDate(), SaleHook);
    if (counts.hasNews) offer.show(counts.documents.join(u'\n'));
  });
  // Bills now approved drop out of this list, failed ones stay for another run, and the ticks are
  // set afresh from the buyer data.
  runShowingFailure([this] { fill(kIssueTab); });
}

// Ticks mean the opposite of those on the first tab: here they choose the bills to cancel, and
// since the list loads unticked, none is chosen at first.
void TFormSLCashSend::CancelClick() {
  runOfferingSameService(xDataPath(), [this](SameServiceOffer& offer) {
    const WaitCursor wait;
    const ReceiptBatchCounts counts = runReceiptCancel(xDataPath(), yyyymm, tickedRows(kIssuedTab), CancelHook);
    if (counts.hasNews) offer.show(counts.documents.join(u'\n'));
  });
  // The first tab's list is not refreshed here; switching to it fills both.
  runShowingFailure([this] { fill(kIssuedTab); });
}

void TFormSLCashSend::CustomerClick() {
  const int tab = m_tabs->currentIndex();
  // JumpToRecord can be unset, and the button and F3 then do nothing.
  if (tab == kGoodsTab || !JumpToRecord) return;
  const QModelIndex current = m_pages[tab].grid->currentIndex();
  if (!current.isValid()) return;
  // Column 1 holds the customer number in both grids.
  JumpToRecord(this, QString(), m_pages[tab].model->item(current.row(), 1)->text(), QString(), QString(), QString());
}

void TFormSLCashSend::SaveGoodsClick() {
  ReceiptGoods goods;
  goods.GCode = m_goods[0]->text();
  goods.GName = m_goods[1]->text();
  goods.GSpec = m_goods[2]->text();
  goods.GBuru = m_goods[3]->text();
  goods.GDate = m_dateBox->isChecked();
  runShowingFailure([&goods] { saveReceiptGoods(goods); });
}

void TFormSLCashSend::ExportClick() {
  const int tab = m_tabs->currentIndex();
  if (tab == kGoodsTab) return;
  runShowingFailure([this, tab] { TFormDBF2Excel::exportGrid(this, m_pages[tab].model, u"영수증"_s); });
}

// Keys arrive here only when the focused child has not taken them. F12 acts on the tab shown: it
// saves, issues or cancels.
void TFormSLCashSend::keyPressEvent(QKeyEvent* event) {
  const int tab = m_tabs->currentIndex();
  switch (event->key()) {
    case Qt::Key_F3:
      CustomerClick();
      break;
    case Qt::Key_F5:
      RefreshClick();
      break;
    case Qt::Key_F12:
      if (tab == kGoodsTab)
        SaveGoodsClick();
      else if (tab == kIssueTab)
        IssueClick();
      else
        CancelClick();
      break;
    case Qt::Key_Escape:
      close();
      break;
    default:
      QWidget::keyPressEvent(event);
  }
}

bool TFormSLCashSend::eventFilter(QObject* watched, QEvent* event) {
  // The type is tested first, as the cast to QKeyEvent is valid only for a key event.
  if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Space)
    return QWidget::eventFilter(watched, event);
  for (int tab : {kIssueTab, kIssuedTab}) {
    QTableView* grid = m_pages[tab].grid;
    if (watched != grid) continue;
    const int row = grid->currentIndex().row();
    // The key is consumed even without a current row, so the grid does not act on it.
    if (row < 0) return true;
    QStandardItem* tick = m_pages[tab].model->item(row, kReceiptTickColumn);
    tick->setCheckState(tick->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    // Moving down lets repeated presses tick one bill after another. On the last row the cursor
    // stays, so a further press reverses that tick.
    if (row + 1 < m_pages[tab].model->rowCount()) grid->setCurrentIndex(m_pages[tab].model->index(row + 1, 1));
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// The screen is a Qt child of owner and is deleted with it at the latest.
TFormSLCashSend* createReceiptBatchScreen(QWidget* owner) { return new TFormSLCashSend(owner); }
