/*
 * Builds the edits, switches and memo for one ledger row and carries values between them and a
 * TransactionEntry. show writes a row out as text and entry parses the texts back, so while a row
 * is being edited the widgets hold its only copy. An event filter on the nine edits catches focus
 * leaving and Enter, and passes them to ComputeAmount, fillReceivable or a picker, which work on
 * those same texts. The group box's enabled state gates the filter and the pickers; ComputeAmount
 * and entry do not look at it.
 */
#include "companies/transactions/transaction_panel.h"

#include "companies/ledger/company_table_layouts.h"
#include "companies/transactions/transaction_amounts.h"
#include "companies/transactions/transaction_entry.h"
#include "companies/transactions/transaction_settings.h"

#include "foundation/edit/masked_edit.h"
#include "foundation/lookup_lists/lookup_list_dialogs.h"
#include "foundation/routines/amount_limits.h"
#include "foundation/routines/text_routines.h"
#include "companies/satellites/satellite_commands.h"
#include "foundation/widgets/calendar_dialog.h"
#include "foundation/widgets/enter_press.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/memo_edit.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

constexpr int kTextWidth = 52;  // SLLST03, SLLST09

QString numberText(qint64 value) { return QString::number(value); }

// A caption the user clicks to pick the field's value.
QPushButton* pickCaption(const QString& text, QWidget* parent) {
  auto* caption = new QPushButton(text, parent);
  caption->setFlat(true);
  // A click leaves the focus in the edit being typed in; it moves only when pickDate or pickItem
  // sets it afterwards.
  caption->setFocusPolicy(Qt::NoFocus);
  caption->setCursor(Qt::PointingHandCursor);
  return caption;
}

}  // namespace

TransactionPanel::TransactionPanel(QGroupBox* box, QWidget* memoParent)
    : QObject(box),
      m_pickDate([](QString& value) { return xPickDate(value); }),
      m_pickItem([](QString& value) {
        TxTable table;
        if (!table.Select(QStringLiteral("SLLST03"))) return false;
        value = table.Value;
        return true;
      }),
      m_box(box) {
  build(box, memoParent);
}

void TransactionPanel::build(QGroupBox* box, QWidget* memoParent) {
  box->setObjectName(QStringLiteral("GroupBoxItem"));
  m_date = newTxEdit(box, 0, QStringLiteral("9999.99.99"));
  m_item = newTxEdit(box, kTextWidth);
  m_note = newTxEdit(box, kTextWidth);
  m_price = newTxEdit(box, 0, kPriceMask);
  m_vat = newTxEdit(box, 0, kVatMask);
  m_quantity = newTxEdit(box, 0, kQuantityMask);
  m_amount = newTxEdit(box, 0, kAmountMask);
  m_deposit = newTxEdit(box, 0, kAmountMask);
  m_receivable = newTxEdit(box, 0, kAmountMask);
  const QList<std::pair<TxEdit*, const char*>> names = {
      {m_date, "xEditLST02"},  {m_item, "xEditLST03"},   {m_note, "xEditLST09"},
      {m_price, "xEditLST10"}, {m_vat, "xEditLST12"},    {m_quantity, "xEditLST11"},
      {m_amount, "xEditLST04"}, {m_deposit, "xEditLST06"}, {m_receivable, "xEditLST05"}};
  for (const auto& [edit, name] : names) {
    // The limit loop below builds field names from these object names, so they must be set first
    // and keep their two-digit ending.
    edit->setObjectName(QString::fromLatin1(name));
    edit->installEventFilter(this);
  }
  // Each amount box's limit is that of its field in the ledger's table.
  const TableLayout layout = companyTableLayouts().at(1);
  const std::pair<TxEdit*, const char*> limits[] = {{m_price, "거래단가"}, {m_vat, "부가세"}, {m_quantity, "수량"},
                                                    {m_amount, "거래금액"}, {m_deposit, "입금금액"}, {m_receivable, "미수금액"}};
  for (const auto& [edit, caption] : limits) {
    // The last two characters carry the field number: xEditLST10 gives SLLST10.
    const QString field = QStringLiteral("SLLST") + edit->objectName().right(2);
    edit->setAmountLimit(amountFieldLimit(layout, field), QString::fromUtf8(caption));
    edit->setProperty("field", field);
  }
  for (TxEdit* wide : {m_item, m_note}) wide->setMinimumWidth(420);
  for (TxEdit* amount : {m_amount, m_deposit, m_receivable}) amount->setMinimumWidth(150);
  m_dateCaption = pickCaption(QStringLiteral("*적요일자"), box);
  m_itemCaption = pickCaption(QStringLiteral("*거래내용"), box);
  connect(m_dateCaption, &QPushButton::clicked, this, &TransactionPanel::pickDate);
  connect(m_itemCaption, &QPushButton::clicked, this, &TransactionPanel::pickItem);

  m_depositFromAmount = new QCheckBox(QStringLiteral("거래금액을 입금금액에 자동으로 할당합니다."), box);
  m_vatFromPrice = new QCheckBox(QStringLiteral("거래금액의 10%를 부가세에 자동으로 할당합니다."), box);
  m_keepDate = new QCheckBox(QStringLiteral("적요일자를 마지막 적요일자로 자동입력"), box);
  m_depositFromAmount->setObjectName(QStringLiteral("CheckBoxLST06"));
  m_vatFromPrice->setObjectName(QStringLiteral("CheckBoxLST12"));
  m_keepDate->setObjectName(QStringLiteral("CheckBoxLST02"));
  // Tied to clicked, which setChecked does not send, so setSwitches can restore stored switches
  // without recomputing a row. Passing true treats the click like leaving the price: ticking fills
  // the VAT, while unticking keeps the VAT text and computes the amount from it.
  connect(m_vatFromPrice, &QCheckBox::clicked, this, [this] { ComputeAmount(true); });
  connect(m_depositFromAmount, &QCheckBox::clicked, this, [this] { ComputeAmount(false); });

  auto* grid = new QGridLayout(box);
  // Each caption and field pair takes two grid columns: pair 2 lands in columns 4 and 5, and a
  // span of 5 stretches a field from column 1 to column 5.
  const auto add = [grid, box](int row, int column, QWidget* caption, QWidget* field, int span = 1) {
    grid->addWidget(caption, row, column * 2);
    grid->addWidget(field, row, column * 2 + 1, 1, span);
  };
  const auto label = [box](const char* text) { return new QLabel(QString::fromUtf8(text), box); };
  add(0, 0, m_dateCaption, m_date);
  add(1, 0, m_itemCaption, m_item, 5);
  add(2, 0, label("비고사항"), m_note, 5);
  add(3, 0, label("거래단가"), m_price);
  add(3, 1, label("부가세"), m_vat);
  add(3, 2, label("수량"), m_quantity);
  add(4, 0, label("거래금액"), m_amount);
  add(4, 1, label("입금금액"), m_deposit);
  add(4, 2, label("미수금액"), m_receivable);
  auto* switches = new QHBoxLayout;
  for (QCheckBox* box : {m_depositFromAmount, m_vatFromPrice, m_keepDate}) switches->addWidget(box);
  switches->addStretch();
  grid->addLayout(switches, 5, 0, 1, 6);
  grid->setColumnStretch(6, 1);

  m_memo = new MemoEdit(memoParent);
  m_memo->setObjectName(QStringLiteral("Memo88"));
  m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The memo is not a child of the box, so enabling the box does not reach it; it starts read-only
  // and setEditing opens it.
  m_memo->setReadOnly(true);
}

bool TransactionPanel::editing() const { return m_box->isEnabled(); }

LedgerSwitches TransactionPanel::switches() const {
  return {.keepLastDate = m_keepDate->isChecked(),
          .vatFromPrice = m_vatFromPrice->isChecked(),
          .depositFromAmount = m_depositFromAmount->isChecked()};
}

void TransactionPanel::setSwitches(const LedgerSwitches& switches) {
  m_keepDate->setChecked(switches.keepLastDate);
  m_vatFromPrice->setChecked(switches.vatFromPrice);
  m_depositFromAmount->setChecked(switches.depositFromAmount);
}

// Amounts appear as stored; nothing is recomputed here, so a row keeps an amount that differs from
// its price and quantity.
void TransactionPanel::show(const TransactionEntry& entry) {
  m_date->setText(entry.date);
  m_item->setText(entry.item);
  m_note->setText(entry.note);
  m_price->setText(numberText(entry.price));
  m_vat->setText(numberText(entry.vat));
  m_quantity->setText(numberText(entry.quantity));
  m_amount->setText(numberText(entry.amount));
  m_deposit->setText(numberText(entry.deposit));
  m_receivable->setText(numberText(entry.receivable));
  m_memo->setPlainText(entry.memo);
}

// Takes each amount from its own edit without recomputing. A price still being typed has not
// reached the amount yet, so leaveFocusedEdit must run before this on a save.
TransactionEntry TransactionPanel::entry() const {
  return {.date = m_date->text(),
          .item = m_item->text(),
          .note = m_note->text(),
          .price = wonOfText(m_price->text()),
          .vat = wonOfText(m_vat->text()),
          .quantity = wonOfText(m_quantity->text()),
          .amount = wonOfText(m_amount->text()),
          .deposit = wonOfText(m_deposit->text()),
          .receivable = wonOfText(m_receivable->text()),
          .memo = m_memo->toPlainText()};
}

void TransactionPanel::clearForNew(const QString& today) {
  // Worked out before the loop, which clears the date edit as well.
  const QString date = m_keepDate->isChecked() && !xIsBlank(m_date->text()) ? m_date->text() : today;
  for (TxEdit* edit : m_box->findChildren<TxEdit*>()) edit->clear();
  m_memo->clear();
  m_date->setText(date);
}

void TransactionPanel::setEditing(bool editing) {
  m_memo->setReadOnly(!editing);
  QPalette palette = m_memo->palette();
  palette.setColor(QPalette::Base, editing ? QColor(Qt::white) : m_box->palette().color(QPalette::Window));
  m_memo->setPalette(palette);
}

void TransactionPanel::focusDate() {
  m_date->setFocus();
  m_date->selectAll();
}

// Does nothing when the focus is nowhere or in a widget other than the price, VAT or quantity
// edit, since left compares pointers.
void TransactionPanel::leaveFocusedEdit() { left(QApplication::focusWidget()); }

// Computes from the three texts rather than reading the amount edit: after a refusal by
// ComputeAmount that edit still holds the earlier amount, which would pass.
QString TransactionPanel::computedAmountProblem() const {
  const qint64 amount =
      transactionAmount(wonOfText(m_price->text()), wonOfText(m_vat->text()), wonOfText(m_quantity->text()));
  return amountLimitProblem(QStringLiteral("거래금액(수량 x (거래단가 + 부가세))"), amount, m_amount->amountLimit());
}

bool TransactionPanel::ComputeAmount(bool priceLeft) {
  const qint64 price = wonOfText(m_price->text());
  qint64 vat = wonOfText(m_vat->text());
  // Kept in a local until the limit check has passed. With price 1000 and 10% VAT, vat is 100;
  // quantity 3 then gives an amount of 3 x (1000 + 100) = 3300.
  if (priceLeft && m_vatFromPrice->isChecked()) vat = vatOfPrice(price);
  const qint64 amount = transactionAmount(price, vat, wonOfText(m_quantity->text()));
  // Tested before the first setText, so a refusal changes no edit. The absolute value holds
  // negative amounts to the same limit.
  if (qAbs(amount) > m_amount->amountLimit()) {
    xShowMsg(QStringLiteral("거래금액이 너무 큽니다.\r\r거래단가, 부가세, 수량을 확인 후 다시 입력바랍니다."));
    return false;
  }
  // Only leaving the price rewrites the VAT, so a VAT typed by hand survives leaving the VAT or
  // quantity edit, but not leaving the price again while the switch is ticked.
  if (priceLeft && m_vatFromPrice->isChecked()) m_vat->setText(numberText(vat));
  m_amount->setText(numberText(amount));
  if (m_depositFromAmount->isChecked()) m_deposit->setText(numberText(amount));
  return true;
}

void TransactionPanel::fillReceivable() {
  const qint64 amount = wonOfText(m_amount->text());
  // An amount of 0 empties the receivable whatever the deposit is.
  m_receivable->setText(amount == 0 ? QString() : numberText(receivableOf(amount, wonOfText(m_deposit->text()))));
}

void TransactionPanel::left(QObject* edit) {
  if (edit == m_price || edit == m_vat || edit == m_quantity) ComputeAmount(edit == m_price);
}

void TransactionPanel::pickDate() {
  if (!editing()) return;
  QString date = m_date->text();
  if (m_pickDate(date)) m_date->setText(date);
  m_date->setFocus();
}

void TransactionPanel::pickItem() {
  if (!editing()) return;
  runShowingFailure([this] {
    QString value;
    if (m_pickItem(value)) m_item->setText(value);
  });
  m_item->setFocus();
}

bool TransactionPanel::eventFilter(QObject* watched, QEvent* event) {
  if (!editing()) return QObject::eventFilter(watched, event);
  if (event->type() == QEvent::FocusOut) {
    // Not when another window takes the focus, such as the message the
    // amount check shows.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) left(watched);
  } else if (isEnterPress(event)) {
    if (watched == m_date && xIsBlank(m_date->text())) {
      pickDate();
      // Consumes the key, so the edit itself does not see this Enter.
      return true;
    }
    if ((watched == m_item || watched == m_note) && xIsBlank(m_item->text())) {
      pickItem();
      return true;
    }
    // No return here: the event goes on, so the deposit edit still handles Enter itself.
    if (watched == m_deposit) fillReceivable();
  }
  return QObject::eventFilter(watched, event);
}
