/*
 * Holds the book's small modal dialogs for searching, sorting and giving a cancel reason. The
 * search and sort dialogs mostly configure shared base dialogs, while the reason dialog is built
 * here in full. Results are left in public members, which the opener reads after exec() returns
 * OK.
 */
#include "tax/cash_receipts/cash_receipt_dialogs.h"

#include "foundation/edit/masked_edit.h"
#include "foundation/forms/form_memory.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/message_boxes.h"
#include "tax/cash_receipts/cash_receipt_records.h"
#include "tax/cash_receipts/cash_receipt_searches.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The spelling is part of the stored key: changing it would lose the places already kept.
const QString kCancelPositionKey = QStringLiteral("SLECashCencel");
const QString kCancelHint = QStringLiteral("취소사유를 선택하거나 직접 입력하면 됩니다");

}  // namespace

// --- Quick search -----------------------------------------------------------------

TFormSLECashSeek::TFormSLECashSeek(QWidget* parent) : QuickSearchDialog(cashReceiptSearch(), parent) {}

void TFormSLECashSeek::showEvent(QShowEvent* event) {
  QuickSearchDialog::showEvent(event);
  // The base class may leave the dataset closed, and then there is no row to go to.
  if (!dataset().isOpen()) return;
  dataset().goTop();
  applyNameOrder();  // the issue-date order again, which puts the grid on the dataset's row
}

// The outputs are copied before the base class ends the dialog, while the dataset still stands on
// the chosen row. After a cancelled search they stay empty.
void TFormSLECashSeek::done(int result) {
  if (result == Accepted && ResultRecNo > 0 && dataset().isOpen()) {
    CustomerNo = dataset().text(u"SLEC14");
    CustomerName = dataset().text(u"SLEC15").trimmed();
    Kind = dataset().text(u"SLEC03");
    IdNo = dataset().text(u"SLEC04").trimmed();
    NumberType = dataset().text(u"SLEC16");
  }
  QuickSearchDialog::done(result);
}

// --- Sort order -------------------------------------------------------------------

TFormSLECashSort::TFormSLECashSort(QWidget* owner) : SortOrderDialog(cashReceiptSortOrders(), owner) {}

// --- Cancel reason ----------------------------------------------------------------

TFormSLECashCancel::TFormSLECashCancel(QWidget* parent)
    : QDialog(parent), m_reason(new TxEdit(this)), m_hint(new QLabel(kCancelHint, this)) {
  setWindowTitle(QStringLiteral(" 현금영수증 승인취소"));
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  m_reason->setObjectName(QStringLiteral("xEditReason"));
  m_reason->setMaxLength(20);
  m_reason->setMinimumWidth(180);
  m_hint->setObjectName(QStringLiteral("LabelHint"));

  auto* choices = new QHBoxLayout;
  for (const QString& word : {QStringLiteral("거래취소"), QStringLiteral("오류발급취소")}) {
    auto* choice = new QRadioButton(word, this);
    // A click puts the word into the box, where it can still be edited. Since clicked is used,
    // choosing the same button again restores its word after typing.
    connect(choice, &QRadioButton::clicked, this, [this, word] {
      m_reason->setText(word);
      m_reason->setFocus();
    });
    choices->addWidget(choice);
  }
  choices->addStretch();

  auto* ok = commandButton(QStringLiteral("BitBtnOK"), QStringLiteral("확인[F12]"), this);
  auto* close = commandButton(QStringLiteral("BitBtnClose"), QStringLiteral("닫기[Esc]"), this);
  connect(ok, &QPushButton::clicked, this, &TFormSLECashCancel::confirm);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(close);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("취소사유를 선택하세요"), this));
  layout->addLayout(choices);
  layout->addWidget(m_reason);
  layout->addWidget(m_hint);
  layout->addLayout(buttons);
}

void TFormSLECashCancel::showEvent(QShowEvent* event) {
  // Each showing starts with an empty reason and the plain hint, so an earlier refusal does not
  // linger.
  m_reason->setText(QString());
  m_hint->setText(kCancelHint);
  // A failure to read the colour or place is shown, but the dialog opens all the same.
  runShowingFailure([this] {
    setFormColor(this, xColor());
    xReadPosition(this, kCancelPositionKey, 300, 360);
  });
  QDialog::showEvent(event);
  m_reason->setFocus();
}

// Reason is set only once the text is accepted, so a refused or closed dialog leaves it untouched.
// A refusal selects the text, ready to be typed over.
void TFormSLECashCancel::confirm() {
  const QString reason = m_reason->text().trimmed();
  if (!cashReceiptReasonAccepted(reason)) {
    m_hint->setText(kTooShortMessage);
    m_reason->selectAll();
    m_reason->setFocus();
    return;
  }
  Reason = reason;
  accept();
}

// OK and close both end here, so the place is kept either way.
void TFormSLECashCancel::done(int result) {
  runShowingFailure([this] { xWritePosition(this, kCancelPositionKey); });
  QDialog::done(result);
}

// Other keys go to QDialog, which closes on Esc.
void TFormSLECashCancel::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F12) {
    confirm();
    return;
  }
  QDialog::keyPressEvent(event);
}
