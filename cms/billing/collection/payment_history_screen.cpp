/*
 * Shows the payment history in four tabs, one table model and one grid per collection method, with
 * search, export and a range dialog for the first tab. Showing the window, changing the tab or
 * accepting a range leads to LoadTab, which reads the rows afresh and hands them to the active
 * tab's model. Display and search both take their text from PaymentHistoryModel::cellText, so a
 * search matches what the user sees. The range in force lives in the window and lasts until its
 * next show, while the dialog also writes it to the INI file as its own starting values.
 */
#include "cms/billing/collection/payment_history_screen.h"

#include "cms/billing/bill_amounts.h"
#include "cms/billing/collection/collection_tabs.h"
#include "cms/billing/collection/grid_export.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/forms/form_memory.h"
#include "foundation/routines/text_routines.h"
#include "foundation/settings/session_rights.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/wait_cursor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using namespace Qt::StringLiterals;

// Must agree with the cases of cellText and the headings of headerData; a column added to one
// needs adding to all three.
constexpr int kColumns = 14;

}  // namespace

PaymentHistoryModel::PaymentHistoryModel(bool accountsTab, QObject* parent)
    : QAbstractTableModel(parent), m_accounts(accountsTab) {}

// The reset makes attached views drop their current cell, which is why LoadTab selects a row again
// after calling this.
void PaymentHistoryModel::setRows(QList<PaymentHistoryRow> rows) {
  beginResetModel();
  m_rows = std::move(rows);
  endResetModel();
}

// The row must exist, since at() does not accept an index out of range; an unknown column gives an
// empty text. The first column counts from 1, the last shows the record number in the history
// table.
QString PaymentHistoryModel::cellText(int r, int column) const {
  const PaymentHistoryRow& row = m_rows.at(r);
  switch (column) {
    case 0: return xPadLeft(QString::number(r + 1), 5);
    case 1: return row.month;
    case 2: return paymentHistoryWord(row.state, m_accounts);
    case 3: return amountInMask(row.amount, u"99,999,999");
    case 4: return row.date;
    case 5: return row.customerNo;
    case 6: return row.name;
    case 7: return row.information;
    case 8: return m_accounts ? row.uniqueNo : row.payerNo;
    case 9: return row.memo;
    case 10: return row.bank;
    case 11: {
      // Where masking applies, "1234567" shows as "**34567". An empty account stays empty instead
      // of turning into two stars.
      const QString account = row.account.trimmed();
      return m_accounts || account.isEmpty() ? account : u"**"_s + account.mid(2);
    }
    case 12: return row.holder;
    case 13: return QString::number(row.recNo);
    default: return {};
  }
}

// Returns the first row at or after from in which one of the searched columns contains key, with
// case respected, or -1. It does not wrap round to the top. A negative from starts at row 0, and
// an empty key finds nothing, though it would be contained in every text.
int PaymentHistoryModel::findRow(const QString& key, int from) const {
  if (key.isEmpty()) return -1;
  // Column 8 stands in for the account on the masked tabs, where the shown account lacks its first
  // two characters.
  const int columns[] = {6, 7, m_accounts ? 11 : 8, 12, 5};
  for (int row = std::max(from, 0); row < m_rows.size(); ++row)
    for (const int column : columns)
      if (cellText(row, column).contains(key)) return row;
  return -1;
}

// A table has no child rows, so a valid parent must answer 0, here and in columnCount.
int PaymentHistoryModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }
int PaymentHistoryModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant PaymentHistoryModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::DisplayRole) return cellText(index.row(), index.column());
  if (role == Qt::TextAlignmentRole && (index.column() == 0 || index.column() == 3))
    return int(Qt::AlignRight | Qt::AlignVCenter);
  return {};
}

QVariant PaymentHistoryModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  static const QStringList plain = {u"순번"_s,     u"해당년월"_s, u"구분"_s,     u"      금액"_s, u"처리일자"_s,
                                    u"  고객번호"_s, u"고객명"_s,   u"고객정보"_s, u"납부자번호"_s, u"참고사항"_s,
                                    u"은행명"_s,   u"계좌번호"_s, u"예금주명"_s, u"자료위치"_s};
  // The static list is shared by the models of all tabs, so the account headings go into a copy.
  QStringList headings = plain;
  if (m_accounts) {
    headings[8] = u"개인고유번호"_s;
    headings[10] = u"가상계좌은행"_s;
    headings[11] = u"가상계좌번호"_s;
    headings[12] = u"가상계좌예금주"_s;
  }
  return headings.value(section);
}

TFormSLScope06::TFormSLScope06(const QString& dataFolder, QWidget* parent)
    : QDialog(parent), m_dataFolder(dataFolder), m_months(new QButtonGroup(this)), m_dates(new QButtonGroup(this)) {
  setWindowTitle(u" 범위설정"_s);
  const PaymentHistoryRange range = readPaymentHistoryRange(dataFolder, QDate::currentDate());
  // This order fixes the indexes of m_fields: 0 and 1 are the months, 2 and 3 the dates. The group
  // calls below and range() rely on it.
  const QString values[] = {range.F07, range.T07, range.F03, range.T03};
  for (int i = 0; i < 4; ++i) {
    auto* field = new TxEdit;
    field->setTextFormat(i < 2 ? u"9999.99"_s : u"9999.99.99"_s);
    field->setText(values[i]);
    m_fields.append(field);
  }
  auto* layout = new QVBoxLayout(this);
  // Builds one range group around the fields first and first + 1. The button ids carry the choice:
  // 1 means the range applies, 0 means it does not, and range() reads them back through
  // checkedId().
  const auto group = [&](const QString& title, QButtonGroup* choice, const QString& on, const QString& off,
                         bool chosen, int first) {
    auto* box = new QGroupBox(title);
    auto* grid = new QGridLayout(box);
    auto* yes = new QRadioButton(on);
    auto* no = new QRadioButton(off);
    choice->addButton(yes, 1);
    choice->addButton(no, 0);
    (chosen ? yes : no)->setChecked(true);
    grid->addWidget(yes, 0, 0);
    grid->addWidget(m_fields[first], 0, 1);
    grid->addWidget(new QLabel(u"부터"_s), 0, 2);
    grid->addWidget(m_fields[first + 1], 0, 3);
    grid->addWidget(new QLabel(u"까지"_s), 0, 4);
    grid->addWidget(no, 1, 0, 1, 5);
    layout->addWidget(box);
  };
  group(u" 수납년월 범위지정 "_s, m_months, u"수납년월"_s, u"수납년월을 지정하지 않습니다"_s, range.C07 == u"Y", 0);
  group(u" 출금일자 범위지정 "_s, m_dates, u"출금일자"_s, u"출금일자를 지정하지 않습니다"_s, range.C03 == u"Y", 2);
  auto* states = new QGroupBox(u" 수납구분 범위설정 "_s);
  auto* row = new QHBoxLayout(states);
  const QString ticks[] = {range.C041, range.C042, range.C043};
  const QString words[] = {u"완료"_s, u"수금"_s, u"실패"_s};
  for (int i = 0; i < 3; ++i) {
    auto* box = new QCheckBox(words[i]);
    box->setChecked(ticks[i] == u"Y");
    m_states.append(box);
    row->addWidget(box);
  }
  layout->addWidget(states);
  auto* save = new QPushButton(u" 설정[F12]"_s);
  auto* close = new QPushButton(u" 닫기[Esc]  "_s);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(save);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  connect(save, &QPushButton::clicked, this, [this] {
    // The local variable range hides the method of that name here, hence this->range(), which
    // takes the values now in the fields. When writing fails the dialog stays open with the
    // entries kept.
    if (runShowingFailure([this] { writePaymentHistoryRange(m_dataFolder, this->range()); })) accept();
  });
  xReadPosition(this, u"SLScope06"_s, 330, 360);
}

// Built from the controls, not from the file, so the caller can still ask for it after exec() as
// long as the dialog object lives.
PaymentHistoryRange TFormSLScope06::range() const {
  const auto yes = [](bool on) { return on ? u"Y"_s : u"N"_s; };
  PaymentHistoryRange range;
  range.F07 = m_fields[0]->text();
  range.T07 = m_fields[1]->text();
  range.F03 = m_fields[2]->text();
  range.T03 = m_fields[3]->text();
  range.C07 = yes(m_months->checkedId() == 1);
  range.C03 = yes(m_dates->checkedId() == 1);
  range.C041 = yes(m_states[0]->isChecked());
  range.C042 = yes(m_states[1]->isChecked());
  range.C043 = yes(m_states[2]->isChecked());
  return range;
}

void TFormSLScope06::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F12) {
    if (runShowingFailure([this] { writePaymentHistoryRange(m_dataFolder, range()); })) accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Accepting and rejecting both end here, so the position is kept however the dialog is left.
void TFormSLScope06::done(int result) {
  xWritePosition(this, u"SLScope06"_s);
  QDialog::done(result);
}

TFormSLCashAll::TFormSLCashAll(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      m_tabs(new QTabWidget),
      m_search(new QLineEdit),
      m_seekLabel(new QLabel(u"찾을 자료는[F10]"_s)),
      m_excel(new QPushButton(u" 엑셀로 저장하기[F10]"_s)) {
  setWindowTitle(u" 전체수납이력"_s);
  for (int tab = 0; tab < kCollectionTabCount; ++tab) {
    // Tabs 1 and 2 are the virtual-account and card tabs. The models and grids are appended in tab
    // order, so the tab index also finds the model and the grid.
    auto* model = new PaymentHistoryModel(tab == 1 || tab == 2, this);
    auto* grid = new QTableView;
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(18);
    m_models.append(model);
    m_grids.append(grid);
    m_tabs->addTab(grid, collectionTab(tab).caption);
  }
  auto* next = new QToolButton;
  next->setText(u"▷"_s);
  auto* range = new QPushButton(u" 범위설정[F11] "_s);
  auto* close = new QPushButton(u" 닫기[Esc]  "_s);
  auto* bar = new QHBoxLayout;
  bar->addWidget(m_seekLabel);
  bar->addWidget(m_search);
  bar->addWidget(next);
  bar->addStretch(1);
  bar->addWidget(range);
  bar->addWidget(m_excel);
  bar->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(m_tabs, 1);
  connect(m_search, &QLineEdit::returnPressed, this, [this] { Search(false); });
  connect(next, &QToolButton::clicked, this, [this] { Search(true); });
  connect(range, &QPushButton::clicked, this, &TFormSLCashAll::RangeClick);
  connect(m_excel, &QPushButton::clicked, this, &TFormSLCashAll::ExcelClick);
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  // Connected only after the tabs are added: the first addTab changes the current index and would
  // otherwise load rows during construction.
  connect(m_tabs, &QTabWidget::currentChanged, this, [this] { LoadTab(); });
  resize(1000, 600);
}

void TFormSLCashAll::showEvent(QShowEvent* event) {
  setFormColor(this, xColor());
  xReadPosition(this, u"SLCashAll3"_s, 120, 120);
  m_excel->setEnabled(xCanPrint());
  // Each show starts without a range, so the first tab lists the paid rows until the user accepts
  // one in the dialog.
  m_range.reset();
  // Any code other than "1", "2" or "3", an empty one included, opens the last tab.
  const int tab = TabCode == u"1" ? 0 : TabCode == u"2" ? 1 : TabCode == u"3" ? 2 : 3;
  {
    // Without the blocker a change of tab would load once through currentChanged and again through
    // the call below. That call is needed because no signal comes when the tab stays the same.
    const QSignalBlocker blocker(m_tabs);
    m_tabs->setCurrentIndex(tab);
  }
  LoadTab();
  QWidget::showEvent(event);
}

void TFormSLCashAll::closeEvent(QCloseEvent* event) {
  xWritePosition(this, u"SLCashAll3"_s);
  QWidget::closeEvent(event);
}

void TFormSLCashAll::LoadTab() {
  const WaitCursor wait;
  const int tab = m_tabs->currentIndex();
  QList<PaymentHistoryRow> rows;
  // Only the first tab obeys the range; the others list paid rows even while one is set.
  const std::optional<PaymentHistoryRange> range = tab == 0 ? m_range : std::nullopt;
  // On failure the tab keeps the rows it had, because the model is touched only after a full read.
  if (!runShowingFailure([&] { rows = loadPaymentHistory(openerDataFolder(), collectionTab(tab).method, range); }))
    return;
  m_models[tab]->setRows(std::move(rows));
  m_grids[tab]->resizeColumnsToContents();
  // Selects the last row, the latest date in the order read. With 3 rows that is index 2; an empty
  // tab gets no selection.
  if (const int count = m_models[tab]->rowCount(); count > 0)
    m_grids[tab]->setCurrentIndex(m_models[tab]->index(count - 1, 1));
}

void TFormSLCashAll::RangeClick() {
  TFormSLScope06 dialog(openerDataFolder(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  // Has to be set before the tab changes, since setCurrentIndex below runs LoadTab through
  // currentChanged. When the first tab is already current no signal would come, so it is loaded
  // directly.
  m_range = dialog.range();
  if (m_tabs->currentIndex() == 0)
    LoadTab();
  else
    m_tabs->setCurrentIndex(0);
}

void TFormSLCashAll::ExcelClick() {
  // F10 calls this without going through the button, so the print right, held in the button's
  // enabled state, is checked here too.
  if (m_excel->isEnabled()) exportShownGrid(this, m_models[m_tabs->currentIndex()], u"SLCashAll"_s, u"전체수납이력"_s);
}

bool TFormSLCashAll::Search(bool next) {
  const int tab = m_tabs->currentIndex();
  // Searching on starts below the current row: from row 4 it begins at 5. Without a current row,
  // row() is -1 and the search begins at 0.
  const int from = next ? m_grids[tab]->currentIndex().row() + 1 : 0;
  const int found = m_models[tab]->findRow(collectionSearchKey(m_search->text()), from);
  m_seekLabel->setStyleSheet(found >= 0 ? u"color: black"_s : u"color: red"_s);
  // A miss turns the label red and moves to the last row, so a further search for the next match
  // starts past the end and misses again. In an empty tab row becomes -1 and nothing is selected.
  const int row = found >= 0 ? found : m_models[tab]->rowCount() - 1;
  if (row >= 0) m_grids[tab]->setCurrentIndex(m_models[tab]->index(row, 1));
  return found >= 0;
}

void TFormSLCashAll::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_F11:
      RangeClick();
      return;
    case Qt::Key_F10:
      ExcelClick();
      return;
    // A plain QWidget does not close on Esc as a dialog does, so it is done here.
    case Qt::Key_Escape:
      close();
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}
