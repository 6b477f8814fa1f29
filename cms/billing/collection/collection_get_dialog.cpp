/*
 * Records or cancels a manual collection for this month's or the previous month's bill of one
 * customer. Target, Mode and CustomerName must be set before the dialog is shown, because
 * showEvent reads them and picks the tab. Opening a tab loads both bills into m_bills, shows them
 * in the table and lets collectionChoice decide which month can be chosen. Save checks the entry
 * against those loaded bills and then calls the collect or cancel function for the month chosen.
 */
#include "cms/billing/collection/collection_get_dialog.h"

#include "cms/billing/collection/bill_amount_box.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/forms/form_memory.h"
#include "foundation/routines/date_routines.h"
#include "foundation/routines/mask_routines.h"
#include "foundation/widgets/calendar_dialog.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/typing_box.h"

#include <QButtonGroup>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using namespace Qt::StringLiterals;

const QString kCollectionGetDialogPositionKey = u"SLCashBillGet"_s;
constexpr int kCollectionGetDialogDefaultTop = 150;
constexpr int kCollectionGetDialogDefaultLeft = 250;
// The ids must stay above 0, because checkedId() gives -1 when no month is chosen and the code
// tests for that.
constexpr int kThisMonth = 1;
constexpr int kPrevMonth = 2;
const QString kOrange = u"#FF8040"_s;  // a month the operation cannot act on

QString money(qint64 value) { return xFormatMask(QString::number(value), u"99,999,999"); }

// The group belongs to the dialog, while the radio buttons get their parent once the layout is
// placed in a tab. Each tab has its own group, so choosing a month in one leaves the other alone.
QButtonGroup* monthChoice(QWidget* owner, QLayout* layout, const QString& thisCaption, const QString& prevCaption) {
  auto* group = new QButtonGroup(owner);
  for (const auto& [id, caption] : {std::pair{kThisMonth, thisCaption}, std::pair{kPrevMonth, prevCaption}}) {
    auto* button = new QRadioButton(caption);
    group->addButton(button, id);
    layout->addWidget(button);
  }
  return group;
}

TxEdit* memoEdit() {
  auto* memo = new TxEdit;
  memo->setMaxLength(30);
  memo->setMinimumWidth(240);
  return memo;
}

}  // namespace

TFormSLCashBillGet::TFormSLCashBillGet(QWidget* parent)
    : QDialog(parent), m_tabs(new QTabWidget), m_message(new QLabel), m_save(new QPushButton(u" 저장[F12]"_s)) {
  m_tabs->addTab(collectTab(), u" 1.수금처리 "_s);
  m_tabs->addTab(cancelTab(), u" 2.수금취소 "_s);
  auto* cancel = new QPushButton(u"  취소[Esc]  "_s);
  m_save->setObjectName(u"BitBtnOK"_s);
  cancel->setObjectName(u"BitBtnCancel"_s);
  m_message->setStyleSheet(u"color: red"_s);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_message, 1);
  buttons->addWidget(m_save);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(billTable());
  layout->addWidget(m_tabs);
  layout->addLayout(buttons);

  connect(m_save, &QPushButton::clicked, this, &TFormSLCashBillGet::Save);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Connected after the tabs are added, since adding the first one already emits currentChanged,
  // at a time when Target is not yet set.
  connect(m_tabs, &QTabWidget::currentChanged, this, [this](int tab) { tab == 0 ? LoadCollectTab() : LoadCancelTab(); });
  // idClicked comes only from the user's click, not from setChecked(), so LoadCollectTab calls
  // showDueOfChoice itself.
  connect(m_collectMonth, &QButtonGroup::idClicked, this, [this] { showDueOfChoice(); });
}

QWidget* TFormSLCashBillGet::billTable() {
  auto* table = new QWidget;
  auto* grid = new QGridLayout(table);
  const QStringList headings = {u"월납입액"_s, u"전월미수"_s, u"조정금액"_s, u"납기내금액"_s,
                                u"출금액"_s,   u"일자"_s,     u"상태"_s};
  // Column 0 holds the month titles, so heading n stands in column n + 1, as do the cells below.
  for (int column = 0; column < headings.size(); ++column) grid->addWidget(new QLabel(headings[column]), 0, column + 1);
  m_prevTitle = new QLabel;
  m_thisTitle = new QLabel;
  grid->addWidget(m_prevTitle, 1, 0);
  grid->addWidget(m_thisTitle, 2, 0);
  for (int column = 0; column < headings.size(); ++column) {
    m_prevCells.append(new QLabel);
    m_thisCells.append(new QLabel);
    grid->addWidget(m_prevCells.last(), 1, column + 1, Qt::AlignRight);
    grid->addWidget(m_thisCells.last(), 2, column + 1, Qt::AlignRight);
  }
  return table;
}

QWidget* TFormSLCashBillGet::collectTab() {
  auto* tab = new QWidget;
  auto* grid = new QGridLayout(tab);
  m_dateLabel = new QLabel(u"*수금일자"_s);
  // A QLabel has no clicked signal; the event filter lets a click on it open the calendar.
  m_dateLabel->installEventFilter(this);
  m_date = new TxEdit;
  m_date->setTextFormat(u"9999.99.99"_s);
  m_date->installEventFilter(this);
  m_amount = new BillAmountBox;
  m_amount->setObjectName(u"EditAmount"_s);
  m_amount->setProperty("field", u"BCMS98"_s);
  m_due = new QPushButton;
  m_collectMemo = memoEdit();
  m_collectMemo->setObjectName(u"EditCollectMemo"_s);
  auto* visit = new QPushButton(u"방문수금"_s);
  auto* months = new QHBoxLayout;
  m_collectMonth = monthChoice(this, months, u"금월에서 수금처리"_s, u"전월에서 수금처리"_s);

  grid->addWidget(m_dateLabel, 0, 0);
  grid->addWidget(m_date, 0, 1);
  grid->addWidget(new QLabel(u"수 금 액"_s), 1, 0);
  grid->addWidget(m_amount, 1, 1);
  grid->addWidget(m_due, 1, 2);
  grid->addWidget(new QLabel(u"참고사항"_s), 2, 0);
  grid->addWidget(m_collectMemo, 2, 1);
  grid->addWidget(visit, 2, 2);
  grid->addLayout(months, 3, 0, 1, 3);

  connect(visit, &QPushButton::clicked, this, [this] { m_collectMemo->setText(u"방문수금"_s); });
  // Takes over the due as it is written on the button, so showDueOfChoice decides what a click
  // enters.
  connect(m_due, &QPushButton::clicked, this, [this] { m_amount->setText(m_due->text()); });
  return tab;
}

QWidget* TFormSLCashBillGet::cancelTab() {
  auto* tab = new QWidget;
  auto* grid = new QGridLayout(tab);
  m_cancelMemo = memoEdit();
  auto* cancelled = new QPushButton(u"수금취소"_s);
  auto* months = new QHBoxLayout;
  m_cancelMonth = monthChoice(this, months, u"금월에서 수금취소"_s, u"전월에서 수금취소"_s);
  grid->addWidget(new QLabel(u"참고사항"_s), 0, 0);
  grid->addWidget(m_cancelMemo, 0, 1);
  grid->addWidget(cancelled, 0, 2);
  grid->addLayout(months, 1, 0, 1, 3);
  connect(cancelled, &QPushButton::clicked, this, [this] { m_cancelMemo->setText(u"수금취소"_s); });
  return tab;
}

void TFormSLCashBillGet::showEvent(QShowEvent* event) {
  setWindowTitle(u" 수금관리 ( "_s + CustomerName.trimmed() + u" )"_s);
  m_thisTitle->setText(u"금월("_s + Target.month + u')');
  m_prevTitle->setText(u"전월("_s + xPrevMonth(Target.month) + u')');
  xReadPosition(this, kCollectionGetDialogPositionKey, kCollectionGetDialogDefaultTop, kCollectionGetDialogDefaultLeft);
  const int tab = Mode == u"NO" ? 1 : 0;
  // setCurrentIndex() emits currentChanged only when the tab really changes. If the wanted tab is
  // already open, it has to be loaded by hand; otherwise the signal loads it, so the load runs
  // once either way.
  if (m_tabs->currentIndex() == tab)
    tab == 0 ? LoadCollectTab() : LoadCancelTab();
  else
    m_tabs->setCurrentIndex(tab);
  QDialog::showEvent(event);
}

// Reads both bills again at each tab load, so m_bills, which Save checks against, is as old as the
// last load.
void TFormSLCashBillGet::showBills() {
  m_bills = loadCollectionBills(Target);
  const auto show = [](const CollectionBill& bill, const QList<QLabel*>& cells) {
    // The texts follow the order of the headings in billTable, one for each cell. A missing bill
    // gives as many empty texts, which clears what an earlier load left.
    const QStringList texts =
        bill.found ? QStringList{money(bill.monthly), money(bill.arrears), money(bill.adjustment), money(bill.due),
                                 money(bill.withdrawn), bill.date, collectionStateWord(bill.state)}
                   : QStringList(cells.size(), QString());
    for (int i = 0; i < cells.size(); ++i) cells[i]->setText(texts[i]);
  };
  show(m_bills.thisMonth, m_thisCells);
  show(m_bills.prevMonth, m_prevCells);
}

// Months that cannot be acted on are disabled and turn orange. If neither can be chosen, refusal
// is shown and saving is disabled; otherwise an earlier message is cleared.
void TFormSLCashBillGet::applyChoice(QButtonGroup* group, const CollectionChoice& choice, const QString& refusal) {
  const auto set = [group](int id, bool enabled) {
    QAbstractButton* button = group->button(id);
    button->setEnabled(enabled);
    button->setStyleSheet(enabled ? u"color: black"_s : u"color: "_s + kOrange);
  };
  set(kThisMonth, choice.thisEnabled);
  set(kPrevMonth, choice.prevEnabled);
  // An exclusive group does not let its checked button be unchecked, so the rule is lifted while
  // both are cleared. Without this, the choice of an earlier load would remain when no month is
  // possible.
  group->setExclusive(false);
  for (QAbstractButton* button : group->buttons()) button->setChecked(false);
  group->setExclusive(true);
  if (choice.chosen != CollectionMonth::None)
    group->button(choice.chosen == CollectionMonth::Previous ? kPrevMonth : kThisMonth)->setChecked(true);
  const bool possible = choice.chosen != CollectionMonth::None;
  m_message->setText(possible ? QString() : refusal);
  m_save->setEnabled(possible);
}

void TFormSLCashBillGet::showDueOfChoice() {
  const CollectionBill& bill = m_collectMonth->checkedId() == kPrevMonth ? m_bills.prevMonth : m_bills.thisMonth;
  // With no month checked, the line above falls back to this month's bill; the test of checkedId()
  // then keeps its due from being offered.
  m_due->setText(bill.found && m_collectMonth->checkedId() > 0 ? money(bill.due).trimmed() : QString());
}

void TFormSLCashBillGet::LoadCollectTab() {
  showBills();
  // This month's bill is required even when the previous month's was found. The return leaves the
  // input fields as they were and saving disabled.
  if (!m_bills.thisMonth.found) {
    xDbErrorMsg(false);
    m_save->setEnabled(false);
    return;
  }
  applyChoice(m_collectMonth, collectionChoice(m_bills, true), u"수금처리가 불가능합니다"_s);
  // Must follow applyChoice, which sets the month whose due is shown.
  showDueOfChoice();
  m_date->setText(QDate::currentDate().toString(u"yyyy.MM.dd"_s));
  m_amount->setText(u"0"_s);
  m_collectMemo->setText(QString());
}

void TFormSLCashBillGet::LoadCancelTab() {
  showBills();
  if (!m_bills.thisMonth.found) {
    xDbErrorMsg(false);
    m_save->setEnabled(false);
    return;
  }
  applyChoice(m_cancelMonth, collectionChoice(m_bills, false), u"수금취소가 불가능합니다"_s);
  m_cancelMemo->setText(QString());
}

// The checks run from the memo over the month and requests in flight to the amount, and the first
// that fails returns with the dialog still open and nothing written. A memo refusal appears in the
// message line, the later ones in a message box.
void TFormSLCashBillGet::Save() {
  const bool collect = m_tabs->currentIndex() == 0;
  if (collect) {
    // Saved by F12 in the amount box, the box is left first; an amount past
    // its box's limit is refused there, naming it.
    TypingBoxLeaving leaving(this);
    if (!leaving.mayGoOn()) return;
  }
  const QString memo = (collect ? m_collectMemo : m_cancelMemo)->text().trimmed();
  const QString refusal = manualCollectionRefusal(memo);
  if (!refusal.isEmpty()) {
    m_message->setText(refusal);
    return;
  }
  const int month = (collect ? m_collectMonth : m_cancelMonth)->checkedId();
  if (month <= 0) return;
  const bool previous = month == kPrevMonth;
  // A cancellation carries the amount 0, whatever the collect tab holds.
  const ManualCollectionEntry entry{m_date->text().trimmed(), collect ? m_amount->amount() : 0, memo};
  if (const QString inFlight =
          manualCollectionInFlightRefusal(m_bills, previous ? CollectionMonth::Previous : CollectionMonth::This);
      !inFlight.isEmpty()) {
    xShowMsg(inFlight);
    return;
  }
  if (collect) {
    const QString tooLarge = manualCollectionAmountRefusal(
        m_bills, previous ? CollectionMonth::Previous : CollectionMonth::This, entry.amount);
    if (!tooLarge.isEmpty()) {
      xShowMsg(tooLarge);
      // Brings the user back to the amount to correct it.
      m_amount->setFocus();
      return;
    }
  }
  bool done = false;
  const bool ran = runShowingFailure([&] {
    done = collect ? (previous ? CollectPrevMonth(Target, entry) : CollectThisMonth(Target, entry))
                   : (previous ? CancelPrevMonth(Target, entry) : CancelThisMonth(Target, entry));
  });
  // If ran is false, the failure has already been shown, so the database message is kept for a
  // call that finished but returned false.
  if (ran && !done) xDbErrorMsg(false);
  // Steps done before a failure stay: the screen reloads in every case.
  accept();
}

void TFormSLCashBillGet::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F12) {
    // Goes through the button, so F12 saves only when a click could. The key is used up either
    // way.
    if (m_save->isEnabled()) m_save->click();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool TFormSLCashBillGet::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_dateLabel && event->type() == QEvent::MouseButtonRelease) {
    pickDate();
    return true;
  }
  // Return opens the calendar only while the date is blank. The dots are taken out first because
  // the mask leaves them in an empty field. Returning true keeps the key from the edit box.
  if (watched == m_date && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return && m_date->text().remove(u'.').trimmed().isEmpty()) {
    pickDate();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TFormSLCashBillGet::pickDate() {
  QString date = m_date->text();
  // The edit box keeps its date when xPickDate returns false.
  if (xPickDate(date)) m_date->setText(date);
}

// accept() and reject() both end here, so the position is kept after saving as well as after
// cancelling.
void TFormSLCashBillGet::done(int result) {
  xWritePosition(this, kCollectionGetDialogPositionKey);
  QDialog::done(result);
}
