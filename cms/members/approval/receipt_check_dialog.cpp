/*
 * Runs one receipt check for a chosen date and hands the outcome back through ResultCount and
 * ResultDate. RunClick locks the buttons, fetches the list, records it when it has replies and
 * accepts the dialog, or unlocks the buttons for another try. Closing by either way passes through
 * done, which settles the count and saves the window place.
 */
#include "cms/members/approval/receipt_check_dialog.h"

#include "cms/members/approval/approval_receipt.h"
#include "cms/members/link/bank_link_boxes.h"
#include "foundation/forms/form_memory.h"
#include "foundation/settings/session_rights.h"
#include "foundation/widgets/calendar_dialog.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/message_boxes.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

const QString kReceiptCheckDialogFormKey = QStringLiteral("SLCashBankCQuery");

}  // namespace

TFormSLCashBankCQuery::TFormSLCashBankCQuery(QWidget* parent)
    : QDialog(parent),
      m_date(new QLineEdit),
      m_status(new QLabel),
      m_run(commandButton(QStringLiteral("BitBtnRun"), QStringLiteral(" 작업진행[F12]"), nullptr)),
      m_close(commandButton(QStringLiteral("BitBtnClose"), QStringLiteral("  닫기[Esc]  "), nullptr)) {
  setObjectName(QStringLiteral("TFormSLCashBankCQuery"));
  setWindowTitle(QStringLiteral(" 효성CMS"));
  m_date->setObjectName(QStringLiteral("EditDate"));
  // The dots belong to the mask, so text() returns them along with the digits, in the form that
  // Date has.
  m_date->setInputMask(QStringLiteral("9999.99.99"));
  m_status->setObjectName(QStringLiteral("LabelStatus"));
  auto* pick = commandButton(QStringLiteral("ButtonDate"), QStringLiteral("*처리일자"), nullptr);
  connect(pick, &QPushButton::clicked, this, [this] {
    QString date = m_date->text();
    if (xPickDate(date)) m_date->setText(date);
  });
  connect(m_run, &QPushButton::clicked, this, [this] { RunClick(); });
  connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

  auto* group = new QGroupBox(QStringLiteral(" 접수확인 "));
  auto* explanation = new QLabel(QStringLiteral("계좌개설(신규/변경/해지) 신청에 대한 접수여부를 효성CMS에서 가져옵니다. "));
  explanation->setWordWrap(true);
  auto* dateRow = new QHBoxLayout;
  dateRow->addWidget(pick);
  dateRow->addWidget(m_date);
  dateRow->addStretch(1);
  auto* inner = new QVBoxLayout(group);
  inner->addWidget(explanation);
  inner->addLayout(dateRow);
  inner->addWidget(m_status);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(m_run);
  buttons->addWidget(m_close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addLayout(buttons);
}

void TFormSLCashBankCQuery::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  setFormColor(this, xColor());
  m_date->setText(Date);
  m_status->clear();
  // Clears the count of an earlier run, so a reused dialog does not report it again.
  ResultCount = -1;
  xReadPosition(this, kReceiptCheckDialogFormKey, 100, 280);
  EnableButtons();
}

void TFormSLCashBankCQuery::EnableButtons() {
  m_run->setEnabled(xCanChange());
  m_close->setEnabled(true);
}

void TFormSLCashBankCQuery::DisableButtons() {
  m_run->setEnabled(false);
  m_close->setEnabled(false);
}

void TFormSLCashBankCQuery::RunClick() {
  // Asked again although the button is disabled without the right, because RunClick is public and
  // can be called directly.
  if (!xCanChange()) return;
  DisableButtons();
  // Taken once, so that the fetch, the record and ResultDate all speak of the same date.
  const QString date = m_date->text();
  ApprovalHooks hooks;
  hooks.message = bankLinkBoxes();
  hooks.status = [this](const QString& text) { m_status->setText(text); };
  TSLCashBankReceipt receipt(hooks);
  // Starts false and lives outside the lambda, so a throw from FetchReceipt takes the same path as
  // an incomplete list.
  bool whole = false;
  runShowingFailure([&] {
    whole = receipt.FetchReceipt(date);
    // A complete list without replies is not recorded, yet the dialog still closes with OK.
    if (whole && receipt.HasReplies()) receipt.RecordReceipt(date);
  });
  if (!whole) {
    // Needed on this path alone: after a success the dialog closes, and showEvent enables the
    // buttons at the next show.
    EnableButtons();
    return;
  }
  ResultCount = receipt.received() + receipt.notReceived();
  ResultDate = date;
  accept();
}

void TFormSLCashBankCQuery::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F12) {
    // The disabled button also bars the key, so F12 cannot start a second run inside a running
    // one.
    if (m_run->isEnabled()) RunClick();
    return;
  }
  // QDialog would answer Escape with reject, closing the dialog while the exchange is still at
  // work. The key is swallowed until the close button is enabled again.
  if (event->key() == Qt::Key_Escape && !m_close->isEnabled()) return;
  QDialog::keyPressEvent(event);
}

void TFormSLCashBankCQuery::done(int result) {
  if (result != QDialog::Accepted) ResultCount = -1;
  xWritePosition(this, kReceiptCheckDialogFormKey);
  QDialog::done(result);
}
