/*
 * Lets the user edit one bill's adjustment, memo or extra withdrawal, and shows a month's totals
 * in a separate dialog. The opener sets the public fields such as Bill before showing an editing
 * dialog; BillDialog::showEvent then reads that bill and passes it to the subclass's load. Each
 * subclass constructor gives build its page and a save function, which runs on the save button or
 * F12. The dialog is accepted only when that function reports success, so a refused amount leaves
 * it open with the typed text intact. The totals dialog does not share this path: it reads
 * everything once, in its constructor.
 */
#include "cms/billing/collection/bill_dialogs.h"

#include "cms/billing/collection/bill_amount_box.h"
#include "cms/billing/bill_amounts.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/forms/form_memory.h"
#include "foundation/routines/text_routines.h"
#include "foundation/widgets/message_boxes.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

namespace {

using namespace Qt::StringLiterals;

// Runs a save that may refuse the amounts with a message; true when saved.
bool saveShowingRefusal(const std::function<bool(QString& refusal)>& save) {
  QString refusal;
  const bool saved = save(refusal);
  // The message depends on the refusal text alone, so a save that returns false without one closes
  // nothing and says nothing here.
  if (!refusal.isEmpty()) xShowMsg(refusal);
  return saved;
}

TxEdit* memoField() {
  auto* memo = new TxEdit;
  memo->setMaxLength(30);
  memo->setMinimumWidth(240);
  return memo;
}

}  // namespace

BillDialog::BillDialog(const QString& positionKey, QWidget* parent)
    : QDialog(parent), m_group(new QGroupBox), m_positionKey(positionKey) {
  // Together with the key this gives names such as "TFormSLCashBillZoe"; the same key also files
  // the window position.
  setObjectName(u"TForm"_s + positionKey);
  setWindowTitle(u" 수납관리 "_s);
}

// To be called once, from the subclass constructor: it creates m_save, which showEvent and
// keyPressEvent use without checking. The save function is held by the button's connection for the
// dialog's life, so it must read the dialog's fields when it runs instead of copying them
// beforehand.
void BillDialog::build(QWidget* page, std::function<bool()> save) {
  auto* inner = new QVBoxLayout(m_group);
  inner->addWidget(page);
  m_save = new QPushButton(u" 저장[F12]"_s);
  auto* cancel = new QPushButton(u" 취소[Esc]"_s);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(m_save);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_group);
  layout->addLayout(buttons);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_save, &QPushButton::clicked, this, [this, save = std::move(save)] {
    bool saved = false;
    // Accepts only when nothing failed and the save said yes. saved starts as false, so a save cut
    // short by a failure keeps the dialog open.
    if (runShowingFailure([&] { saved = save(); }) && saved) accept();
  });
}

void BillDialog::showEvent(QShowEvent* event) {
  setFormColor(this, xColor());
  xReadPosition(this, m_positionKey, 150, 250);
  EditedBill bill;
  bool found = false;
  // Read at every showing, so a dialog used again shows the bill as it is stored now and not what
  // was typed last time.
  runShowingFailure([&] { found = readEditedBill(Bill, bill); });
  // load runs only for a bill that was read; otherwise the save button is disabled, and F12 with
  // it, so leftover field contents cannot be written to a bill that was not found.
  m_save->setEnabled(found && load(bill));
  if (!found) xDbErrorMsg(false);
  QDialog::showEvent(event);
}

// QDialog sends both accept and reject through here, so the position is kept whether the user
// saved or cancelled.
void BillDialog::done(int result) {
  xWritePosition(this, m_positionKey);
  QDialog::done(result);
}

void BillDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F12) {
    // Goes through the button, so the key and the mouse share one save path and both respect its
    // disabled state. Esc is left to QDialog, which rejects.
    if (m_save->isEnabled()) m_save->click();
    return;
  }
  QDialog::keyPressEvent(event);
}

TFormSLCashBillZoe::TFormSLCashBillZoe(QWidget* parent)
    : BillDialog(u"SLCashBillZoe"_s, parent),
      m_amounts(new QLabel),
      m_due(new QLabel),
      m_adjustment(new BillAmountBox),
      m_memo(memoField()) {
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  form->addRow(m_amounts);
  m_adjustment->setObjectName(u"EditAdjustment"_s);
  m_adjustment->setProperty("field", u"BCMS97"_s);
  form->addRow(u"조정금액"_s, m_adjustment);
  form->addRow(u"납기내금액"_s, m_due);
  form->addRow(new QLabel(u"= 월납입액 + 전월미수 + 조정금액"_s));
  form->addRow(u"참고사항"_s, m_memo);
  // editingFinished comes on Enter or when the box loses focus, so the due is not recalculated at
  // every digit.
  connect(m_adjustment, &QLineEdit::editingFinished, this, [this] { showDue(); });
  build(page, [this] {
    // F12 saves without moving the focus, so editingFinished may not have come yet; this brings
    // the shown due into line with the amount about to be saved.
    showDue();
    return saveShowingRefusal([this](QString& refusal) {
      return saveBillAdjustment(Bill, m_adjustment->amount(), m_memo->text(), refusal);
    });
  });
}

// The box leaving focus as the dialog's children go must not ask a dialog
// that is no longer this one to show its due.
TFormSLCashBillZoe::~TFormSLCashBillZoe() { disconnect(m_adjustment, nullptr, this, nullptr); }

bool TFormSLCashBillZoe::load(const EditedBill& bill) {
  m_group->setTitle(u" 조정금액 ( "_s + CustomerName.trimmed() + u" )"_s);
  // Must be set before showDue, which adds the monthly amount and arrears from this copy to what
  // stands in the box.
  m_bill = bill;
  m_amounts->setText(u"월납입액 "_s + wholeAmountText(bill.monthly) + u"   전월미수 "_s + wholeAmountText(bill.arrears));
  m_adjustment->setText(QString::number(bill.adjustment));
  m_memo->setText(bill.memo);
  showDue();
  m_adjustment->setFocus();
  m_adjustment->selectAll();
  return true;
}

// For display only; the save passes on the adjustment, not this sum. A monthly 30,000 with arrears
// of 10,000 and an adjustment of -5,000 shows 35,000.
void TFormSLCashBillZoe::showDue() {
  m_due->setText(wholeAmountText(m_bill.monthly + m_bill.arrears + m_adjustment->amount()));
}

TFormSLCashBillMemo::TFormSLCashBillMemo(QWidget* parent)
    : BillDialog(u"SLCashBillMemo"_s, parent), m_memo(memoField()) {
  build(m_memo, [this] {
    return saveShowingRefusal([this](QString& refusal) { return saveBillMemo(Bill, m_memo->text(), refusal); });
  });
}

bool TFormSLCashBillMemo::load(const EditedBill& bill) {
  m_group->setTitle(u" 메모사항 ( "_s + CustomerName.trimmed() + u" )"_s);
  m_memo->setText(bill.memo);
  return true;
}

TFormSLCashBillAdd::TFormSLCashBillAdd(QWidget* parent)
    : BillDialog(u"SLCashBillAdd"_s, parent), m_amount(new BillAmountBox), m_memo(memoField()) {
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  m_amount->setObjectName(u"EditAmount"_s);
  m_amount->setProperty("field", u"BCMS96"_s);
  form->addRow(u"추가출금액"_s, m_amount);
  form->addRow(u"참고사항"_s, m_memo);
  build(page, [this] {
    return saveShowingRefusal([this](QString& refusal) {
      // Bill, Method and Mode are read when the user saves, as the opener sets them after
      // construction. Mode decides both what load shows and whether the save replaces, so it must
      // stay the same while the dialog is open.
      return saveExtraWithdrawal(Bill, Method, Mode == u"REP", m_amount->amount(), m_memo->text(),
                                 QTime::currentTime(), refusal);
    });
  });
}

bool TFormSLCashBillAdd::load(const EditedBill& bill) {
  m_group->setTitle(u" 추가출금 ( "_s + CustomerName.trimmed() + u" )"_s);
  const bool replace = Mode == u"REP";
  // Replacing starts from the bill's present due and memo; adding starts from 0 with a standard
  // memo text.
  m_amount->setText(replace ? QString::number(bill.due) : u"0"_s);
  m_memo->setText(replace ? bill.memo : u"<추가출금>"_s);
  return true;
}

TFormSLCashBillSum::TFormSLCashBillSum(const QString& dataFolder, const QString& period, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(u" CMS 집계"_s);
  BillMonthSummary summary;
  // If the read fails, the summary may be left at its defaults; the dialog is still built from it.
  runShowingFailure([&] { summary = summariseBillMonth(dataFolder, period); });
  auto* layout = new QVBoxLayout(this);
  // The period is "YYYYMM": "202405" gives year "2024" and month "05".
  layout->addWidget(new QLabel(period.left(4) + u"년 "_s + period.mid(4, 2) + u"월 집계표"_s));
  auto* table = new QGridLayout;
  const auto heading = [](const QString& word, qint64 count) {
    return word + u" ( "_s + xPadLeft(QString::number(count), 4) + u" )"_s;
  };
  // The pointers refer to the local summary, which outlives their use in this constructor; nothing
  // may keep them afterwards.
  const QList<std::pair<QString, const BillSummaryGroup*>> groups = {
      {heading(u"출금완료"_s, summary.done.count), &summary.done},
      {heading(u"출금예정"_s, summary.planned.count), &summary.planned},
      {heading(u"전  체"_s, summary.all.count), &summary.all}};
  const QStringList rows = {u"월납입액"_s, u"전월미수"_s, u"조정금액"_s, u"납 기 내"_s};
  for (int row = 0; row < rows.size(); ++row) table->addWidget(new QLabel(rows[row]), row + 1, 0);
  for (int column = 0; column < groups.size(); ++column) {
    const BillSummaryGroup& group = *groups[column].second;
    table->addWidget(new QLabel(groups[column].first), 0, column + 1);
    // Same order as the captions in rows, since the position alone ties a value to its caption. A
    // new line needs an entry in both and a higher bound in the loop below.
    const qint64 values[] = {group.monthly, group.arrears, group.adjustment, group.due};
    for (int row = 0; row < 4; ++row)
      table->addWidget(new QLabel(amountInMask(values[row], u"999,999,999")), row + 1, column + 1,
                       Qt::AlignRight);
  }
  layout->addLayout(table);
  layout->addWidget(new QLabel(u"약정일별 월납입액"_s));
  // Twelve labels are made whatever the month holds; value(i) gives an empty text past the end of
  // the list.
  for (int i = 0; i < 12; ++i) {
    auto* label = new QLabel(summary.dayLabels.value(i));
    m_days.append(label);
    layout->addWidget(label);
  }
  // Marks the last filled line, not the last of the twelve labels. The check keeps an empty list
  // from giving index -1.
  if (!summary.dayLabels.isEmpty()) m_days[summary.dayLabels.size() - 1]->setStyleSheet(u"color: blue"_s);
  auto* close = new QPushButton(u" 확인[Esc]"_s);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  layout->addWidget(close, 0, Qt::AlignRight);
}
